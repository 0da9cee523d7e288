// Batch planning: identical meshes become one instanced draw, culling by view, distance
// and layer, the order of opaque and blended draws; the null renderer's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/batch_planner.h"
#include "engine/render/camera_math.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

class BatchPlannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = meshes.Add(MakeBox(), "box");
    sphere = meshes.Add(MakeSphere(), "sphere");
    Material a;
    a.name = "a";
    matA = materials.Add(a);
    Material b;
    b.name = "b";
    matB = materials.Add(b);
    Material glass;
    glass.name = "glass";
    glass.blend = BlendMode::AlphaBlend;
    matGlass = materials.Add(glass);
    camera.position = {0, 0, 0};
    camera.farClip = 1000;
  }

  // A grid of `n` items in front of the camera, 40 a row.
  void AddGrid(int n, MeshHandle mesh, MaterialHandle mat, float z0 = 20) {
    for (int i = 0; i < n; ++i) {
      Vec3 p{static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40 % 10) - 5.0f, z0 + static_cast<float>(i / 400)};
      frame.items.push_back({mesh, mat, Mat4::TRS(p, Quat::identity(), Vec3::one() * 0.5f), Colour::white(), 0});
    }
  }

  RenderPlan Plan(PlanOptions options = {}) {
    RenderPlan plan;
    PlanCamera(frame, camera, 1280, 720, meshes, materials, options, plan);
    return plan;
  }

  MeshLibrary meshes;
  MaterialLibrary materials;
  MeshHandle box, sphere;
  MaterialHandle matA, matB, matGlass;
  CameraView camera;
  RenderFrame frame;
};

TEST_F(BatchPlannerTest, AThousandIdenticalBoxesAreOneDraw) {
  AddGrid(1000, box, matA);
  RenderPlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 1u);
  EXPECT_EQ(plan.batches[0].instanceCount, 1000u);
  EXPECT_EQ(plan.instances.size(), 1000u);
  EXPECT_EQ(plan.batches[0].triangles, 12000u);
  EXPECT_EQ(plan.itemsCulled, 0u);
  // The batch's bounds cover every copy.
  EXPECT_NEAR(plan.batches[0].bounds.min.x, -20.25f, 1e-4f);
  EXPECT_NEAR(plan.batches[0].bounds.max.x, 19.25f, 1e-4f);
}

TEST_F(BatchPlannerTest, InterleavedMeshesAndMaterialsGroupIntoOneBatchEach) {
  for (int i = 0; i < 1200; ++i) {
    MeshHandle mesh = i % 2 ? box : sphere;
    MaterialHandle mat = i % 3 ? matA : matB;
    frame.items.push_back({mesh, mat, Mat4::TRS({static_cast<float>(i % 30) - 15, 0, 30}, Quat::identity(), Vec3::one()),
                           Colour::white(), 0});
  }
  RenderPlan plan = Plan();
  EXPECT_EQ(plan.batches.size(), 4u);
  uint32_t total = 0;
  for (const DrawBatch& b : plan.batches) total += b.instanceCount;
  EXPECT_EQ(total, 1200u);
  // Each batch's instances are the items of that mesh and material.
  for (const DrawBatch& b : plan.batches) EXPECT_EQ(b.instanceCount, 200u * (b.material == matA ? 2u : 1u));
}

TEST_F(BatchPlannerTest, LongRunsSplitAtTheInstanceLimit) {
  AddGrid(1000, box, matA);
  PlanOptions options;
  options.maxInstancesPerBatch = 300;
  RenderPlan plan = Plan(options);
  ASSERT_EQ(plan.batches.size(), 4u);
  EXPECT_EQ(plan.batches[3].instanceCount, 100u);
  EXPECT_EQ(plan.batches[3].firstInstance, 900u);
}

