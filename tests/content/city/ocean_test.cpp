// The sea the city floats things on: waves that repeat per tile, grid-fast answers close
// to the exact ones, the readiness flag, wind that reshapes the waves, the shared instance,
// and the drawn surface whose pieces coarsen with distance yet stay on the waves.
#include "engine/ocean/ocean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ocean/ocean_surface.h"
#include "engine/ocean/ocean_waves.h"
#include "engine/render/camera.h"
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

// The grid is worked out from each point's stored phase and the time's sine and cosine;
// at its points it must give the direct formula, early and an hour into the game.
TEST_F(OceanTest, TheGridHoldsTheExactWavesAtItsPointsEarlyAndLate) {
  for (int hour : {0, 1}) {
    if (hour) {
      Time::setTimeScale(Time::kMaxTimeScale);
      while (Time::time() < 3600.0) Time::BeginFrame(1.0);
      Time::setTimeScale(1);
    }
    ocean->Refresh();
    const double now = Time::time();
    ASSERT_EQ(ocean->sampledTime(), now);
    const int cells = ocean->gridCells;
    const float step = ocean->tileSize / static_cast<float>(cells);
    double worstHeight = 0, worstCarry = 0;
    for (int k = 0; k < cells; k += 3)
      for (int i = 0; i < cells; i += 5) {
        const float x = static_cast<float>(i) * step, z = static_cast<float>(k) * step;
        const size_t at = static_cast<size_t>(k * cells + i);
        worstHeight = std::max(worstHeight, std::abs(static_cast<double>(ocean->gridHeights()[at]) -
                                                     ocean->waves().Height(x, z, now)));
        const Vec2 d = ocean->waves().Displacement(x, z, now), grid = ocean->gridDisplacements()[at];
        worstCarry = std::max(worstCarry, static_cast<double>(std::max(std::abs(grid.x - d.x), std::abs(grid.y - d.y))));
        // A point of the grid, anywhere the tile repeats: the fast query is the exact one.
        EXPECT_NEAR(ocean->GetWaterHeightFast(x - 480, z + 160), ocean->GetWaterHeight(x - 480, z + 160), 1e-4f);
      }
    EXPECT_LT(worstHeight, 1e-4) << "after " << now << " s";
    EXPECT_LT(worstCarry, 1e-4) << "after " << now << " s";
  }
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

// Only what a camera drew follows the waves every frame (with the levels next to it);
// the rest is refreshed one mesh a frame in turn.
TEST_F(OceanTest, OnlyWhatACameraSeesFollowsTheWavesEveryFrame) {
  auto renderer = CreateNullRenderer(1280, 720);
  RenderSystem render(renderer.get());
  scene.AddSystem(&render);
  ocean->choppy_scale = 0;  // vertices stay over their grid points
  auto& surface = ocean->gameObject().AddComponent<OceanSurface>();
  surface.areaMin = {-320, -320};
  surface.areaMax = {320, 0};
  GameObject& eye = scene.CreateObject("Eye");
  eye.setTag(kMainCameraTag);
  eye.transform().setPosition({0, 30, 40});
  eye.transform().setEulerAngles({20, 180, 0});  // down over the sea towards -z
  Camera& camera = eye.AddComponent<Camera>();
  const MeshLibrary& meshes = renderer->meshes();
  // The ocean's meshes (shared by every tile), each with the place of one tile drawing it.
  auto oceanMeshes = [&] {
    std::vector<std::pair<MeshHandle, Vec3>> found;
    for (MeshRenderer* piece : MeshRenderer::all())
      for (MeshHandle m = piece->mesh; meshes.Get(m) && meshes.Get(m)->name.rfind("ocean:tile", 0) == 0;
           m = meshes.Get(m)->lodMesh)
        if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == m; }))
          found.push_back({m, piece->transform().position()});
    return found;
  };
  auto versions = [&] {
    uint64_t sum = 0;
    for (const auto& [mesh, origin] : oceanMeshes()) sum += meshes.Get(mesh)->version;
    return sum;
  };
  scene.Frame(1.0 / 60.0);
  const size_t meshCount = oceanMeshes().size();
  ASSERT_EQ(meshCount, 16u) << "four pieces a tile, four levels each";
  uint64_t before = versions();  // each mesh appears once per tile
  for (int f = 0; f < 40; ++f) scene.Frame(1.0 / 60.0);
  const uint64_t seenUpdates = versions() - before;
  EXPECT_GT(seenUpdates, 40u) << "some pieces are seen";
  EXPECT_LT(seenUpdates, 40u * meshCount) << "not every level is rebuilt every frame";
  int drawnChecked = 0;
  for (const auto& [mesh, origin] : oceanMeshes()) {
    if (!meshes.DrawnLastFrame(mesh)) continue;
    const MeshLibrary::Entry* e = meshes.Get(mesh);
    for (size_t v = 0; v < e->data.vertices.size(); v += 11) {
      const Vec3 p = origin + e->data.vertices[v].position;
      ASSERT_NEAR(p.y, ocean->GetWaterHeightFast(p.x, p.z), 1e-3f) << e->name;
    }
    ++drawnChecked;
  }
  EXPECT_GT(drawnChecked, 0);
  // Nothing in view: one mesh a frame, each in its turn.
  camera.setEnabled(false);
  scene.Frame(1.0 / 60.0);
  before = versions();
  for (size_t f = 0; f < meshCount; ++f) scene.Frame(1.0 / 60.0);
  EXPECT_EQ(versions() - before, meshCount);
  scene.RemoveSystem(&render);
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
