// The frame the render system builds from the scene, through the null renderer: which
// renderers are drawn and where, the main camera, camera maths through the component,
// lights, visibility, draw calls in FrameStats, materials set at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/light.h"
#include "engine/render/outline.h"
#include "engine/render/outline_hull.h"
#include "tests/engine/render_scene/render_scene_fixture.h"

namespace sky::test {
namespace {

// Builds small scenes on the null renderer and checks the frame record the render system leaves
// behind, so no window or display is needed. Most tests create objects through the fixture's
// helpers, call Frame(), then read drawn(), the renderer's stats or the FrameStats. A change to an
// object reaches drawn() only with the next Frame(), whereas the camera queries answer at once.
// The outline hull test at the end needs no scene and works on mesh data alone.
constexpr int kW = 320, kH = 240;

class SceneFrame : public RenderSceneTest {
 protected:
  SceneFrame() { Begin(CreateNullRenderer(kW, kH)); }

  // The drawn items of the box mesh with that tint (tints tell the test's objects apart).
  int ItemsTinted(Colour tint) const {
    // Checking the mesh as well as the tint keeps items of other meshes, such as outline hulls,
    // out of the count.
    return static_cast<int>(std::count_if(drawn().items.begin(), drawn().items.end(), [&](const DrawItem& i) {
      return i.mesh == box && i.tint == tint;
    }));
  }
};

// Compares axis by axis, so a failure names the component that is off. The default tolerance
// absorbs the rounding of rotated and multiplied floats.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(SceneFrame, DrawsOnlyEnabledRenderersOnActiveObjects) {
  MakeCamera("camera");
  const Colour a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
  GameObject& parent = Make("parent", {0, 0, 10});
  // The parent's offset puts this child at (1, 0, 10), ahead of the camera, which sits at the
  // origin looking along +z.
  MakeBox("child", {1, 0, 0}, {}, &parent.transform()).tint = a;
  MeshRenderer& second = MakeBox("second", {0, 0, 12});
  second.tint = b;
  MeshRenderer& doomed = MakeBox("doomed", {0, 0, 14});
  doomed.tint = c;
  Frame();
  EXPECT_EQ(ItemsTinted(a), 1);
  EXPECT_EQ(ItemsTinted(b), 1);
  EXPECT_EQ(ItemsTinted(c), 1);

  parent.SetActive(false);  // hiding the parent takes its child's renderer out
  second.setEnabled(false);
  // The reference to the doomed renderer must not be used after this. The check below reads the
  // second frame from here, so it does not depend on the removal showing in the first.
  scene->Destroy(doomed.gameObject());
  Frame();
  Frame();
  EXPECT_EQ(drawn().items.size(), 0u);

  parent.SetActive(true);
  second.setEnabled(true);
  Frame();
  EXPECT_EQ(ItemsTinted(a), 1);
  EXPECT_EQ(ItemsTinted(b), 1);
  EXPECT_EQ(drawn().items.size(), 2u);
}

TEST_F(SceneFrame, WorldMatricesFollowParents) {
  MakeCamera("camera");
  GameObject& parent = Make("parent", {10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});  // +x turns to -z
  parent.transform().setLocalScale({2, 2, 2});
  MakeBox("child", {1, 0, 0}, {}, &parent.transform());
  Frame();
  ASSERT_EQ(drawn().items.size(), 1u);
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2), then moved by the parent's
  // (10, 0, 0).
  ExpectNear(drawn().items[0].world.MultiplyPoint3x4({0, 0, 0}), {10, 0, -2});
  // A direction takes the scale and the turn but not the translation, so the 10 drops out.
  ExpectNear(drawn().items[0].world.MultiplyVector({1, 0, 0}), {0, 0, -2});

  parent.transform().setPosition({0, 5, 0});
  Frame();
  // Moving the parent leaves its turn and scale alone: (0, 5, 0) plus the same (0, 0, -2).
  ExpectNear(drawn().items[0].world.MultiplyPoint3x4({0, 0, 0}), {0, 5, -2});
}

