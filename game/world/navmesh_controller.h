// A simple street brawler on the navigation mesh: it walks to a random point within 10 m
// of where it was placed and, once there, to a new one within 20 m; a player's fist or
// foot striking it during an attack sends it at the player with its fighting animation.
// The player is the gameplay controller's, looked up at the strike. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class Animator;
class NavMeshAgent;
}  // namespace sky

namespace sky::game {

class NavmeshController : public Component {
 public:
  Ref<GameObject> player;  // the player, found at the first strike
  bool isAttack = false;   // a strike has hit it

  Vec3 RandomNavmeshLocation(float radius);
  void AttackAnimControl(bool attack);

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Ref<Animator> animator_;
  Ref<NavMeshAgent> agent_;
};

}  // namespace sky::game
