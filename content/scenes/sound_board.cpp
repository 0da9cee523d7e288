/*
 * Assembles the board under one root object: child objects carry the audio sources, and the board
 * component on the root holds references to them beside clips fetched by name from the game's
 * bank. The sources get a loop flag but no clip here, so a source and its sound are paired outside
 * this builder. The returned reference is to a component the scene's object carries.
 */
#include "content/scenes/sound_board.h"

#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "game/core/sound_manger.h"

namespace sky::content {

game::SoundManger& BuildSoundBoard(Scene& scene) {
  const SoundBank& bank = GameSounds();
  GameObject& root = scene.CreateObject("SoundManger");
  // Looping is fixed per source: music and breathing repeat until stopped, while an effect or
  // hands-up clip ends by itself.
  auto source = [&](const char* name, bool loop) {
    auto& s = scene.CreateObject(name, &root.transform()).AddComponent<AudioSource>();
    s.setLoop(loop);
    return Ref<AudioSource>(&s);
  };
  auto& board = root.AddComponent<game::SoundManger>();
  board.sourcePlaying = source("Music", true);
  board.tempSoundPlay = source("Effects", false);
  board.BreathingSource = source("Breathing", true);
  board.handsUpsoundSource = source("HandsUp", false);

  board.MainMenuMusic = bank.Get("music_menu");
  board.GameplayMusic = bank.Get("music_gameplay");
  board.btnclick = bank.Get("button_click");
  board.SelectedClickSound = bank.Get("selection_click");
  board.peopleCryOnShoot = bank.Get("crowd_scream");
  board.playerHitSound = bank.Get("hit");
  board.breathSound = bank.Get("breathing_loop");
  board.HandsUpSound = bank.Get("hands_up");
  board.WomenHitedSound = bank.Get("woman_cry");
  board.GameOver = bank.Get("music_game_over");
  board.ClubeDance = bank.Get("music_club_dance");
  board.InCarMusic = {bank.Get("music_radio_1"), bank.Get("music_radio_2"), bank.Get("music_radio_3")};
  board.OnBikeMusic = bank.Get("music_bike");
  return board;
}

}  // namespace sky::content