// Only what a lamp's range reaches takes the lamp path, split by ground cells so each draw
// gets the lamps around it; the rest stays together on the vertex-lit path.
TEST_F(BatchPlannerTest, OnlyItemsALampReachesBatchForTheLampPathByGroundCells) {
  for (int i = 0; i < 400; ++i)  // 4 x 4 cells of 50 m, 25 boxes in a row in each
    frame.items.push_back({box, matA,
                           Mat4::TRS({-100.0f + 50.0f * static_cast<float>(i % 4) + 10 + static_cast<float>(i / 16),
                                      0, 100.0f + 50.0f * static_cast<float>(i / 4 % 4) + 10},
                                     Quat::identity(), Vec3::one()),
                           Colour::white(), 0});
  PlanOptions options;
  options.lampCellSize = 50;
  auto lampLit = [](const RenderPlan& plan) {
    uint32_t batches = 0, instances = 0;
    for (const DrawBatch& b : plan.batches)
      if (b.lampLit) batches++, instances += b.instanceCount;
    return std::pair{batches, instances};
  };
  // No lamp, a lamp switched off, a dark one, one far from everything: one cheap draw.
  PointLight far{{0, 0, -500}, Colour::white(), 1, 20};
  PointLight off = far, dark = far;
  off.position = dark.position = {-90, 0, 110};
  off.enabled = false;
  dark.intensity = 0;
  for (const std::vector<PointLight>& lamps : std::vector<std::vector<PointLight>>{{}, {far}, {off}, {dark}}) {
    frame.lamps = lamps;
    RenderPlan plan = Plan(options);
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_FALSE(plan.batches[0].lampLit);
  }
  // A lamp at the first row's start (boxes at x -90..-66, z 110) reaching 5.5 m: the six
  // boxes whose sides it reaches (x -90..-85) are one lamp draw.
  frame.lamps = {{{-90, 0, 110}, Colour::white(), 1, 5.5f}};
  RenderPlan plan = Plan(options);
  ASSERT_EQ(plan.batches.size(), 2u);
  EXPECT_EQ(lampLit(plan), (std::pair{1u, 6u}));
  for (const DrawBatch& b : plan.batches) {
    if (b.lampLit) {
      EXPECT_LT(b.bounds.DistanceTo(frame.lamps[0].position), 5.5f);
    }
  }
  // A lamp reaching everything: one lamp draw per cell, each within its cell.
  frame.lamps[0].range = 1000;
  plan = Plan(options);
  ASSERT_EQ(plan.batches.size(), 16u);
  EXPECT_EQ(lampLit(plan), (std::pair{16u, 400u}));
  for (const DrawBatch& b : plan.batches) {
    EXPECT_EQ(b.instanceCount, 25u);
    EXPECT_LT(b.bounds.size().x, 50);
  }
  EXPECT_NEAR(WorldBounds(meshes, frame.items[0]).max.x, -89.5f, 1e-4f);
  EXPECT_TRUE(WorldBounds(meshes, DrawItem{}).empty());
}

TEST_F(BatchPlannerTest, CullsOutOfViewPastDrawDistanceHiddenLayersAndStaleMeshes) {
  AddGrid(10, box, matA);                                                             // seen
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, -10}, Quat::identity(), Vec3::one()), Colour::white(), 0});  // behind
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 700}, Quat::identity(), Vec3::one()), Colour::white(), 0});  // far
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 10}, Quat::identity(), Vec3::one()), Colour::white(), 5});   // layer 5
  MeshHandle gone = meshes.Add(MakeBox(), "gone");
  meshes.Remove(gone);
  frame.items.push_back({gone, matA, Mat4::identity(), Colour::white(), 0});
  camera.cullingMask = ~(1u << 5);
  RenderPlan plan = Plan();
  EXPECT_EQ(plan.instances.size(), 11u);  // the grid and the far one
  EXPECT_EQ(plan.itemsCulled, 3u);
  PlanOptions shorter;
  shorter.drawDistanceScale = 0.5f;  // far clip 500: the box at 700 goes
  EXPECT_EQ(Plan(shorter).instances.size(), 10u);
  camera.cullingMask = 0xffffffffu;
  EXPECT_EQ(Plan().instances.size(), 12u);
}

