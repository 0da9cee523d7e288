#include "content/sounds/sound_catalogue.h"

namespace sky::content::sounds {

std::span<const SoundRecipe> SoundCatalogue() {
  static const SoundRecipe kCatalogue[] = {
      {"button_click", ButtonClick},
      {"selection_click", SelectionClick},
      {"punch_1", Punch1},
      {"punch_2", Punch2},
      {"kick", Kick},
      {"hit", Hit},
      {"woman_cry", WomanCry},
      {"crowd_scream", CrowdScream},
      {"gun_pistol", GunPistol},
      {"gun_rifle", GunRifle},
      {"rocket_launch", RocketLaunch},
      {"reload", Reload},
      {"explosion", Explosion},
      {"footstep_ground", FootstepGround},
      {"footstep_water", FootstepWater},
      {"swim_stroke", SwimStroke},
      {"engine_car_loop", EngineCarLoop},
      {"engine_bike_loop", EngineBikeLoop},
      {"engine_heli_loop", EngineHeliLoop},
      {"engine_boat_loop", EngineBoatLoop},
      {"horn", Horn},
      {"skid", Skid},
      {"boost", Boost},
      {"door_open", DoorOpen},
      {"door_close", DoorClose},
      {"breathing_loop", BreathingLoop},
      {"hands_up", HandsUp},
      {"coin", Coin},
      {"pickup", Pickup},
      {"mission_complete", MissionComplete},
      {"mission_fail", MissionFail},
      // Music: bars x 4 beats x 60 / tempo.
      {"music_menu", MusicMenu, 4 * 4 * 60.0f / 100.0f},
      {"music_gameplay", MusicGameplay, 6 * 4 * 60.0f / 120.0f},
      {"music_club_dance", MusicClubDance, 8 * 4 * 60.0f / 125.0f},
      {"music_game_over", MusicGameOver, 3 * 4 * 60.0f / 72.0f},
      {"music_radio_1", MusicRadio1, 6 * 4 * 60.0f / 140.0f},
      {"music_radio_2", MusicRadio2, 4 * 4 * 60.0f / 88.0f},
      {"music_radio_3", MusicRadio3, 8 * 4 * 60.0f / 150.0f},
      {"music_bike", MusicBike, 8 * 4 * 60.0f / 172.0f},
  };
  return kCatalogue;
}

}  // namespace sky::content::sounds
