// What ragdolls cost: 30 rigged people walking (the rig posing every frame, a kinematic
// capsule body each) with and without their ragdolls built (eleven kinematic bone bodies
// each that follow the bones), and the same 30 fallen as ragdolls, each run through the
// scene's frame at 60 frames a second. The walking runs alternate, best of three rounds.
// Prints one line per figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "content/models/character_ragdoll.h"
#include "content/models/character_rig.h"
#include "engine/anim/animator.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using namespace sky;

constexpr int kPeople = 30;
constexpr int kFrames = 300;
constexpr double kFrame = 1.0 / 60.0;

struct Crowd {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::unique_ptr<PhysicsSystem> physics = std::make_unique<PhysicsSystem>();
  std::vector<GameObject*> people, hips;

  explicit Crowd(bool ragdolls) {
    Time::Reset();
    scene->AddSystem(physics.get());
    GameObject& ground = scene->CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
    for (int i = 0; i < kPeople; ++i) {
      GameObject& root = scene->CreateObject("person");
      root.transform().setPosition({static_cast<float>(i % 6) * 3.0f, 0, static_cast<float>(i / 6) * 3.0f});
      HumanoidRig& rig = content::BuildRiggedCharacter(root, i);
      auto& body = root.AddComponent<Rigidbody>();
      body.setIsKinematic(true);
      auto& capsule = root.AddComponent<CapsuleCollider>();
      capsule.setRadius(0.3f);
      capsule.setHeight(1.8f);
      capsule.setCenter({0, 0.9f, 0});
      root.GetComponent<Animator>()->SetFloat("Forward", 1);
      if (ragdolls) hips.push_back(&content::BuildCharacterRagdoll(root, rig, 70));
      people.push_back(&root);
    }
  }
  ~Crowd() {
    scene->Clear();
    scene->RemoveSystem(physics.get());
  }
  // Seconds of wall time for `frames` frames, the people walking on.
  double Run(int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      for (GameObject* p : people) p->transform().setPosition(p->transform().position() + Vec3{0, 0, 0.02f});
      scene->Frame(kFrame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

}  // namespace

int main() {
  double bestPlain = 1e9, bestRagdoll = 1e9, bestFallen = 1e9;
  for (int round = 0; round < 3; ++round) {
    {
      Crowd plain(false);
      bestPlain = std::min(bestPlain, plain.Run(kFrames));
    }
    {
      Crowd animated(true);
      bestRagdoll = std::min(bestRagdoll, animated.Run(kFrames));
    }
    {
      Crowd fallen(true);
      fallen.Run(10);
      for (GameObject* h : fallen.hips) SetRagdollActive(*h, true);
      fallen.people.clear();  // the corpses lie where they fell
      bestFallen = std::min(bestFallen, fallen.Run(kFrames));
    }
  }
  const double ms = 1000.0 / kFrames;
  // The walking crowd alone costs little, so the goal is the time the ragdolls add.
  std::printf("ragdoll_30_walking_added: %.3f ms a frame (goal 0.50 ms)\n", (bestRagdoll - bestPlain) * ms);
  std::printf("ragdoll_30_walking_ratio: %.2f x\n", bestRagdoll / bestPlain);
  std::printf("ragdoll_30_walking_frame: %.3f ms with ragdolls, %.3f ms without\n", bestRagdoll * ms, bestPlain * ms);
  std::printf("ragdoll_30_fallen_frame: %.3f ms\n", bestFallen * ms);
  return 0;
}
