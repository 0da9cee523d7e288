// A tiny scene with the input stage and the UI system, driven one frame at a time, and
// pointer helpers that go through the real paths (Input's mouse, the touch list).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/text_entry.h"
#include "engine/input/touches.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_factory.h"

namespace sky::test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Touches::Reset();
    TextEntry::Reset();
    UiScreen::SetSize(1280, 720);
    scene_ = std::make_unique<Scene>();
    scene_->AddSystem(&input_);
    scene_->AddSystem(&ui_);
    ui_.ConnectClicks(input_);
  }
  void TearDown() override {
    scene_.reset();
    UiScreen::SetSize(1280, 720);
  }

  Scene& scene() { return *scene_; }
  void Frame() { scene_->Frame(1.0 / 60.0); }

  // Mouse positions are y up from the bottom left, as the window reports them.
  void MouseDown(Vec2 at) {
    Input::SetMousePosition(at);
    Input::SetMouseButton(0, true);
    Frame();
  }
  void MouseMove(Vec2 to) {
    Input::SetMousePosition(to);
    Frame();
  }
  void MouseUp(Vec2 at) {
    Input::SetMousePosition(at);
    Input::SetMouseButton(0, false);
    Frame();
  }
  void MouseClick(Vec2 at) {
    MouseDown(at);
    MouseUp(at);
  }
  // The centre of a widget as a pointer position (y up).
  static Vec2 PointerAt(const RectTransform& rt) {
    const Rect r = rt.screenRect();
    return {r.center().x, static_cast<float>(UiScreen::height()) - r.center().y};
  }

  // A button at a place on a 1280 x 720 canvas (centre, y up from the bottom left), with
  // its clicks logged by name.
  Button& AddButton(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size = {200, 80}) {
    Button& b = ui::CreateButton(parent, name, name, [this](const std::string& n) { clicks_.push_back(n); });
    ui::RectOf(b.gameObject()).Anchor({0, 0}, centre, size);
    ui::RectOf(b.gameObject()).pivot = {0.5f, 0.5f};
    return b;
  }

  std::unique_ptr<Scene> scene_;
  InputSystem input_;
  UiSystem ui_;
  std::vector<std::string> clicks_;
};

}  // namespace sky::test