TEST_F(BatchPlannerTest, ItemsUnderAPixelAcrossAreNotDrawn) {
  // A 1 cm box (1.7 cm across its corners) on a 720 pixel high plan.
  struct Case {
    float z, fov;
    bool orthographic;
    float orthoSize, least;
    bool drawn;
  } cases[] = {
      {5, 60, false, 0, 1, true},    // about 2.2 pixels
      {20, 60, false, 0, 1, false},  // about 0.5
      {20, 60, false, 0, 0, true},   // no least size: everything stays
      {20, 10, false, 0, 1, true},   // zoomed in it is 3.5 pixels again
      {20, 60, true, 5, 1, true},    // orthographic: 1.2 pixels wherever it stands
      {5, 60, true, 20, 1, false},   // 0.3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " fov " << c.fov << " ortho " << c.orthographic << " size "
                                    << c.orthoSize << " least " << c.least);
    frame.items.clear();
    frame.items.push_back({box, matA, Mat4::TRS({0, 0, c.z}, Quat::identity(), Vec3::one() * 0.01f), Colour::white(), 0});
    camera.fieldOfView = c.fov;
    camera.orthographic = c.orthographic;
    camera.orthographicSize = c.orthoSize;
    PlanOptions options;
    options.leastPixelSize = c.least;
    RenderPlan plan = Plan(options);
    EXPECT_EQ(plan.instances.size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(plan.itemsCulled, c.drawn ? 0u : 1u);
  }
}

TEST_F(BatchPlannerTest, BlendedDrawsComeAfterOpaqueOnesFarToNear) {
  frame.items.push_back({box, matGlass, Mat4::TRS({0, 0, 10}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 50}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({box, matGlass, Mat4::TRS({0, 0, 30}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  // A see-through tint makes an opaque material's item blended too.
  frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, 20}, Quat::identity(), Vec3::one()), {1, 1, 1, 0.5f}, 0});
  RenderPlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 4u);
  EXPECT_FALSE(plan.batches[0].transparent);
  float lastZ = 1e9f;
  for (size_t i = 1; i < plan.batches.size(); ++i) {
    EXPECT_TRUE(plan.batches[i].transparent);
    float z = plan.batches[i].bounds.centre().z;
    EXPECT_LT(z, lastZ);
    lastZ = z;
  }
}

