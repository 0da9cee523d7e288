// The recipe of every sound the game plays, grouped by the file that makes them. Each
// returns freshly synthesised samples at the rate it chose; sound_catalogue.cpp names
// them. Pure functions, any thread.
#pragma once

#include "content/sounds/sound_helpers.h"

namespace sky::content::sounds {

struct SoundData {
  Samples samples;
  int sampleRate = kEffectRate;
  bool loop = false;  // made to loop without a seam
};

// ui_sounds.cpp
SoundData ButtonClick();
SoundData SelectionClick();
SoundData Coin();
SoundData Pickup();
SoundData MissionComplete();
SoundData MissionFail();
// fight_sounds.cpp
SoundData Punch1();
SoundData Punch2();
SoundData Kick();
SoundData Hit();
// voice_sounds.cpp
SoundData WomanCry();
SoundData CrowdScream();
SoundData HandsUp();
SoundData BreathingLoop();
// weapon_sounds.cpp
SoundData GunPistol();
SoundData GunRifle();
SoundData RocketLaunch();
SoundData Reload();
SoundData Explosion();
// movement_sounds.cpp
SoundData FootstepGround();
SoundData FootstepWater();
SoundData SwimStroke();
// engine_sounds.cpp
SoundData EngineCarLoop();
SoundData EngineBikeLoop();
SoundData EngineHeliLoop();
SoundData EngineBoatLoop();
// vehicle_sounds.cpp
SoundData Horn();
SoundData Skid();
SoundData Boost();
SoundData DoorOpen();
SoundData DoorClose();
// music_tracks.cpp
SoundData MusicMenu();
SoundData MusicGameplay();
SoundData MusicClubDance();
SoundData MusicGameOver();
SoundData MusicRadio1();
SoundData MusicRadio2();
SoundData MusicRadio3();
SoundData MusicBike();

}  // namespace sky::content::sounds
