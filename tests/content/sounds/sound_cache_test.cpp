// Clips made on demand and kept on disk: a silent run makes none, a cached clip is the
// clip the recipe makes, and a file that does not match is made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "content/sounds/sound_bank.h"
#include "content/sounds/sound_cache.h"
#include "content/sounds/sound_catalogue.h"
#include "engine/audio/audio_device.h"

namespace sky::content {
namespace {

namespace fs = std::filesystem;

const sounds::SoundRecipe& Recipe(std::string_view name) {
  for (const auto& r : sounds::SoundCatalogue())
    if (r.name == name) return r;
  throw std::runtime_error("no recipe");
}

class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  int Files() const { return int(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  const std::string dir = (fs::temp_directory_path() / ("skyline-sound-cache-" + std::to_string(getpid()))).string();
};

TEST_F(SoundCacheTest, PlayingEveryClipSilentlyMakesNone) {
  SoundBank bank(dir);
  auto device = AudioDevice::CreateSilent();
  const VoiceId v = device->CreateVoice();
  for (const std::string& name : bank.names()) {
    const AudioClipPtr clip = bank.Get(name);
    EXPECT_EQ(clip->sampleCount(), Recipe(name).sampleCount) << name;
    device->SetClip(v, clip);
    device->Play(v);
    device->PlayOneShot(v, clip);
    device->Update(0.5f);
  }
  EXPECT_EQ(bank.clipsMade(), 0);
  EXPECT_EQ(Files(), 0);
}

TEST_F(SoundCacheTest, ACachedClipIsTheFreshlyMadeOne) {
  for (const char* name : {"button_click", "engine_car_loop"}) {
    const auto fresh = Recipe(name).build().samples;
    {
      SoundBank first(dir);
      EXPECT_EQ(first.Get(name)->samples(), fresh) << name;  // made and written
    }
    EXPECT_TRUE(fs::exists(sounds::CachePath(dir, Recipe(name)))) << name;
    SoundBank second(dir);
    EXPECT_EQ(second.Get(name)->samples(), fresh) << name;  // read back
    EXPECT_EQ(second.clipsMade(), 1);
  }
  EXPECT_EQ(Files(), 2);
}

// The bank takes what a matching file holds (so a warm start reads, not synthesises),
// and makes the clip again when the file is damaged or belongs to another recipe.
TEST_F(SoundCacheTest, TheBankReadsAMatchingFileAndRemakesABadOne) {
  const auto& click = Recipe("button_click");
  const std::string path = sounds::CachePath(dir, click);
  const synth::Samples marked(size_t(click.sampleCount), 0.125f);
  ASSERT_TRUE(sounds::SaveCachedSamples(path, click, marked));
  EXPECT_EQ(SoundBank(dir).Get("button_click")->samples(), marked);

  const auto fresh = click.build().samples;
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(100);
    file.put('\x7f');
  }
  EXPECT_EQ(SoundBank(dir).Get("button_click")->samples(), fresh);

  // Another recipe's file under this one's name is refused by its key.
  ASSERT_TRUE(fs::copy_file(path, sounds::CachePath(dir, Recipe("hit")), fs::copy_options::overwrite_existing));
  synth::Samples out;
  EXPECT_FALSE(sounds::LoadCachedSamples(sounds::CachePath(dir, Recipe("hit")), Recipe("hit"), out));
  EXPECT_TRUE(sounds::LoadCachedSamples(path, click, out));
  EXPECT_EQ(out, fresh);
}

// A clip's file under an older key goes when the clip is written again; other clips'
// files and files that only look alike stay.
TEST_F(SoundCacheTest, WritingAClipRemovesItsStaleFiles) {
  const auto& click = Recipe("button_click");
  const std::string stale = (fs::path(dir) / "sound_button_click_0123456789abcdef.pcm").string();
  const std::string others[] = {(fs::path(dir) / "sound_hit_0123456789abcdef.pcm").string(),
                                (fs::path(dir) / "sound_button_click_notes.txt").string()};
  for (const std::string& file : {stale, others[0], others[1]}) std::ofstream(file) << "old";
  ASSERT_TRUE(sounds::SaveCachedSamples(sounds::CachePath(dir, click), click, synth::Samples(size_t(click.sampleCount))));
  EXPECT_FALSE(fs::exists(stale));
  for (const std::string& file : others) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(SoundCacheTest, TheBackgroundMakerMakesEveryClipAndCachesIt) {
  {
    SoundBank bank(dir);
    bank.MakeAllInBackground();
    bank.MakeAll();  // meets the background maker clip by clip; each is made once
    EXPECT_EQ(bank.clipsMade(), int(bank.names().size()));
  }
  EXPECT_EQ(Files(), int(sounds::SoundCatalogue().size()));
}

}  // namespace
}  // namespace sky::content
