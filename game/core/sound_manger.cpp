/*
 * Plays music, effects and voices by handing clips to four audio sources. Music goes through
 * PlayMusic, except in OnBikeSound, which sets the clip itself; the short effects share
 * tempSoundPlay, so one can hold off another. InCarSound and MusicChange both advance soundCount,
 * and each leads to PlayMusic. Start has to run before HandsUpSoundPlay, which relies on the clip
 * set there. Each source is looked up at the moment of use, and a missing one is skipped.
 */
#include "game/core/sound_manger.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/base/global_constant.h"
#include "game/screens/game_ui.h"

namespace sky::game {

namespace {
constexpr float kGameplayMusicVolume = 0.6f;
constexpr float kBreathingVolume = 0.7f;
}  // namespace

void SoundManger::Start() {
  if (AudioSource* handsUp = handsUpsoundSource.get()) handsUp->setClip(HandsUpSound);
  // The flag is shared by the whole program: left set from an earlier game, it would make Update
  // stop the breathing on every frame.
  GlobalConstant::isGameOver = false;
}

void SoundManger::Update() {
  if (GlobalConstant::isGameOver)
    if (AudioSource* breathing = BreathingSource.get()) breathing->Stop();
}

// A negative volume leaves the source's volume as it was: MainMenuSound passes -1, so the menu
// music keeps whatever was set last.
void SoundManger::PlayMusic(const AudioClipPtr& clip, float volume) {
  AudioSource* music = sourcePlaying.get();
  if (!music) return;
  music->setClip(clip);
  music->Play();
  if (volume >= 0) music->setVolume(volume);
}

void SoundManger::GamePlay() { PlayMusic(GameplayMusic, kGameplayMusicVolume); }
void SoundManger::ClubePlay() { PlayMusic(ClubeDance, 1.0f); }
void SoundManger::GameOverSoundPlay() { PlayMusic(GameOver, 1.0f); }
void SoundManger::MainMenuSound() { PlayMusic(MainMenuMusic, -1.0f); }

void SoundManger::OnBikeSound() {
  if (AudioSource* music = sourcePlaying.get()) music->setClip(OnBikeMusic);
}

void SoundManger::BtnClickSound() {
  if (AudioSource* fx = tempSoundPlay.get()) fx->PlayOneShot(btnclick);
}

void SoundManger::SelectedClick() {
  if (AudioSource* fx = tempSoundPlay.get()) fx->PlayOneShot(SelectedClickSound);
}

// This and WomanHitedSoundPlay test the same source, so a burst of hits gives one cry instead of a
// pile of overlapping ones.
void SoundManger::PlayerHitedSound() {
  AudioSource* fx = tempSoundPlay.get();
  if (fx && !fx->isPlaying()) fx->PlayOneShot(playerHitSound, 1.0f);
}

void SoundManger::WomanHitedSoundPlay() {
  AudioSource* fx = tempSoundPlay.get();
  if (fx && !fx->isPlaying()) fx->PlayOneShot(WomenHitedSound, 1.0f);
}

void SoundManger::OnFireSoundPeople() {
  if (AudioSource* fx = tempSoundPlay.get()) {
    fx->setClip(peopleCryOnShoot);
    fx->Play();
  }
}

void SoundManger::BreathingSoundPlay() {
  if (AudioSource* breathing = BreathingSource.get()) {
    breathing->setClip(breathSound);
    breathing->setVolume(kBreathingVolume);
    breathing->Play();
  }
}

void SoundManger::BreathingSoundStop() {
  if (AudioSource* breathing = BreathingSource.get()) breathing->Stop();
}

void SoundManger::HandsUpSoundPlay() {
  AudioSource* handsUp = handsUpsoundSource.get();
  if (handsUp && !handsUp->isPlaying()) handsUp->Play();
}

void SoundManger::HandsUpSoundStop() {
  AudioSource* handsUp = handsUpsoundSource.get();
  if (handsUp && handsUp->isPlaying()) handsUp->Stop();
}

void SoundManger::InCarSound() {
  if (InCarMusic.empty()) {
    log::Warning("SoundManger: no radio tracks to play");
    return;
  }
  soundCount += 1;
  // With three tracks, 0 moves on to 1, 2 wraps to 0, and -1 (radio off) becomes 0.
  if (soundCount >= static_cast<int>(InCarMusic.size()) || soundCount < 0) soundCount = 0;
  PlayMusic(InCarMusic[static_cast<size_t>(soundCount)], 1.0f);
  if (auto* hud = scene().FindObjectOfType<GameUI>()) {
    if (GameObject* off = hud->vehicleUI.musicOffbtn.get()) off->SetActive(false);
    if (GameObject* on = hud->vehicleUI.musicOnbtn.get()) on->SetActive(true);
    hud->temp = soundCount;
  }
}

// With three tracks, 2 becomes 3, which is out of range, so the gameplay music returns; the -1
// stored then makes the next press start at track 0. An empty track list takes the same branch.
void SoundManger::MusicChange() {
  soundCount += 1;
  if (soundCount >= 0 && soundCount < static_cast<int>(InCarMusic.size())) {
    InCarSoundChange(soundCount);
  } else {
    PlayMusic(GameplayMusic, kGameplayMusicVolume);
    soundCount = -1;
  }
}

void SoundManger::InCarSoundChange(int index) {
  if (index < 0 || index >= static_cast<int>(InCarMusic.size())) {
    log::Warning("SoundManger: no radio track " + std::to_string(index));
    return;
  }
  PlayMusic(InCarMusic[static_cast<size_t>(index)], 1.0f);
}

}  // namespace sky::game
