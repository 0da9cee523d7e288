// Particle decorations switched with their holder: the menu's wing particles, and the
// flying car's jet flames that light only in flying control. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

// Shows both particle objects a second after each enable; hides them at once on disable.
class WingsMenuParticleController : public Component {
 public:
  Ref<GameObject> particle1;
  Ref<GameObject> particle2;

  WingsMenuParticleController();
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowParticles();
};

// The flying car's jet flames: off in car control; two seconds after switching to flying
// control they light, if the car is still flying then.
class ParticilController : public Component {
 public:
  Ref<GameObject> fireparticleLeft;
  Ref<GameObject> fireparticlRight;
  bool isActive = false;

  ParticilController();
  void Update() override;

 private:
  void ShowFlames();
};

}  // namespace sky::game
