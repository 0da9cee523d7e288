// What the physics tests share: a fresh clock, Scene and PhysicsSystem per test, helpers
// that make bodies and shapes, and a component that writes every trigger and contact
// event it receives into one journal as "<receiver> <event> <other shape's object>".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::test {

// Every EventLog made through PhysicsTest::Log appends here, so the order of lines across
// receivers is the order in which their callbacks ran. Tests clear `lines` to start a new phase.
struct EventJournal {
  std::vector<std::string> lines;
  // Lines that contain `part`, in order.
  std::vector<std::string> With(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  // Compares whole lines, unlike With: Count("contact-enter") gives 0, where With("contact-enter")
  // finds every such line.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

// Logs "<label> trigger-enter <other>" ... "<label> contact-exit <other>"; keeps the last
// contact it was given.
class EventLog : public Component {
 public:
  // Only a reference to the journal is kept, so the journal must outlive the component. The
  // fixture destroys its scene before its members go, which ensures that.
  EventLog(EventJournal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& other) override { Log("trigger-enter", other.gameObject().name()); }
  void OnTriggerStay(Collider& other) override { Log("trigger-stay", other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Log("trigger-exit", other.gameObject().name()); }
  void OnContactEnter(const Collision& c) override {
    Log("contact-enter", c.gameObject->name());
    // Copied so that a test can read the contact after the step; each new enter overwrites it,
    // while `enters` keeps the total.
    lastEnter = c;
    ++enters;
  }
  void OnContactStay(const Collision& c) override {
    Log("contact-stay", c.gameObject->name());
    lastStay = c;
  }
  void OnContactExit(const Collision& c) override {
    Log("contact-exit", c.gameObject->name());
    lastExit = c;
  }

  Collision lastEnter, lastStay, lastExit;
  int enters = 0;

 private:
  void Log(const char* what, const std::string& other) { journal_.lines.push_back(label_ + " " + what + " " + other); }
  EventJournal& journal_;
  std::string label_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // The sink captures `this`, so the destructor has to put the previous one back. Messages below
    // Warning are dropped.
    previousSink_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    // The layer collision settings are static and outlast a test, so they are reset at both ends.
    Physics::ResetLayerCollisions();
    scene->AddSystem(physics.get());
  }
  ~PhysicsTest() override {
    // The system is detached while both objects exist, then the scene goes first, so components
    // are torn down before the system is. The sink is restored after that, and warnings logged
    // during teardown still reach `warnings`.
    scene->RemoveSystem(physics.get());
    scene.reset();
    physics.reset();
    log::SetSink(previousSink_);
    Physics::ResetLayerCollisions();
    Time::Reset();
  }

  // One frame of exactly one physics step.
  void Step(int count = 1) {
    // A step is 0.02 s, so Step(50) simulates one second.
    for (int i = 0; i < count; ++i) scene->Frame(Time::kPhysicsStep);
  }

  GameObject& Make(const std::string& name, Vec3 position = {}, Transform* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    // `position` is local under a parent and in world space without one.
    if (parent)
      o.transform().setLocalPosition(position);
    else
      o.transform().setPosition(position);
    return o;
  }
  BoxCollider& AddBox(GameObject& o, Vec3 size = {1, 1, 1}, bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return box;
  }
  SphereCollider& AddSphere(GameObject& o, float radius = 0.5f, bool trigger = false) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.setRadius(radius);
    sphere.setIsTrigger(trigger);
    return sphere;
  }
  // A static box (no body).
  GameObject& Ground(Vec3 size = {20, 1, 20}, Vec3 position = {0, -0.5f, 0}, const std::string& name = "ground") {
    // With the defaults the top face lies at y = -0.5 + 1 / 2 = 0, so a ball of radius 0.5 rests
    // with its centre at y = 0.5.
    GameObject& g = Make(name, position);
    AddBox(g, size);
    return g;
  }
  // A dynamic ball of radius 0.5.
  Rigidbody& Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
    GameObject& b = Make(name, position);
    AddSphere(b, radius);
    return b.AddComponent<Rigidbody>();
  }
  EventLog& Log(GameObject& o, const std::string& label = "") {
    // The label is fixed here; renaming the object later does not change it.
    return o.AddComponent<EventLog>(journal, label.empty() ? o.name() : label);
  }

  // Members are built in order of declaration, so standing first resets the clock before the scene
  // and the physics system are made.
  struct ClockReset {
    ClockReset() { Time::Reset(); }
  } clockReset_;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::unique_ptr<PhysicsSystem> physics = std::make_unique<PhysicsSystem>();
  EventJournal journal;
  std::vector<std::string> warnings;

 private:
  log::Sink previousSink_;
};

}  // namespace sky::test
