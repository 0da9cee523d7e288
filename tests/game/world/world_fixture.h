// What the traffic tests share: a scene with an AI manager and a player object, and
// waypoint and junction objects made the way the city builder makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/world/ai_contoller.h"
#include "game/world/node.h"
#include "game/world/ways_control.h"

namespace sky::game::test {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    GlobalConstant::ResetToInitialValues();
    Time::Reset();
    Random::Seed(7);
    scene = std::make_unique<Scene>();
    manager = &scene->CreateObject("AIControl").AddComponent<AIContoller>();
    player = &scene->CreateObject("Player");
    manager->player = player;
  }
  ~WorldTest() override {
    scene.reset();
    Time::Reset();
  }

  // A street waypoint; its links lead to a far "Street" object until a test links it.
  Node& Waypoint(const std::string& name, Vec3 at, float width = 4) {
    if (!street) street = &scene->CreateObject("Street");
    GameObject& o = scene->CreateObject(name);
    o.transform().setPosition(at);
    Node& n = o.AddComponent<Node>();
    n.widthDistance = width;
    n.parentPath = "Test Street";
    n.previousNode = street;
    n.nextNode = street;
    return n;
  }
  static void Link(Node& a, Node& b) {
    a.nextNode = &b.gameObject();
    b.previousNode = &a.gameObject();
  }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) scene->Frame(seconds);
  }

  std::unique_ptr<Scene> scene;
  AIContoller* manager = nullptr;
  GameObject* player = nullptr;
  GameObject* street = nullptr;
};

}  // namespace sky::game::test
