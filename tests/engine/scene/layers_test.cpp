// Layer names and masks: what an unmasked ray cast hits, and bad layer numbers.
#include <gtest/gtest.h>

#include "engine/scene/layers.h"

namespace sky {
namespace {

TEST(Layers, NamesMasksAndTheDefaultRaycastLayers) {
  EXPECT_EQ(layers::NameToLayer("Water"), layers::kWater);
  EXPECT_EQ(layers::NameToLayer("Ignore Raycast"), layers::kIgnoreRaycast);
  EXPECT_EQ(layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(layers::NameToLayer(""), -1);  // unnamed layers are not found by an empty name
  layers::SetName(9, "Pedestrians");
  EXPECT_EQ(layers::NameToLayer("Pedestrians"), 9);
  EXPECT_EQ(layers::Name(9), "Pedestrians");
  EXPECT_EQ(layers::Name(40), "");
  layers::SetName(40, "Ignored");  // out of range: no effect, no crash
  EXPECT_EQ(layers::NameToLayer("Ignored"), -1);

  EXPECT_EQ(layers::Mask(0), 1u);
  EXPECT_EQ(layers::Mask(31), 0x80000000u);
  EXPECT_EQ(layers::Mask(32), 0u);
  EXPECT_EQ(layers::Mask(-1), 0u);
  EXPECT_EQ(layers::kDefaultRaycastLayers & layers::Mask(layers::kIgnoreRaycast), 0u);
  EXPECT_EQ(layers::kDefaultRaycastLayers | layers::Mask(layers::kIgnoreRaycast), layers::kEverything);
}

}  // namespace
}  // namespace sky
