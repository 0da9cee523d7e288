// The person's hit volume, a trigger round the body: the player's fists and feet land in
// it, and a vehicle passing through it is how a car meets the person. People and vehicles
// do not collide (the city keeps them on layers that never meet), so the car is felt here:
// fast enough, it knocks the person down; slower, the person is pushed aside out of its
// way. Hands both to the AICharacterControl on the person's root. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class PersonHitVolume : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
};

}  // namespace sky::game
