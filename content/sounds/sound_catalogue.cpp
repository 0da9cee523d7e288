/*
 * Holds the table that ties a sound's name to its recipe function and to the shape of the result.
 * SoundBank walks it to create its clips before any recipe runs, and the cache hashes name, rate,
 * count and loop into its keys, so an edit here reaches both. Row order is the order
 * SoundBank::names() reports.
 */
#include "content/sounds/sound_catalogue.h"

namespace sky::content::sounds {

std::span<const SoundRecipe> SoundCatalogue() {
  // Counts are seconds times rate: ButtonClick renders 0.06 s, and 0.06 x 44100 = 2646.
  // music_radio_2 lasts 4 x 4 x 60 / 88 = 10.909 s, or 240545.45 samples at 22050 Hz, listed as
  // 240545. If a recipe makes another count, SaveCachedSamples refuses it and the clip is built
  // again each run.
  static const SoundRecipe kCatalogue[] = {
      {"button_click", ButtonClick, kEffectRate, 2646},
      {"selection_click", SelectionClick, kEffectRate, 6174},
      {"punch_1", Punch1, kEffectRate, 13230},
      {"punch_2", Punch2, kEffectRate, 14112},
      {"kick", Kick, kEffectRate, 19845},
      {"hit", Hit, kEffectRate, 22050},
      {"woman_cry", WomanCry, kEffectRate, 44100},
      {"crowd_scream", CrowdScream, kEffectRate, 114660},
      {"gun_pistol", GunPistol, kEffectRate, 26460},
      {"gun_rifle", GunRifle, kEffectRate, 33075},
      {"rocket_launch", RocketLaunch, kEffectRate, 79380},
      {"reload", Reload, kEffectRate, 30870},
      {"explosion", Explosion, kEffectRate, 123480},
      {"footstep_ground", FootstepGround, kEffectRate, 8820},
      {"footstep_water", FootstepWater, kEffectRate, 19845},
      {"swim_stroke", SwimStroke, kEffectRate, 39690},
      {"engine_car_loop", EngineCarLoop, kLoopRate, 22050, true},
      {"engine_bike_loop", EngineBikeLoop, kLoopRate, 22050, true},
      {"engine_heli_loop", EngineHeliLoop, kLoopRate, 22050, true},
      {"engine_boat_loop", EngineBoatLoop, kLoopRate, 22050, true},
      {"horn", Horn, kEffectRate, 29988},
      {"skid", Skid, kEffectRate, 52920, true},
      {"boost", Boost, kEffectRate, 57330},
      {"door_open", DoorOpen, kEffectRate, 26460},
      {"door_close", DoorClose, kEffectRate, 22050},
      {"breathing_loop", BreathingLoop, kLoopRate, 52920, true},
      {"hands_up", HandsUp, kEffectRate, 41895},
      {"coin", Coin, kEffectRate, 19845},
      {"pickup", Pickup, kEffectRate, 22050},
      {"mission_complete", MissionComplete, kEffectRate, 105840},
      {"mission_fail", MissionFail, kEffectRate, 101430},
      // Music: bars x 4 beats x 60 / tempo.
      {"music_menu", MusicMenu, kMusicRate, 211680, true, 4 * 4 * 60.0f / 100.0f},
      {"music_gameplay", MusicGameplay, kMusicRate, 264600, true, 6 * 4 * 60.0f / 120.0f},
      {"music_club_dance", MusicClubDance, kMusicRate, 338688, true, 8 * 4 * 60.0f / 125.0f},
      {"music_game_over", MusicGameOver, kMusicRate, 220500, true, 3 * 4 * 60.0f / 72.0f},
      {"music_radio_1", MusicRadio1, kMusicRate, 226800, true, 6 * 4 * 60.0f / 140.0f},
      {"music_radio_2", MusicRadio2, kMusicRate, 240545, true, 4 * 4 * 60.0f / 88.0f},
      {"music_radio_3", MusicRadio3, kMusicRate, 282240, true, 8 * 4 * 60.0f / 150.0f},
      {"music_bike", MusicBike, kMusicRate, 246140, true, 8 * 4 * 60.0f / 172.0f},
  };
  // The span views a static array, so references to its rows stay valid after this returns;
  // SoundBank's closures rely on that.
  return kCatalogue;
}

}  // namespace sky::content::sounds
