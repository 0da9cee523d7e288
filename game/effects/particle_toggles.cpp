/*
 * Shows and hides pairs of particle objects, with a delay on showing and none on hiding. Delayed
 * shows go through Invoke by name, so each constructor first registers its method under the same
 * string.
 */
#include "game/effects/particle_toggles.h"

#include "game/core/game_control.h"

namespace sky::game {

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

WingsMenuParticleController::WingsMenuParticleController() { RegisterMethod("ShowParticles", [this] { ShowParticles(); }); }

void WingsMenuParticleController::OnEnable() { Invoke("ShowParticles", 1.0f); }

void WingsMenuParticleController::OnDisable() {
  // A show still pending from a short-lived enable must not bring them back.
  CancelInvoke("ShowParticles");
  Show(particle1, false);
  Show(particle2, false);
}

void WingsMenuParticleController::ShowParticles() {
  Show(particle1, true);
  Show(particle2, true);
}

ParticilController::ParticilController() { RegisterMethod("ShowFlames", [this] { ShowFlames(); }); }

void ParticilController::Update() {
  const bool flying = GameControl::FlyinControlOn;
  if (!flying && isActive) {
    isActive = false;
    Show(fireparticleLeft, false);
    Show(fireparticlRight, false);
  } else if (flying && !isActive) {
    // Set when the show is queued, not when the flames appear; otherwise every frame of the
    // two-second wait would queue another.
    isActive = true;
    Invoke("ShowFlames", 2.0f);
  }
}

void ParticilController::ShowFlames() {
  // Leaving flying control does not cancel the queued call, so the mode is checked again here;
  // without this the flames would light in car control.
  if (!GameControl::FlyinControlOn) return;
  Show(fireparticleLeft, true);
  Show(fireparticlRight, true);
}

}  // namespace sky::game
