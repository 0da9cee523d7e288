#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/sounds/sound_bank.h"
#include "content/sounds/sound_catalogue.h"
#include "engine/audio/synth_buffer.h"
#include "engine/core/log.h"
#include "tests/support/log_guard.h"

namespace sky::content {

using sky::test::ExpectLog;
namespace {

// Every sound the game asks for.
constexpr const char* kRequired[] = {
    "button_click", "selection_click", "punch_1", "punch_2", "kick", "hit", "woman_cry", "crowd_scream",
    "gun_pistol", "gun_rifle", "rocket_launch", "reload", "explosion", "footstep_ground", "footstep_water",
    "swim_stroke", "engine_car_loop", "engine_bike_loop", "engine_heli_loop", "engine_boat_loop", "horn", "skid",
    "boost", "door_open", "door_close", "breathing_loop", "hands_up", "coin", "pickup", "mission_complete",
    "mission_fail", "music_menu", "music_gameplay", "music_club_dance", "music_game_over", "music_radio_1",
    "music_radio_2", "music_radio_3", "music_bike"};

class SoundBankTest : public ::testing::Test {
 protected:
  // One bank for the suite, every clip made: it is the expensive part. A recipe that
  // makes another rate, length or loop than the catalogue declares warns here.
  static void SetUpTestSuite() {
    auto previous = log::SetSink([](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) buildWarnings.emplace_back(text);
    });
    bank = std::make_unique<SoundBank>();
    bank->MakeAll();
    log::SetSink(previous);
  }
  static void TearDownTestSuite() { bank.reset(); }

  static std::unique_ptr<SoundBank> bank;
  static std::vector<std::string> buildWarnings;
};
std::unique_ptr<SoundBank> SoundBankTest::bank;
std::vector<std::string> SoundBankTest::buildWarnings;

// Zero crossings per second: a cheap brightness measure.
float CrossingRate(const synth::Samples& s, int rate) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
  return float(n) * float(rate) / float(s.size());
}

// Fundamental frequency by normalised autocorrelation between `lowHz` and `highHz`: the
// shortest period that scores nearly as well as the best (so not an octave below).
float Fundamental(const synth::Samples& s, int rate, float lowHz, float highHz) {
  const int minLag = int(float(rate) / highHz), maxLag = int(float(rate) / lowHz);
  std::vector<double> scores;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double sum = 0.0, e1 = 0.0, e2 = 0.0;
    for (size_t i = 0; i + size_t(lag) < s.size(); ++i) {
      sum += double(s[i]) * s[i + size_t(lag)];
      e1 += double(s[i]) * s[i];
      e2 += double(s[i + size_t(lag)]) * s[i + size_t(lag)];
    }
    scores.push_back(sum / std::sqrt(e1 * e2 + 1e-12));
  }
  const double best = *std::max_element(scores.begin(), scores.end());
  for (size_t i = 1; i + 1 < scores.size(); ++i) {
    const bool peak = scores[i] >= scores[i - 1] && scores[i] >= scores[i + 1];
    if (peak && scores[i] >= 0.8 * best) return float(rate) / float(minLag + int(i));
  }
  return 0.0f;
}

// Windowed RMS levels, `window` seconds each.
std::vector<float> Envelope(const synth::Samples& s, int rate, float window) {
  const size_t w = size_t(window * float(rate));
  std::vector<float> out;
  for (size_t i = 0; i + w <= s.size(); i += w) out.push_back(synth::Rms(synth::Samples(s.begin() + long(i), s.begin() + long(i + w))));
  return out;
}

TEST_F(SoundBankTest, BuildsEveryClipWithoutWarnings) {
  EXPECT_TRUE(buildWarnings.empty()) << buildWarnings.front();
  for (const char* name : kRequired) EXPECT_TRUE(bank->Has(name)) << name;
  EXPECT_EQ(bank->names().size(), std::size(kRequired));
  EXPECT_EQ(bank->clipsMade(), int(std::size(kRequired)));
}

TEST_F(SoundBankTest, EveryClipIsAudibleFiniteAndInRange) {
  for (const std::string& name : bank->names()) {
    const AudioClipPtr clip = bank->Get(name);
    ASSERT_TRUE(clip) << name;
    const auto& s = clip->samples();
    EXPECT_TRUE(clip->sampleRate() == 44100 || clip->sampleRate() == 22050) << name;
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.0f; })) << name;
    EXPECT_GT(synth::Peak(s), 0.3f) << name;
    EXPECT_GT(synth::Rms(s), 0.02f) << name;
  }
}