TEST_F(BatchPlannerTest, RenderQueueOrdersDrawsBeforeBatching) {
  Material early;
  early.name = "early";
  early.renderQueue = 1000;
  MaterialHandle first = materials.Add(early);
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 10}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({box, first, Mat4::TRS({0, 0, 10}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  RenderPlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 2u);
  EXPECT_EQ(plan.batches[0].material, first);
}

TEST_F(BatchPlannerTest, FarItemsDrawTheirSimplerMeshesFairlyAcrossZoomAndSize) {
  // sphere -> box beyond 50 m -> small box beyond 150 m -> nothing beyond 400 m.
  MeshHandle small = meshes.Add(MakeBox({0.2f, 0.2f, 0.2f}), "small");
  ASSERT_TRUE(meshes.SetLod(sphere, box, 50));
  ASSERT_TRUE(meshes.SetLod(box, small, 150));
  ASSERT_TRUE(meshes.SetLod(small, {}, 400));
  const MeshHandle none{};
  struct Case {
    float z, fov, scale, drawScale;
    MeshHandle expected;
    float lodScale = 1;
  } cases[] = {
      {30, 60, 1, 1, sphere},  {80, 60, 1, 1, box},  {300, 60, 1, 1, small}, {500, 60, 1, 1, none},
      {80, 20, 1, 1, sphere},   // zoomed in: 80 m reads as 24 m
      {120, 90, 1, 1, small},   // wide: 120 m reads as 208 m
      {80, 60, 2, 1, sphere},   // twice the size keeps detail twice as far
      {300, 60, 0.5f, 1, none}, // half the size reads as 600 m
      {80, 60, 1, 2, sphere},   // a longer draw distance stretches every step
      {120, 60, 1, 0.5f, small},
      {80, 60, 1, 1, sphere, 2},      // the far-model scale alone stretches them too
      {40, 60, 1, 2, sphere, 0.5f},   // and multiplies the draw distance's: the 50 m step
      {60, 60, 1, 2, box, 0.5f},      // stays at 50 m
      {30, 60, 1, 1, box, 0.5f},      // or, alone, pulls them in
  };
  for (const Case& c : cases) {
    frame.items.clear();
    frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, c.z}, Quat::identity(), Vec3::one() * c.scale), Colour::white(), 0});
    camera.fieldOfView = c.fov;
    PlanOptions options;
    options.drawDistanceScale = c.drawScale;
    options.lodDistanceScale = c.lodScale;
    RenderPlan plan = Plan(options);
    SCOPED_TRACE(testing::Message() << "z " << c.z << " fov " << c.fov << " scale " << c.scale << " draw " << c.drawScale << " lod " << c.lodScale);
    if (!c.expected.valid()) {
      EXPECT_TRUE(plan.batches.empty());
      EXPECT_EQ(plan.itemsCulled, 1u);
      EXPECT_EQ(plan.itemsVisible, 0u);
      continue;
    }
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].mesh, c.expected);
    EXPECT_EQ(plan.batches[0].triangles, meshes.Get(c.expected)->data.triangleCount());
    // The batch's bounds are the drawn mesh's.
    EXPECT_NEAR(plan.batches[0].bounds.size().x, meshes.Get(c.expected)->bounds.size().x * c.scale, 1e-3f);
  }
  // An orthographic view is as far as its size, wherever the item stands.
  camera.fieldOfView = 60;
  camera.orthographic = true;
  camera.orthographicSize = 50;  // reads as 87 m
  frame.items.clear();
  frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, 10}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  EXPECT_EQ(Plan().batches.at(0).mesh, box);
}

TEST_F(BatchPlannerTest, StepsThatFollowThePictureComeNearerInASmallerOne) {
  // sphere -> box beyond 50 m (fixed) -> nothing beyond 200 m on a 720-line picture.
  ASSERT_TRUE(meshes.SetLod(sphere, box, 50));
  ASSERT_TRUE(meshes.SetLod(box, {}, 200, true));
  struct Case {
    int height;
    float z;
    bool drawn;
    MeshHandle expected;
  } cases[] = {
      {720, 190, true, box}, {720, 210, false, {}},  // as set
      {360, 90, true, box},  {360, 110, false, {}},  // half the lines: half as far
      {1440, 390, true, box},                        // twice the lines: twice as far
      {360, 45, true, sphere},                       // the fixed step stays where it was
  };
  frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, 0}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  for (const Case& c : cases) {
    frame.items[0].world = Mat4::TRS({0, 0, c.z}, Quat::identity(), Vec3::one());
    RenderPlan plan;
    PlanCamera(frame, camera, c.height * 16 / 9, c.height, meshes, materials, {}, plan);
    SCOPED_TRACE(testing::Message() << "height " << c.height << " z " << c.z);
    ASSERT_EQ(plan.batches.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(plan.batches[0].mesh, c.expected);
    }
  }
  // Setting the step again without the flag makes it fixed.
  ASSERT_TRUE(meshes.SetLod(box, {}, 200));
  frame.items[0].world = Mat4::TRS({0, 0, 150}, Quat::identity(), Vec3::one());
  RenderPlan plan;
  PlanCamera(frame, camera, 640, 360, meshes, materials, {}, plan);
  EXPECT_EQ(plan.batches.size(), 1u);
}

