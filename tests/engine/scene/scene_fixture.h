// What the scene tests share: a fresh clock and Scene per test, a journal that hooks
// write to, a component that logs every hook it gets, and a system that logs its stages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::test {

// An ordered record of what happened, one entry per hook call: "A.update".
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  // Entries that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  void Clear() { lines.clear(); }
};

// Logs every lifecycle and per-frame hook as "<label>.<hook>".
class Logger : public Component {
 public:
  Logger(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void Start() override { Log("start"); }
  void FixedUpdate() override { Log("fixed"); }
  void Update() override { Log("update"); }
  void LateUpdate() override { Log("late"); }
  void OnGUI() override { Log("gui"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void Log(const std::string& what) { journal_.Add(label_ + "." + what); }
  const std::string& label() const { return label_; }

 protected:
  Journal& journal_;
  std::string label_;
};

// Logs the stages a scene system is called for as "system.<stage>".
class LogSystem : public SceneSystem {
 public:
  explicit LogSystem(Journal& journal) : journal_(journal) {}
  void OnInput() override { journal_.Add("system.input"); }
  void OnPhysicsStep(float step) override {
    journal_.Add("system.physics");
    lastStep = step;
  }
  void OnAnimate(float) override { journal_.Add("system.animate"); }
  void OnEffects(float) override { journal_.Add("system.effects"); }
  void OnRender() override { journal_.Add("system.render"); }
  void OnOverlay() override { journal_.Add("system.overlay"); }
  void OnSceneUnloading() override { journal_.Add("system.unloading"); }
  float lastStep = 0;

 private:
  Journal& journal_;
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    previousSink_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  ~SceneTest() override {
    scene.reset();
    log::SetSink(previousSink_);
    Time::Reset();
  }

  void Frame(double seconds = 1.0 / 60.0) { scene->Frame(seconds); }
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) scene->Frame(seconds);
  }
  GameObject& Make(const std::string& name, Transform* parent = nullptr) { return scene->CreateObject(name, parent); }
  Logger& MakeLogged(const std::string& name, Transform* parent = nullptr) {
    return Make(name, parent).AddComponent<Logger>(journal, name);
  }

  Journal journal;
  LogSystem system{journal};          // added by the tests that watch the stages
  std::vector<std::string> warnings;  // warning and error log lines

 private:
  struct ClockReset {
    ClockReset() { Time::Reset(); }
  } clockReset_;
  log::Sink previousSink_;

 protected:
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

}  // namespace sky::test