TEST_F(SceneFrame, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("untagged", {}, false);
  Camera& disabled = MakeCamera("disabled");
  disabled.setEnabled(false);
  Camera& hidden = MakeCamera("hidden");
  hidden.gameObject().SetActive(false);
  Camera& player = MakeCamera("player");
  Camera& spare = MakeCamera("spare");
  EXPECT_EQ(Camera::main(), &player);

  player.gameObject().SetActive(false);  // switching views by hiding camera objects
  EXPECT_EQ(Camera::main(), &spare);
  // This camera was created before the spare but joins behind it now, so the order that counts is
  // that of enabling, not of creation.
  disabled.setEnabled(true);
  EXPECT_EQ(Camera::main(), &spare);  // enabled later than the spare
  spare.setEnabled(false);
  EXPECT_EQ(Camera::main(), &disabled);
  // The tag does not matter here, only being enabled on an active object: "hidden" and "player"
  // are inactive and "spare" is switched off.
  EXPECT_EQ(Camera::allCameras().size(), 2u);  // "untagged" and "disabled"
}

TEST_F(SceneFrame, CameraMathsUseTheScreenOrTheTarget) {
  Camera& cam = MakeCamera("camera", {0, 2, 0});
  Vec3 ahead = cam.WorldToScreenPoint({0, 2, 10});
  // A point straight ahead lands in the middle of the screen, (160, 120), and z carries its
  // distance in front of the camera.
  ExpectNear(ahead, {kW / 2.0f, kH / 2.0f, 10}, 1e-3f);
  EXPECT_GT(cam.WorldToScreenPoint({1, 2, 10}).x, kW / 2.0f);
  EXPECT_GT(cam.WorldToScreenPoint({0, 3, 10}).y, kH / 2.0f);  // y up from the bottom
  EXPECT_LT(cam.WorldToScreenPoint({0, 2, -10}).z, 0);          // behind
  Ray ray = cam.ScreenPointToRay({kW / 2.0f, kH / 2.0f});
  ExpectNear(ray.direction, {0, 0, 1});

  EXPECT_TRUE(cam.IsVisible(Aabb::FromCentreExtents({0, 2, 20}, {1, 1, 1})));
  EXPECT_FALSE(cam.IsVisible(Aabb::FromCentreExtents({0, 2, -20}, {1, 1, 1})));
  EXPECT_FALSE(cam.IsVisible(Aabb::FromCentreExtents({0, 2, 2000}, {1, 1, 1})));  // past the far clip

  cam.targetTexture = renderer->CreateRenderTarget(64, 32);
  // With a target set, pixels are the target's: the middle of 64 x 32 is (32, 16), while the
  // distance stays 10.
  ExpectNear(cam.WorldToScreenPoint({0, 2, 10}), {32, 16, 10}, 1e-3f);
  EXPECT_EQ(cam.pixelWidth(), 64);
  cam.viewport = {0.5f, 0, 0.5f, 1};
  // Half the width of the 64 x 32 target is 32 pixels by 32, hence a square aspect.
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST_F(SceneFrame, CamerasDrawInDepthOrderAndNoCameraShowsOnlySky) {
  MakeBox("box", {0, 0, 5});
  Frame();
  ASSERT_EQ(drawn().cameras.size(), 1u);
  // A frame without cameras still holds one camera entry so that the sky is cleared. Its empty
  // mask matches no layer, which is why the box is not among the items.
  EXPECT_EQ(drawn().cameras[0].cullingMask, 0u);
  EXPECT_EQ(drawn().cameras[0].clear, ClearMode::SkyGradient);
  EXPECT_TRUE(drawn().items.empty());

  Camera& overlay = MakeCamera("overlay", {}, false);
  // The overlay is created first but given the greater depth, so finding it second below shows
  // that depth decides the order. The field of view and the clear mode tell the two entries apart.
  overlay.depth = 5;
  overlay.clear = ClearMode::DepthOnly;
  Camera& main = MakeCamera("main");
  main.depth = -1;
  main.fieldOfView = 40;
  Frame();
  ASSERT_EQ(drawn().cameras.size(), 2u);
  EXPECT_FLOAT_EQ(drawn().cameras[0].fieldOfView, 40);
  EXPECT_EQ(drawn().cameras[1].clear, ClearMode::DepthOnly);
  EXPECT_EQ(renderer->stats().cameras, 2u);
}

TEST_F(SceneFrame, TheFirstEnabledDirectionalLightIsTheSun) {
  RenderSettings::ambientSky = {0.1f, 0.2f, 0.3f};
  RenderSettings::fog.enabled = true;
  MakeCamera("camera");
  Frame();
  EXPECT_EQ(drawn().sun.intensity, 0);  // no directional light: ambient only
  EXPECT_EQ(drawn().sun.ambientSky, RenderSettings::ambientSky);
  EXPECT_TRUE(drawn().fog.enabled);

  GameObject& sunObject = Make("sun");
  sunObject.transform().setEulerAngles({90, 0, 0});  // shining straight down
  Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
  sun.intensity = 0.7f;
  sun.colour = {1, 0.5f, 0.25f};
  // A second directional light is neither merged into the sun nor listed as a lamp; it only takes
  // over once the first is disabled.
  Light& moon = Make("moon").AddComponent<Light>(LightType::Directional);
  moon.intensity = 0.1f;
  Light& lamp = Make("lamp", {3, 4, 5}).AddComponent<Light>(LightType::Point);
  lamp.range = 7;
  Frame();
  EXPECT_FLOAT_EQ(drawn().sun.intensity, 0.7f);
  EXPECT_EQ(drawn().sun.colour, sun.colour);
  ExpectNear(drawn().sun.direction, {0, -1, 0});
  ASSERT_EQ(drawn().lamps.size(), 1u);
  ExpectNear(drawn().lamps[0].position, {3, 4, 5});
  EXPECT_FLOAT_EQ(drawn().lamps[0].range, 7);

  sun.setEnabled(false);
  lamp.setEnabled(false);
  Frame();
  EXPECT_FLOAT_EQ(drawn().sun.intensity, 0.1f);
  EXPECT_TRUE(drawn().lamps.empty());
}

TEST_F(SceneFrame, DrawCallsReachFrameStats) {
  MakeCamera("camera");
  for (int i = 0; i < 5; ++i) MakeBox("box", {static_cast<float>(i) * 2 - 4, 0, 10});
  Frame();
  // One instanced batch for the five boxes, one for the sky.
  EXPECT_EQ(renderer->stats().drawCalls, 2u);
  EXPECT_EQ(renderer->stats().instances, 5u);
  // Only one frame has run, so the mean is that frame's count.
  EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 2.0);
}