TEST_F(BatchPlannerTest, ItemsBatchByTheMeshTheirDistanceChose) {
  ASSERT_TRUE(meshes.SetLod(sphere, box, 50));
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 20}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, 90}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  frame.items.push_back({sphere, matA, Mat4::TRS({0, 0, 20}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  RenderPlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 2u);
  for (const DrawBatch& b : plan.batches) EXPECT_EQ(b.instanceCount, b.mesh == box ? 2u : 1u);
}

TEST_F(BatchPlannerTest, BadLodsAreRefusedCyclesEndAndRemovedFarMeshesEndTheChain) {
  ExpectLog(LogLevel::Warning, "SetLod: no such mesh");
  ExpectLog(LogLevel::Warning, "SetLod: the far mesh of \"box\" is gone or is the mesh itself");
  ExpectLog(LogLevel::Warning, "SetLod: mesh \"box\" needs a positive distance");
  MeshHandle gone = meshes.Add(MakeBox(), "gone");
  meshes.Remove(gone);
  EXPECT_FALSE(meshes.SetLod(gone, box, 10));
  EXPECT_FALSE(meshes.SetLod(box, gone, 10));
  EXPECT_FALSE(meshes.SetLod(box, box, 10));
  for (float bad : {0.0f, -5.0f, std::nanf(""), INFINITY}) EXPECT_FALSE(meshes.SetLod(box, sphere, bad));
  EXPECT_FALSE(meshes.Get(box)->lodDistance > 0);

  // A cycle is walked a few steps, then drawn.
  ASSERT_TRUE(meshes.SetLod(box, sphere, 10));
  ASSERT_TRUE(meshes.SetLod(sphere, box, 10));
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 500}, Quat::identity(), Vec3::one()), Colour::white(), 0});
  EXPECT_EQ(Plan().instances.size(), 1u);

  // A far mesh removed later (and its slot reused) leaves the nearer mesh drawn.
  MeshHandle far = meshes.Add(MakeBox(), "far");
  ASSERT_TRUE(meshes.SetLod(box, far, 10));
  meshes.Remove(far);
  MeshHandle reused = meshes.Add(MakeSphere(), "reused");
  ASSERT_EQ(reused.index, far.index);
  RenderPlan plan = Plan();
  ASSERT_EQ(plan.batches.size(), 1u);
  EXPECT_EQ(plan.batches[0].mesh, box);
  // A removed mesh takes its level of detail with it: the slot's next mesh has none.
  meshes.Remove(reused);
  meshes.Remove(box);
  EXPECT_FALSE(meshes.Get(meshes.Add(MakeBox(), "new"))->lodMesh.valid());
}

