// The sound board: effects skipped while one still plays, the radio cycle, the breathing
// loop stopping with the play.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/core/sound_manger.h"
#include "game/screens/game_ui.h"
#include "game_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {

using sky::test::ExpectLog;
namespace {

// Makes a clip of constant samples whose length alone matters to the tests: 0.5 s at 22050 samples
// per second is 11025 samples.
AudioClipPtr Clip(const char* name, float seconds) {
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 22050), 0.25f), 22050);
}

// A board with four separate sources, so music, effects, breathing and the hands-up voice can each
// be checked alone. The silent device lets playback advance with the frames without real sound.
class SoundMangerTest : public GameTest {
 protected:
  SoundMangerTest() : audio(AudioDevice::CreateSilent()) {
    scene->AddSystem(&audio);
    GameObject& board = scene->CreateObject("SoundManger");
    auto source = [&](const char* name) { return Ref<AudioSource>(&scene->CreateObject(name, &board.transform()).AddComponent<AudioSource>()); };
    sound = &board.AddComponent<SoundManger>();
    sound->sourcePlaying = source("music");
    sound->tempSoundPlay = source("effects");
    sound->BreathingSource = source("breathing");
    sound->handsUpsoundSource = source("handsUp");
    sound->GameplayMusic = Clip("gameplay", 10);
    sound->playerHitSound = Clip("hit", 0.5f);
    sound->breathSound = Clip("breath", 3);
    sound->HandsUpSound = Clip("handsUp", 1);
    sound->InCarMusic = {Clip("radio0", 10), Clip("radio1", 10), Clip("radio2", 10)};
    // Lets the board's start run before a test uses it; the hands-up source, for one, has its clip
    // by then.
    Frames(1);
  }
  // The audio member is destroyed before the base class lets go of the scene, so it has to be
  // taken out here or the scene would keep a pointer to a dead system.
  ~SoundMangerTest() override { scene->RemoveSystem(&audio); }

  AudioSystem audio;
  SoundManger* sound = nullptr;
};

TEST_F(SoundMangerTest, ASecondHitWhileTheFirstSoundsIsSkipped) {
  sound->PlayerHitedSound();
  Frames(6);  // 0.1 s into the 0.5 s hit
  ASSERT_TRUE(sound->tempSoundPlay->isPlaying());
  sound->PlayerHitedSound();
  // 31 frames are about 0.517 s, just past the 0.5 s clip. Had the second call restarted it at 0.1
  // s, it would sound until 0.6 s and the check below would fail.
  Frames(25);  // 0.1 + 0.42 s: one hit would be over, a second one started at 0.1 s would not
  EXPECT_FALSE(sound->tempSoundPlay->isPlaying());
  // Once the source is free, a hit sounds again straight away.
  sound->PlayerHitedSound();
  EXPECT_TRUE(sound->tempSoundPlay->isPlaying());
}

TEST_F(SoundMangerTest, RadioButtonCyclesTracksThenOffThenFromTheFirst) {
  std::vector<std::string> played;
  // Seven presses pass the off position twice, which shows that the cycle restarts at track 0 and
  // not at track 1, where the first press led.
  for (int press = 0; press < 7; ++press) {
    sound->MusicChange();
    played.push_back(sound->sourcePlaying->clip()->name());
  }
  // From track 0: 1, 2, off (gameplay music), 0, 1, 2, off.
  EXPECT_EQ(played, (std::vector<std::string>{"radio1", "radio2", "gameplay", "radio0", "radio1", "radio2", "gameplay"}));
  // -1 stands for the radio being off, so the next press, adding one, lands on track 0.
  EXPECT_EQ(sound->soundCount, -1);
  EXPECT_FLOAT_EQ(sound->sourcePlaying->volume(), 0.6f);
}

TEST_F(SoundMangerTest, GettingIntoACarWrapsTheRadioAndTellsTheHud) {
  // Announces the warning that the last call of this test causes with its empty track list.
  ExpectLog(LogLevel::Warning, "SoundManger: no radio tracks to play");
  GameObject& hudObject = scene->CreateObject("HUD");
  auto& hud = hudObject.AddComponent<GameUI>();
  GameObject& off = scene->CreateObject("musicOffbtn");
  GameObject& on = scene->CreateObject("musicOnbtn");
  on.SetActive(false);
  hud.vehicleUI.musicOffbtn = &off;
  hud.vehicleUI.musicOnbtn = &on;

  // 2 is the last of three tracks; moving on gives 3, past the end, so it has to wrap to 0.
  sound->soundCount = 2;
  sound->InCarSound();
  EXPECT_EQ(sound->soundCount, 0);
  EXPECT_EQ(sound->sourcePlaying->clip()->name(), "radio0");
  EXPECT_TRUE(sound->sourcePlaying->isPlaying());
  EXPECT_FALSE(off.activeSelf());
  EXPECT_TRUE(on.activeSelf());
  EXPECT_EQ(hud.temp, 0);

  sound->InCarMusic = {Clip("only", 10)};
  // With a single track every step wraps back to index 0, and repeating it shows that the index
  // never leaves the list.
  for (int i = 0; i < 3; ++i) {
    sound->InCarSound();
    EXPECT_EQ(sound->sourcePlaying->clip()->name(), "only");
  }
  sound->InCarMusic.clear();
  sound->InCarSound();  // nothing to play: logged, no crash
}

TEST_F(SoundMangerTest, BreathingStopsWithinAFrameOfTheEndOfThePlayAndStaysStopped) {
  sound->BreathingSoundPlay();
  Frames(2);
  // Confirms the loop is playing first, so that the silence after the game-over flag is known to
  // be its effect.
  ASSERT_TRUE(sound->BreathingSource->isPlaying());
  EXPECT_FLOAT_EQ(sound->BreathingSource->volume(), 0.7f);
  GlobalConstant::isGameOver = true;
  Frames(1);
  EXPECT_FALSE(sound->BreathingSource->isPlaying());
  // With the flag still set, a new request must not bring the breathing back beyond the next
  // frame.
  sound->BreathingSoundPlay();
  Frames(1);
  EXPECT_FALSE(sound->BreathingSource->isPlaying());
}

TEST_F(SoundMangerTest, HandsUpVoiceIsNotRestartedWhilePlayingAndStartClearsGameOver) {
  EXPECT_EQ(sound->handsUpsoundSource->clip(), sound->HandsUpSound);
  sound->HandsUpSoundPlay();
  // Half a second into the 1 s voice, so a restart would visibly throw the play position back to
  // 0.
  Frames(30);
  float t = sound->handsUpsoundSource->time();
  sound->HandsUpSoundPlay();  // still playing: not restarted
  // No frame runs between the two readings, so the position must match exactly unless the clip was
  // restarted.
  EXPECT_FLOAT_EQ(sound->handsUpsoundSource->time(), t);
  sound->HandsUpSoundStop();
  EXPECT_FALSE(sound->handsUpsoundSource->isPlaying());

  GlobalConstant::isGameOver = true;
  // The fixture's board has already started, so a second one is added; its start, run by the next
  // frame, is what clears the flag.
  scene->CreateObject("another board").AddComponent<SoundManger>();
  Frames(1);
  EXPECT_FALSE(GlobalConstant::isGameOver);
}

}  // namespace
}  // namespace sky::game::test
