// The scene's sound board: the music tracks, the short effect clips and four sound
// sources, with one operation per sound event. Other components find it by type search
// and call it. A few effects are skipped while the effects source still plays, and it
// cycles the car radio through its tracks. Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class SoundManger : public Component {
 public:
  // Sources, set on the scene.
  Ref<AudioSource> sourcePlaying;       // music and the car radio
  Ref<AudioSource> tempSoundPlay;       // one-shot effects
  Ref<AudioSource> BreathingSource;     // the tired-breathing loop
  Ref<AudioSource> handsUpsoundSource;  // the hands-up voice

  // Clips, set on the scene.
  AudioClipPtr MainMenuMusic;
  AudioClipPtr GameplayMusic;
  AudioClipPtr btnclick;
  AudioClipPtr SelectedClickSound;
  AudioClipPtr peopleCryOnShoot;
  AudioClipPtr playerHitSound;
  AudioClipPtr breathSound;
  AudioClipPtr HandsUpSound;
  AudioClipPtr WomenHitedSound;
  AudioClipPtr GameOver;
  AudioClipPtr ClubeDance;
  std::vector<AudioClipPtr> InCarMusic;  // the radio tracks
  AudioClipPtr OnBikeMusic;

  int soundCount = 0;  // current radio track; -1: radio off, the gameplay music plays

  void Start() override;
  void Update() override;

  void GamePlay();
  void ClubePlay();
  void GameOverSoundPlay();
  void MainMenuSound();
  void OnBikeSound();
  void BtnClickSound();
  void SelectedClick();
  void PlayerHitedSound();
  void WomanHitedSoundPlay();
  void OnFireSoundPeople();
  void BreathingSoundPlay();
  void BreathingSoundStop();
  void HandsUpSoundPlay();
  void HandsUpSoundStop();
  // Getting into a car: the next radio track, wrapping to the first.
  void InCarSound();
  // The HUD's radio button: the next track, the radio off after the last.
  void MusicChange();
  void InCarSoundChange(int index);

 private:
  void PlayMusic(const AudioClipPtr& clip, float volume);
};

}  // namespace sky::game