TEST_F(SceneFrame, VisibleMeansSeenBySomeCameraLastFrame) {
  Camera& cam = MakeCamera("camera");
  MeshRenderer& ahead = MakeBox("ahead", {0, 0, 10});
  MeshRenderer& behind = MakeBox("behind", {0, 0, -10});
  MeshRenderer& masked = MakeBox("masked", {1, 0, 10});
  masked.gameObject().setLayer(7);
  // Clears bit 7 alone, so the masked box, which lies in view, can be hidden only by its layer.
  cam.cullingMask = ~(1u << 7);
  EXPECT_FALSE(ahead.isVisible());  // nothing rendered yet
  Frame();
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(masked.isVisible());

  // A second camera looking back sees the one behind.
  GameObject& back = Make("back camera");
  // Half a turn about y points this camera along -z. It carries no main camera tag, since
  // visibility counts any camera that draws.
  back.transform().setEulerAngles({0, 180, 0});
  back.AddComponent<Camera>();
  ahead.setEnabled(false);
  Frame();
  EXPECT_TRUE(behind.isVisible());
  EXPECT_FALSE(ahead.isVisible());  // not drawn last frame
  EXPECT_FALSE(ahead.bounds().empty());
}

TEST_F(SceneFrame, MaterialsAreReachedFromTheRenderer) {
  Material glow;
  glow.name = "glow";
  glow.shader = ShaderPath::LerpColours;
  MaterialHandle shared = renderer->materials().Add(glow);
  MeshRenderer& first = MakeBox("first", {}, shared);
  MeshRenderer& second = MakeBox("second", {}, shared);
  // Both renderers hold the same handle, so a value set through one is read through the other and
  // through the handle itself.
  first.material()->SetFloat(kLerpValue, 0.25f);
  EXPECT_FLOAT_EQ(GetMaterial(shared)->GetFloat(kLerpValue), 0.25f);
  EXPECT_FLOAT_EQ(second.material()->GetFloat(kLerpValue), 0.25f);  // shared

  // Gives this renderer a material of its own under a new handle; later edits no longer reach the
  // first renderer.
  Material* own = second.MakeMaterialUnique();
  ASSERT_NE(own, nullptr);
  own->SetFloat(kLerpValue, 0.75f);
  own->renderQueue = kQueueTransparent + 10;
  EXPECT_FLOAT_EQ(first.material()->GetFloat(kLerpValue), 0.25f);
  EXPECT_NE(second.materialHandle, shared);
  // The handle is saved now because the renderer cannot be read once its object is destroyed.
  MaterialHandle copy = second.materialHandle;
  scene->Destroy(second.gameObject());
  Frame();
  EXPECT_EQ(renderer->materials().Get(copy), nullptr);  // the copy goes with its renderer
  EXPECT_EQ(GetMaterial({}), nullptr);
}

