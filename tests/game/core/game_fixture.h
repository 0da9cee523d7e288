// What the game-core tests share: an empty preference store, a fresh game-state record
// and clock, a scene of their own, and the error lines the code logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"

namespace sky::game::test {

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    PreferenceStore::Instance().DeleteAll();
    GlobalConstant::ResetToInitialValues();
    Time::Reset();
    previousSink_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    scene = std::make_unique<Scene>();
  }
  ~GameTest() override {
    scene.reset();
    log::SetSink(previousSink_);
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  // Runs frames of `seconds` real time each (1/60 s by default).
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) scene->Frame(seconds);
  }

  std::vector<std::string> errors;  // error log lines, in order
  std::unique_ptr<Scene> scene;

 private:
  log::Sink previousSink_;
};

}  // namespace sky::game::test