TEST_F(BatchPlannerTest, NullRendererCountsTheDrawsTheGpuWouldMake) {
  ExpectLog(LogLevel::Warning, "not written: no display in this run");
  auto r = CreateNullRenderer(1280, 720);
  EXPECT_FALSE(r->hasGpu());
  MeshHandle b = r->meshes().Add(MakeBox(), "box");
  RenderFrame f;
  f.cameras.push_back(camera);
  for (int i = 0; i < 1000; ++i)
    f.items.push_back({b, {}, Mat4::TRS({static_cast<float>(i % 40) - 20, 0, 40}, Quat::identity(), Vec3::one()),
                       Colour::white(), 0});
  ParticleSystem smoke;
  smoke.Emit(10);
  f.particles.push_back({&smoke, 0});
  r->Render(f);
  EXPECT_EQ(r->stats().drawCalls, 3u);  // sky, the boxes, the particles
  EXPECT_EQ(r->stats().instances, 1000u);
  EXPECT_EQ(r->stats().triangles, 12000u + 20u);
  EXPECT_EQ(r->stats().particles, 10u);
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(r->ReadPixels({0, 0, 1, 1}, pixels));
  EXPECT_FALSE(r->WriteScreenshot("/nonexistent/never.png"));
  RenderTargetHandle t = r->CreateRenderTarget(256, 128);
  EXPECT_EQ(r->TargetSize(t).width, 256);
  r->DestroyRenderTarget(t);
  EXPECT_EQ(r->TargetSize(t).width, 0);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A street of boxes and spheres (spheres turn to boxes 40 m out) under seven small lamps:
// each lower level draws no more calls and no more triangles than the one above it.
TEST_F(BatchPlannerTest, LowerQualityNeverDrawsMore) {
  auto r = CreateNullRenderer(1280, 720);
  MeshHandle b = r->meshes().Add(MakeBox(), "box");
  MeshHandle s = r->meshes().Add(MakeSphere(), "sphere");
  ASSERT_TRUE(r->meshes().SetLod(s, b, 40));
  RenderFrame f;
  f.cameras.push_back(camera);
  for (int i = 0; i < 2000; ++i)
    f.items.push_back({i % 2 ? b : s, {},
                       Mat4::TRS({static_cast<float>(i % 20) * 3 - 30, 0, 5 + static_cast<float>(i / 20) * 6},
                                 Quat::identity(), Vec3::one()),
                       Colour::white(), 0});
  for (int l = 0; l < 7; ++l)
    f.lamps.push_back({{static_cast<float>(l % 2) * 20 - 10, 5, 20 + static_cast<float>(l) * 70}, Colour::white(), 1, 14});
  uint32_t calls[3];
  uint64_t triangles[3];
  for (int level = 0; level < 3; ++level) {
    r->SetQuality(level);
    r->Render(f);
    calls[level] = r->stats().drawCalls;
    triangles[level] = r->stats().triangles;
    EXPECT_GT(r->stats().lampLitBatches, 0u) << "level " << level;
  }
  for (int level = 0; level < 2; ++level) {
    EXPECT_LE(calls[level], calls[level + 1]) << "level " << level;
    EXPECT_LE(triangles[level], triangles[level + 1]) << "level " << level;
  }
  EXPECT_LT(triangles[0], triangles[2]) << "the low level reaches its far meshes sooner";
}

TEST_F(BatchPlannerTest, ItemsWhollyBehindAnOccluderAreHidden) {
  // A solid wall 30 m ahead (its own renderer is drawn too), a box behind it and one
  // beside it, out past the wall's edge.
  const Mat4 wall = Mat4::TRS({0, 0, 30}, Quat::identity(), {20, 10, 2});
  frame.items.push_back({box, matA, wall, Colour::white(), 0});
  frame.occluders.push_back({wall, meshes.Get(box)->bounds, 0});
  frame.items.push_back({box, matA, Mat4::TRS({0, 0, 60}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  frame.items.push_back({box, matA, Mat4::TRS({40, 0, 60}, Quat::identity(), Vec3::one() * 2), Colour::white(), 0});
  RenderPlan plan = Plan();
  EXPECT_EQ(plan.itemsHidden, 1u);
  EXPECT_EQ(plan.itemsVisible, 2u);  // the wall and the box beside it
  ASSERT_EQ(plan.instances.size(), 2u);

  // Nothing is hidden with culling off, from an orthographic camera, or by an occluder on
  // a layer the camera does not draw.
  PlanOptions off;
  off.occlusionCulling = false;
  EXPECT_EQ(Plan(off).itemsHidden, 0u);
  camera.orthographic = true;
  camera.orthographicSize = 40;
  EXPECT_EQ(Plan().itemsHidden, 0u);
  camera.orthographic = false;
  frame.occluders[0].layer = 5;
  camera.cullingMask = ~(1u << 5);
  EXPECT_EQ(Plan().itemsHidden, 0u);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(OcclusionThrottle, RestsWhereThePictureHidesNextToNothingThenTriesAgain) {
  OcclusionThrottle throttle;
  RenderPlan paysOff, doesNot;
  paysOff.itemsVisible = 90, paysOff.itemsHidden = 10;  // one in ten hidden
  doesNot.itemsVisible = 99, doesNot.itemsHidden = 1;   // one in a hundred
  ASSERT_TRUE(throttle.ShouldUse());
  throttle.Report(true, paysOff);
  EXPECT_TRUE(throttle.ShouldUse());
  throttle.Report(true, doesNot);
  int rested = 0;
  while (!throttle.ShouldUse() && rested < 100) {
    throttle.Report(false, RenderPlan{});
    ++rested;
  }
  EXPECT_EQ(rested, OcclusionThrottle::kRestFrames);
}

}  // namespace
}  // namespace sky