// Loops end where they begin: the jump from the last sample to the first is no bigger
// than the steps that happen inside the clip (a cut-off tail or a filter starting from
// rest would stand out far above them).
TEST_F(SoundBankTest, LoopsAreSeamless) {
  int loops = 0;
  for (const std::string& name : bank->names()) {
    const AudioClipPtr clip = bank->Get(name);
    if (!clip->loopHint()) continue;
    ++loops;
    const auto& s = clip->samples();
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const float p999 = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), std::max(p999, 0.01f)) << name;
  }
  EXPECT_EQ(loops, 14);  // 8 music, 4 engines, breathing, skid
}

TEST_F(SoundBankTest, MusicLoopsHaveTheirDeclaredLength) {
  int music = 0;
  for (const auto& recipe : sounds::SoundCatalogue()) {
    if (recipe.loopSeconds <= 0.0f) continue;
    ++music;
    const AudioClipPtr clip = bank->Get(recipe.name);
    EXPECT_TRUE(clip->loopHint()) << recipe.name;
    EXPECT_NEAR(clip->length(), recipe.loopSeconds, 1.0f / float(clip->sampleRate())) << recipe.name;
    EXPECT_GE(clip->length(), 8.0f) << recipe.name;
    EXPECT_LE(clip->length(), 20.0f) << recipe.name;
  }
  EXPECT_EQ(music, 8);
}

TEST_F(SoundBankTest, UnknownNameIsEmptyWithAWarning) {
  ExpectLog(LogLevel::Warning, "sound bank: no sound called 'gun_laser'");
  std::vector<std::string> lines;
  auto previous = log::SetSink([&](LogLevel level, std::string_view text) {
    lines.push_back(std::string(log::LevelName(level)) + ": " + std::string(text));
  });
  EXPECT_EQ(bank->Get("gun_laser"), nullptr);
  log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "warning: sound bank: no sound called 'gun_laser'");
}

TEST_F(SoundBankTest, SoundsDifferInTheWayTheirNamesSay) {
  // An explosion rumbles; a pistol cracks.
  const auto explosion = bank->Get("explosion");
  const auto pistol = bank->Get("gun_pistol");
  const synth::Samples crack(pistol->samples().begin(), pistol->samples().begin() + pistol->sampleRate() / 50);
  EXPECT_LT(CrossingRate(explosion->samples(), explosion->sampleRate()) * 2.0f, CrossingRate(crack, pistol->sampleRate()));

  // The car engine has a clear note (44 firings a second); at pitch 2 (every other
  // sample) it is an octave up: this is what the game's revs rely on.
  const auto car = bank->Get("engine_car_loop");
  const float f0 = Fundamental(car->samples(), car->sampleRate(), 30.0f, 200.0f);
  EXPECT_NEAR(f0, 44.0f, 2.0f);
  synth::Samples fast;
  for (size_t i = 0; i < car->samples().size(); i += 2) fast.push_back(car->samples()[i]);
  EXPECT_NEAR(Fundamental(fast, car->sampleRate(), 30.0f, 200.0f), 2.0f * f0, 4.0f);

  // "Hands up!" is two syllables: two loud stretches of at least 0.1 s.
  const auto call = bank->Get("hands_up");
  const std::vector<float> env = Envelope(call->samples(), call->sampleRate(), 0.02f);
  const float top = *std::max_element(env.begin(), env.end());
  int syllables = 0, run = 0;
  for (float e : env) {
    run = e > 0.3f * top ? run + 1 : 0;
    syllables += run == 5 ? 1 : 0;  // 5 windows = 0.1 s
  }
  EXPECT_EQ(syllables, 2);
}

TEST_F(SoundBankTest, RecipesAreDeterministic) {
  for (const auto& recipe : sounds::SoundCatalogue()) {
    if (recipe.name != "explosion" && recipe.name != "crowd_scream") continue;
    EXPECT_EQ(recipe.build().samples, bank->Get(recipe.name)->samples()) << recipe.name;
  }
}

}  // namespace
}  // namespace sky::content
