// How much of a filled image reaches the screen: a 200 x 40 bar filled from the left and a
// 60 x 200 gauge filled from the bottom. The coloured pixels must span exactly the filled
// share, to a pixel, so 0.5 and 0.6 (10 and 20 pixels apart) are told apart.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/engine/render_proof/proof_fixture.h"

namespace sky::test {
namespace {

using ImageFillExtent = ScreenProofTest;

bool Green(Rgb p) { return p.g > 128 && p.r < 64 && p.b < 64; }

TEST_F(ImageFillExtent, FilledShareSpansThatShareOfTheImage) {
  MakeCamera({0, 0, 0}, {0, 0, 0});
  // The bar: x 40..240, y 40..80 on screen (y down). The gauge: x 400..460, y 120..320.
  Image& bar = PlaceImage("Bar", {0, 1, 0, 1}, 40, kH - 80, 200, 40);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillOrigin = 0;  // from the left
  Image& gauge = PlaceImage("Gauge", {0, 1, 0, 1}, 400, kH - 320, 60, 200);
  gauge.type = ImageType::Filled;
  gauge.fillMethod = FillMethod::Vertical;
  gauge.fillOrigin = 0;  // from the bottom

  for (float amount : {0.5f, 0.6f, 0.25f, 1.0f}) {
    SCOPED_TRACE(::testing::Message() << "fill " << amount);
    bar.fillAmount = amount;
    gauge.fillAmount = amount;
    const ScreenPixels px = Frame();
    ASSERT_FALSE(px.empty());

    const PixelBox b = FindExtent(px, 0, 0, 320, 120, Green);
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.left, 40, 1);
    EXPECT_NEAR(b.right + 1, 40 + 200 * amount, 1);
    EXPECT_NEAR(b.top, 40, 1);
    EXPECT_NEAR(b.bottom + 1, 80, 1);

    const PixelBox g = FindExtent(px, 340, 100, kW, kH, Green);
    ASSERT_FALSE(g.empty());
    EXPECT_NEAR(g.left, 400, 1);
    EXPECT_NEAR(g.right + 1, 460, 1);
    EXPECT_NEAR(g.bottom + 1, 320, 1);  // filled from the bottom edge up
    EXPECT_NEAR(g.top, 320 - 200 * amount, 1);
  }
}

TEST_F(ImageFillExtent, FilledFromTheOtherEndSpansTheOtherSide) {
  MakeCamera({0, 0, 0}, {0, 0, 0});
  Image& bar = PlaceImage("Bar", {0, 1, 0, 1}, 40, kH - 80, 200, 40);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillOrigin = 1;  // from the right
  bar.fillAmount = 0.5f;
  Image& gauge = PlaceImage("Gauge", {0, 1, 0, 1}, 400, kH - 320, 60, 200);
  gauge.type = ImageType::Filled;
  gauge.fillMethod = FillMethod::Vertical;
  gauge.fillOrigin = 1;  // from the top
  gauge.fillAmount = 0.5f;
  const ScreenPixels px = Frame();
  const PixelBox b = FindExtent(px, 0, 0, 320, 120, Green);
  EXPECT_NEAR(b.left, 140, 1);
  EXPECT_NEAR(b.right + 1, 240, 1);
  const PixelBox g = FindExtent(px, 340, 100, kW, kH, Green);
  EXPECT_NEAR(g.top, 120, 1);
  EXPECT_NEAR(g.bottom + 1, 220, 1);
}

}  // namespace
}  // namespace sky::test
