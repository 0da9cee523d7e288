// Thirty traffic cars within the mixer's voices: only the nearest few engines sound and
// the choice follows the listener, the player's own car always keeps its engine, a parked
// car holds none, and after every car has honked the voices come back once the horns end.
#include "game/world/traffic_engine_sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "content/data/game_tables.h"
#include "content/scenes/car_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::game::test {
namespace {

class TrafficEngineSoundsTest : public ::testing::Test {
 protected:
  TrafficEngineSoundsTest() {
    Time::Reset();
    scene = std::make_unique<Scene>();
    audio = std::make_unique<AudioSystem>(AudioDevice::CreateSilent());
    scene->AddSystem(audio.get());
    ear = &scene->CreateObject("Listener");
    ear->AddComponent<AudioListener>();
    voices = &scene->CreateObject("AIControl").AddComponent<TrafficEngineSounds>();
  }
  ~TrafficEngineSoundsTest() override {
    scene->RemoveSystem(audio.get());
    scene.reset();
    audio.reset();
    Time::Reset();
  }
  VehicleControl& Car(VehicleStatus status, Vec3 at) {
    const CarSpec& spec = *FindCar(cars, "Taxi");
    GameObject& root = content::BuildCar(*scene, spec, "Car", at, 0, status);
    return *root.GetComponent<VehicleControl>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(Time::kPhysicsStep);
  }
  // The cars (by index in `traffic`) whose engines sound.
  std::set<size_t> Sounding() const {
    std::set<size_t> on;
    for (size_t i = 0; i < traffic.size(); ++i)
      if (traffic[i]->carSounds.IdleEngine->isPlaying()) on.insert(i);
    return on;
  }

  CarTable cars = content::LoadCarTable();
  std::unique_ptr<Scene> scene;
  std::unique_ptr<AudioSystem> audio;
  GameObject* ear = nullptr;
  TrafficEngineSounds* voices = nullptr;
  std::vector<VehicleControl*> traffic;
};

TEST_F(TrafficEngineSoundsTest, OnlyTheNearestEnginesSoundAndEveryOtherVoiceComesBack) {
  // Thirty AI cars 2 m apart in a row from the listener, the player's car 200 m off and a
  // parked car right by the listener.
  for (int i = 0; i < 30; ++i) traffic.push_back(&Car(VehicleStatus::AI, {3.0f + 2.0f * static_cast<float>(i), 0, 10}));
  VehicleControl& mine = Car(VehicleStatus::Player, {0, 0, 200});
  VehicleControl& parked = Car(VehicleStatus::EmptyOff, {0, 0, -6});
  Frames(20);
  EXPECT_EQ(Sounding(), (std::set<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(voices->sounding, 4);
  EXPECT_TRUE(mine.carSounds.IdleEngine->isPlaying()) << "the player's car is always heard";
  EXPECT_FALSE(parked.carSounds.IdleEngine->hasVoice());
  for (size_t i = 4; i < traffic.size(); ++i) EXPECT_FALSE(traffic[i]->carSounds.IdleEngine->hasVoice()) << i;

  // The listener walks to the far end of the row.
  ear->transform().setPosition({3.0f + 2.0f * 29, 0, 12});
  Frames(20);
  EXPECT_EQ(Sounding(), (std::set<size_t>{26, 27, 28, 29}));
  EXPECT_FALSE(traffic[0]->carSounds.IdleEngine->hasVoice()) << "given back";

  // Every car honks at once; once the horns end only the engines keep voices.
  for (VehicleControl* car : traffic) car->carSounds.horn->Play();
  EXPECT_GE(audio->device().voiceCount(), 30);
  Frames(50 * 5);
  EXPECT_LE(audio->device().voiceCount(), 2 * voices->engineVoices + 1)
      << "the nearest cars' engines and horns and the player's engine";
  EXPECT_EQ(Sounding(), (std::set<size_t>{26, 27, 28, 29}));
}

}  // namespace
}  // namespace sky::game::test
