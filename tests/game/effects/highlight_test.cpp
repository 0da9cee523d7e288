// The looks that need the renderer: the constant outline, the pulsing material, and the
// drag-to-turn showroom model.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/touches.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/effects/highlight.h"
#include "game/effects/rotae_object.h"

namespace sky::game {
namespace {

class LooksTest : public ::testing::Test {
 protected:
  LooksTest() : renderer(CreateNullRenderer(1280, 720)), render(renderer.get()) {
    Time::Reset();
    Input::Reset();
    Touches::Reset();
    scene.AddSystem(&input);
    scene.AddSystem(&render);
    box = renderer->meshes().Add(MakeBox(), "box");
    Material m;
    m.shader = ShaderPath::LerpColours;
    paint = renderer->materials().Add(m);
    GameObject& cam = scene.CreateObject("camera");
    cam.setTag(kMainCameraTag);
    cam.transform().setPosition({0, 0, -5});
    cam.AddComponent<Camera>();
  }
  ~LooksTest() override {
    scene.Clear();
    scene.RemoveSystem(&render);
    scene.RemoveSystem(&input);
    Input::Reset();
    Touches::Reset();
  }
  GameObject& Box(Vec3 at) {
    GameObject& obj = scene.CreateObject("box");
    obj.transform().setPosition(at);
    obj.AddComponent<MeshRenderer>(box, paint);
    return obj;
  }
  void Frame() { scene.Frame(1.0 / 60); }
  // A frame in which the fingers' events so far have landed (the window source latches them).
  void FingerFrame() {
    Touches::BeginFrame();
    Frame();
  }

  std::unique_ptr<Renderer> renderer;
  RenderSystem render;
  InputSystem input;
  Scene scene;
  MeshHandle box;
  MaterialHandle paint;
};

TEST_F(LooksTest, ConstantHighlightingOutlinesInItsColourFromStart) {
  GameObject& obj = Box({0, 0, 0});
  auto& highlight = obj.AddComponent<ConstantHighlighting>();
  EXPECT_EQ(highlight.color, (Colour{0, 1, 1, 1}));
  EXPECT_FALSE(highlight.isOn());
  Frame();
  EXPECT_TRUE(highlight.isOn());
  EXPECT_EQ(highlight.colour(), (Colour{0, 1, 1, 1}));
}

TEST_F(LooksTest, PulsingMaterialFollowsTheSineOfTime) {
  scene.CreateObject("pulse").AddComponent<newtest1>().mat = paint;
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_NEAR(renderer->materials().Get(paint)->GetFloat(kLerpValue), std::sin(1.5f), 1e-4);
}

TEST_F(LooksTest, DraggingTheModelTurnsItPressingBesideItDoesNot) {
  GameObject& model = Box({0, 0, 0});
  auto& turner = model.AddComponent<RotaeObject>();
  EXPECT_FLOAT_EQ(turner.rotationSpeed, 0.2f);
  Frame();
  Frame();  // the camera has drawn a frame

  // Press beside the model, then drag: nothing turns.
  Input::SetMousePosition({40, 40});
  Input::SetMouseButton(0, true);
  Frame();
  Input::AddMouseDelta({100, 0});
  Frame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 0, 1e-3);
  Input::SetMouseButton(0, false);
  Frame();

  // Press on it (mid-screen) and drag 100 pixels right: "Mouse X" 10 x 0.2 = 2 degrees
  // about the down axis, so the yaw goes the other way round.
  Input::SetMousePosition({640, 360});
  Input::SetMouseButton(0, true);
  Frame();
  Input::AddMouseDelta({100, 0});
  Frame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 358, 1e-2);
  Input::SetMouseButton(0, false);
  Frame();
  Input::AddMouseDelta({100, 0});
  Frame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 358, 1e-2);
}

TEST_F(LooksTest, AFingerDraggingTheModelTurnsItOneStartingBesideItDoesNot) {
  GameObject& model = Box({0, 0, 0});
  model.AddComponent<RotaeObject>();
  Frame();
  Frame();  // the camera has drawn a frame

  // A finger that lands beside the model and slides across it turns nothing.
  Touches::FingerDown(1, {40, 40});
  FingerFrame();
  Touches::FingerMove(1, {640, 360});
  FingerFrame();
  Touches::FingerMove(1, {740, 360});
  FingerFrame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 0, 1e-3);

  // One that lands on it and moves 100 pixels right turns it as the mouse would: 2 degrees.
  Touches::FingerDown(0, {640, 360});
  FingerFrame();
  Touches::FingerMove(0, {740, 360});
  FingerFrame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 358, 1e-2);
  FingerFrame();  // resting: no motion, no turn
  EXPECT_NEAR(model.transform().eulerAngles().y, 358, 1e-2);

  // Lifted, the model stays put however the other finger moves.
  Touches::FingerUp(0, {740, 360});
  FingerFrame();
  Touches::FingerMove(1, {900, 360});
  FingerFrame();
  EXPECT_NEAR(model.transform().eulerAngles().y, 358, 1e-2);
}

}  // namespace
}  // namespace sky::game
