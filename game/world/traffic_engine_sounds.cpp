/*
 * Shares out engine voices by distance. `Update` counts down to the next `Choose`, which sorts the
 * cars into candidates and silent ones, starts the nearest candidates up to `engineVoices`, and
 * moves the rest to the silent list, whose voices are released last.
 */
#include "game/world/traffic_engine_sounds.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

namespace {

// Where the sound is heard from: the listener, else the player.
bool Ear(Vec3& at) {
  if (const AudioListener* listener = AudioListener::current()) {
    at = listener->transform().position();
    return true;
  }
  if (AIContoller::manager && AIContoller::manager->player) {
    at = AIContoller::manager->player->transform().position();
    return true;
  }
  return false;
}

}  // namespace

void TrafficEngineSounds::Update() {
  timer_ -= Time::deltaTime();
  if (timer_ > 0) return;
  // The timer starts at 0, so the first frame chooses at once.
  timer_ = interval;
  Choose();
}

void TrafficEngineSounds::Choose() {
  Vec3 ear;
  // With neither listener nor player there is no distance to rank by; voices and `sounding` stay
  // as they were.
  if (!Ear(ear)) return;
  struct Heard {
    VehicleControl* car;
    float distance;
  };
  std::vector<Heard> candidates;
  std::vector<VehicleControl*> silent;
  for (VehicleControl* car : scene().FindObjectsOfType<VehicleControl>()) {
    AudioSource* engine = car->carSounds.IdleEngine.get();
    const VehicleStatus driver = car->vehicleStatus();
    if (driver == VehicleStatus::Player) {
      if (engine && !engine->isPlaying()) engine->Play();
      // The player's car joins neither list, so it takes none of the `engineVoices` and is not
      // released below.
      continue;
    }
    const float d = Distance(car->transform().position(), ear);
    // Candidates have an engine source, so the loop over them needs no null check; `silent` may
    // hold cars without one.
    if (engine && driver != VehicleStatus::EmptyOff && d <= hearing) {
      candidates.push_back({car, d});
    } else {
      silent.push_back(car);
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Heard& a, const Heard& b) { return a.distance < b.distance; });
  sounding = 0;
  for (const Heard& h : candidates) {
    // With 4 voices and cars at 5, 12, 20, 31 and 40 m, the one at 40 m goes silent.
    if (sounding < engineVoices) {
      AudioSource* engine = h.car->carSounds.IdleEngine.get();
      if (!engine->isPlaying()) engine->Play();
      ++sounding;
    } else {
      silent.push_back(h.car);
    }
  }
  for (VehicleControl* car : silent) {
    // The engine loop is released even while playing, unlike the car's other sources.
    if (AudioSource* engine = car->carSounds.IdleEngine.get()) engine->Release();
    // A horn or a crash still sounding keeps its voice until it ends.
    for (AudioSource* source : car->gameObject().GetComponentsInChildren<AudioSource>(true)) {
      if (source->hasVoice() && !source->isPlaying()) source->Release();
    }
  }
}

}  // namespace sky::game