TEST_F(SceneFrame, OutlinesAddAHullOfEveryMeshBelowInTheirColour) {
  MakeCamera("camera");
  GameObject& root = Make("showroom car", {0, 0, 10});
  MakeBox("body", {}, {}, &root.transform());
  MakeBox("wheel", {1, 0, 0}, {}, &root.transform());
  MeshRenderer& off = MakeBox("hidden part", {}, {}, &root.transform());
  off.setEnabled(false);
  // The outline sits on a root without a mesh of its own and works on the renderers beneath it.
  Outline& outline = root.AddComponent<Outline>();
  const Colour cyan{0, 1, 1, 1};
  // A hull is told from the boxes by its different mesh and the outline's tint. The lambda reads
  // drawn() anew at each call, so it counts the latest frame.
  auto hulls = [&] {
    return std::count_if(drawn().items.begin(), drawn().items.end(),
                         [&](const DrawItem& i) { return i.mesh != box && i.tint == cyan; });
  };
  Frame();
  EXPECT_EQ(hulls(), 0);  // off until switched on
  outline.ConstantOn(cyan);
  Frame();
  // One each for the body and the wheel; the disabled part gets none.
  EXPECT_EQ(hulls(), 2);
  const Material* m = renderer->materials().Get(system->OutlineMaterialFor(outline.width));
  ASSERT_NE(m, nullptr);
  // Drawing only the back faces of the enlarged hull leaves a rim around the object instead of
  // covering it.
  EXPECT_TRUE(m->cullFrontFaces);
  EXPECT_FLOAT_EQ(m->normalOffset, outline.width);
  EXPECT_EQ(system->OutlineHullFor(box), system->OutlineHullFor(box));  // made once
  outline.Off();
  Frame();
  EXPECT_EQ(hulls(), 0);
}

TEST(OutlineHull, GrowsEveryFaceOfABoxByTheOffset) {
  // The sides 2, 1 and 4 give half extents of 1, 0.5 and 2, the base values in the checks below.
  MeshData source = MakeBox({2, 1, 4});
  MeshData hull = MakeOutlineHull(source);
  ASSERT_EQ(hull.vertices.size(), source.vertices.size());
  EXPECT_EQ(hull.indices, source.indices);
  const float d = 0.1f;
  for (const MeshVertex& v : hull.vertices) {
    // Each corner moves d along every axis, away from the centre: the box grows to
    // (2 + 2d) x (1 + 2d) x (4 + 2d) and stays closed.
    Vec3 grown = v.position + v.normal * d;
    // The hull's normal at a corner must be 1 long on each axis, not a unit vector: the corner (1,
    // 0.5, 2) goes to (1.1, 0.6, 2.1). Taking absolute values lets one check serve corners on both
    // sides of the centre.
    EXPECT_NEAR(std::fabs(grown.x), 1.0f + d, 1e-5f);
    EXPECT_NEAR(std::fabs(grown.y), 0.5f + d, 1e-5f);
    EXPECT_NEAR(std::fabs(grown.z), 2.0f + d, 1e-5f);
  }
  // A smooth sphere moves straight out.
  MeshData sphere = MakeOutlineHull(MakeSphere(1.0f));
  // Where neighbouring faces nearly share a direction the offset stays about one unit long, unlike
  // the square root of 3 at a box corner.
  for (const MeshVertex& v : sphere.vertices) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace sky::test
