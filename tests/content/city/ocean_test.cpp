// The sea the city floats things on: waves that repeat per tile, grid-fast answers close
// to the exact ones, the readiness flag, wind that reshapes the waves, the shared instance,
// and the drawn surface whose pieces coarsen with distance yet stay on the waves.
#include "engine/ocean/ocean.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ocean/ocean_surface.h"
#include "engine/ocean/ocean_waves.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky {
namespace {

TEST(OceanWaves, TheSurfaceRepeatsEveryTileAndMovesWithTime) {
  OceanWaveSet waves;
  waves.Build(6, 3, 160);
  ASSERT_GE(waves.waves().size(), 4u);
  for (float x : {0.0f, 13.7f, -40.2f})
    for (float z : {0.0f, 55.5f}) {
      EXPECT_NEAR(waves.Height(x, z, 2.5), waves.Height(x + 160, z, 2.5), 1e-3f);
      EXPECT_NEAR(waves.Height(x, z, 2.5), waves.Height(x, z - 320, 2.5), 1e-3f);
      EXPECT_NEAR(waves.Displacement(x, z, 2.5).x, waves.Displacement(x + 160, z, 2.5).x, 1e-3f);
    }
  EXPECT_NE(waves.Height(10, 10, 0), waves.Height(10, 10, 1));
  float highest = 0;
  for (float x = 0; x < 160; x += 4) highest = std::max(highest, std::abs(waves.Height(x, 7, 0)));
  EXPECT_GT(highest, 0.1f);
  EXPECT_LT(highest, 2.0f);
}

TEST(OceanWaves, StrongerWindRaisesTheWaves) {
  OceanWaveSet calm, storm;
  calm.Build(1, 0, 160);
  storm.Build(15, 0, 160);
  EXPECT_GT(storm.waves()[0].amplitude, 2 * calm.waves()[0].amplitude);
  EXPECT_NEAR(storm.waves()[0].direction.x, 1.0f, 0.05f) << "the longest wave runs with the wind";
}

class OceanTest : public ::testing::Test {
 protected:
  OceanTest() {
    Time::Reset();
    GameObject& o = scene.CreateObject("Sea");
    ocean = &o.AddComponent<Ocean>();
    ocean->seaLevel = 15.6f;
  }
  Scene scene;
  Ocean* ocean = nullptr;
};

TEST_F(OceanTest, TheSharedInstanceIsReadyAndFastAnswersMatchExactOnes) {
  EXPECT_EQ(Ocean::instance(), ocean);
  EXPECT_EQ(ocean->canCheckBuoyancyNow[0], 1) << "ready once its waves are computed";
  for (int f = 0; f < 30; ++f) scene.Frame(1.0 / 60.0);
  double worst = 0;
  for (float x = -50; x < 50; x += 7.3f)
    for (float z = -300; z < -200; z += 9.1f) {
      const float exact = ocean->GetWaterHeight(x, z);
      EXPECT_NEAR(exact, 15.6f, 2.0f);
      worst = std::max(worst, static_cast<double>(std::abs(ocean->GetWaterHeightFast(x, z) - exact)));
      EXPECT_NEAR(ocean->GetWaveOffsetFast(x, z), ocean->GetWaveOffset(x, z), 0.15f);
    }
  EXPECT_LT(worst, 0.15);
  // The argument-less queries answer for the last point sampled.
  const float offset = ocean->GetWaveOffset(12, -250);
  EXPECT_FLOAT_EQ(ocean->GetLastWaveOffset(), offset);
  EXPECT_NEAR(ocean->GetLastWaveOffsetFast(), offset, 0.15f);
}

TEST_F(OceanTest, WithoutChoppinessTheWavesOnlyRiseAndFall) {
  ocean->choppy_scale = 0;
  EXPECT_EQ(ocean->GetWaveOffset(3, 4), 0.0f);
  EXPECT_FLOAT_EQ(ocean->GetHeightWithWaves(3, 4), ocean->GetWaterHeight(3, 4));
  ocean->choppy_scale = 1.5f;
  EXPECT_NE(ocean->GetHeightWithWaves(3, 4), ocean->GetWaterHeight(3, 4));
}

TEST_F(OceanTest, ANewWindReshapesTheSea) {
  const float before = ocean->GetWaterHeight(20, 20);
  ocean->pWindx = -12;
  ocean->pWindy = 8;
  ocean->Refresh();
  EXPECT_NE(ocean->GetWaterHeight(20, 20), before);
  EXPECT_LT(ocean->waves().waves()[0].direction.x, 0.0f);
}

TEST_F(OceanTest, SurfacePiecesCoarsenWithDistanceAndStayOnTheWaves) {
  auto renderer = CreateNullRenderer(1280, 720);
  RenderSystem render(renderer.get());
  ocean->choppy_scale = 0;  // vertices stay over their grid points
  auto& surface = ocean->gameObject().AddComponent<OceanSurface>();
  surface.areaMin = {-160, -320};
  surface.areaMax = {160, 0};
  surface.Build();
  ASSERT_EQ(surface.tileCount(), 2 * 2 * 4) << "each wave tile is laid as four pieces";
  const MeshLibrary& meshes = renderer->meshes();
  int checked = 0;
  for (MeshRenderer* piece : MeshRenderer::all()) {
    const MeshLibrary::Entry* near = meshes.Get(piece->mesh);
    if (!near || near->name != "ocean:tile_fine") continue;
    // Every step along the chain is lighter, further, and on the same waves.
    const Vec3 origin = piece->transform().position();
    const MeshLibrary::Entry* at = near;
    float lastDistance = 0;
    int levels = 1;
    for (; at->lodMesh.valid(); ++levels) {
      const MeshLibrary::Entry* far = meshes.Get(at->lodMesh);
      ASSERT_NE(far, nullptr);
      EXPECT_LT(far->data.triangleCount(), at->data.triangleCount());
      EXPECT_GT(at->lodDistance, lastDistance);
      lastDistance = at->lodDistance;
      at = far;
    }
    EXPECT_EQ(levels, 4);
    for (const MeshLibrary::Entry* level : {near, at})
      for (size_t v = 0; v < level->data.vertices.size(); v += 7) {
        const Vec3 p = origin + level->data.vertices[v].position;
        ASSERT_NEAR(p.y, ocean->GetWaterHeightFast(p.x, p.z), 1e-3f) << level->name << " at " << p.x << ", " << p.z;
      }
    ++checked;
  }
  EXPECT_EQ(checked, 16);
}

TEST(OceanInstance, ClearsWhenItsObjectGoes) {
  {
    Scene scene;
    scene.CreateObject("Sea").AddComponent<Ocean>();
    EXPECT_NE(Ocean::instance(), nullptr);
  }
  EXPECT_EQ(Ocean::instance(), nullptr);
}

}  // namespace
}  // namespace sky
