// What the player and camera tests share: a fresh game-state record, clock, input and
// saved data, a scene with the input stage, a seeded random source, a main camera and
// helpers to press keys for a while. Warnings and errors logged are kept in order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/random.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"

namespace sky::game::test {

class PlayerTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  PlayerTest() {
    PreferenceStore::Instance().DeleteAll();
    GlobalConstant::ResetToInitialValues();
    Time::Reset();
    Input::Reset();
    Random::Seed(7);
    previousSink_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) logged.emplace_back(text);
    });
    scene = std::make_unique<Scene>();
    scene->AddSystem(&input);
  }
  ~PlayerTest() override {
    scene.reset();
    log::SetSink(previousSink_);
    Input::Reset();
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  // Throws the scene away and starts an empty one (table-driven cases).
  void FreshScene() {
    scene.reset();
    Input::Reset();
    scene = std::make_unique<Scene>();
    scene->AddSystem(&input);
  }

  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) scene->Frame(seconds);
  }
  // Runs frames until `seconds` of game time have passed since the call.
  void RunFor(double seconds) {
    const double end = Time::time() + seconds - 1e-9;
    while (Time::time() < end) scene->Frame(kFrame);
  }

  // The control hub with a scheme (its absence means the keyboard scheme).
  GameControl& MakeHub(ControlMode mode) {
    GameControl& hub = scene->CreateObject("GameControl").AddComponent<GameControl>();
    hub.controlMode = mode;
    return hub;
  }
  // A main camera at a placement.
  Camera& MakeMainCamera(Vec3 position, Vec3 euler) {
    GameObject& object = scene->CreateObject("MainCamera");
    object.setTag(kMainCameraTag);
    object.transform().setPosition(position);
    object.transform().setEulerAngles(euler);
    return object.AddComponent<Camera>();
  }

  bool LoggedContaining(const std::string& part) const {
    for (const std::string& line : logged)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<Scene> scene;
  InputSystem input;
  std::vector<std::string> logged;  // warning and error lines, in order

 private:
  log::Sink previousSink_;
};

}  // namespace sky::game::test
