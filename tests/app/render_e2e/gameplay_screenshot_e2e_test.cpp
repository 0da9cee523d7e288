// The game as a player sees it: `skyline --scene GamePlay` in a real window on a private
// Xvfb display with Mesa's software GL, its last frame written as a PNG and read back.
// The start view shows sky above and the lit street below; the landmark wheel turns
// between a 2 s and a 3 s run while the buildings stand still; touch controls put the
// FIRE button in the bottom right corner; a rocket's blast fills the sky round its target.
//
// The screen regions are those of the start view at 1280 x 720 (camera behind the player
// looking down the street at the wheel, hub near (637, 292), rim radius about 118 px).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "run_binary.h"
#include "tests/engine/render/xvfb_display.h"

namespace sky::test {
namespace {

// A region of the screen, pixels from the top left, right and bottom exclusive.
struct Region {
  int x0, y0, x1, y1;
};

constexpr Region kTopSky{460, 0, 900, 30};         // between the street's two tall buildings
constexpr Region kStreet{590, 620, 770, 710};      // the road right of the player's feet
constexpr Region kWheel{660, 190, 750, 280};       // the wheel's upper right: rim, spokes, cabins
constexpr Region kBuilding{40, 20, 230, 150};      // the upper wall of the block on the left, clear of its edges
constexpr Region kFireButton{1040, 480, 1190, 630};  // where the touch FIRE button sits
constexpr Region kTargets{500, 240, 780, 430};     // the row of shooting targets ahead, and the sky round it

struct Mean {
  double r = 0, g = 0, b = 0;
};

class Picture {
 public:
  bool Load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (!data) return false;
    rgb_.assign(data, data + static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    stbi_image_free(data);
    return true;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const unsigned char* At(int x, int y) const {
    return &rgb_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
  }
  Mean MeanOf(Region r) const {
    Mean m;
    double n = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x, ++n) {
        const unsigned char* p = At(x, y);
        m.r += p[0];
        m.g += p[1];
        m.b += p[2];
      }
    if (n > 0) m = {m.r / n, m.g / n, m.b / n};
    return m;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> rgb_;
};

// Pixels of a region that differ visibly between two pictures of the same size.
int ChangedPixels(const Picture& a, const Picture& b, Region r) {
  int changed = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const unsigned char* p = a.At(x, y);
      const unsigned char* q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++changed;
    }
  return changed;
}

// The game's default window: every region above lies inside it.
::testing::AssertionResult FullSize(const Picture& p) {
  if (p.width() == 1280 && p.height() == 720) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "picture is " << p.width() << " x " << p.height() << ", not 1280 x 720";
}

int Area(Region r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

class GameplayScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new XvfbDisplay();
    // A sanitized game in a window loads Mesa and D-Bus, which keep allocations until exit
    // that a leak report cannot name; the headless end-to-end runs check the game's own
    // code for leaks. Every other sanitizer check stays on in the child.
    const char* old = std::getenv("ASAN_OPTIONS");
    const std::string options = (old && *old ? std::string(old) + ":" : std::string()) + "detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!display_->available()) GTEST_SKIP() << display_->why();
  }

  // Runs the gameplay scene for `seconds` in a window and loads its last frame. The
  // display helper has put DISPLAY (and Mesa's software renderer) in this process's
  // environment, which the child inherits; saved data goes to a fresh folder.
  Picture Run(const std::string& seconds, const std::vector<std::string>& extra = {}) {
    const std::string shot = dir_.File("shot_" + std::to_string(runs_++) + ".png");
    std::vector<std::string> args{"--scene", "GamePlay", "--seconds", seconds, "--screenshot", shot,
                                  "--data-dir", dir_.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult run = RunSkyline(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Picture picture;
    EXPECT_TRUE(picture.Load(shot)) << shot << " was not written:\n" << run.err;
    // SKYLINE_E2E_SHOT_DIR keeps the pictures to look at.
    if (const char* keep = std::getenv("SKYLINE_E2E_SHOT_DIR")) {
      std::error_code ec;
      std::filesystem::copy_file(shot, std::filesystem::path(keep) / (test_name() + "_" + std::to_string(runs_) + ".png"),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    return picture;
  }

  static std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  static XvfbDisplay* display_;
  TempDir dir_;
  int runs_ = 0;
};

XvfbDisplay* GameplayScreenshot::display_ = nullptr;

TEST_F(GameplayScreenshot, StartViewHasSkyAboveAndTheLitStreetBelow) {
  Picture shot = Run("2");
  ASSERT_TRUE(FullSize(shot));

  const Mean sky = shot.MeanOf(kTopSky);
  EXPECT_GT(sky.b, sky.g + 10) << "sky " << sky.r << " " << sky.g << " " << sky.b;
  EXPECT_GT(sky.g, sky.r);
  EXPECT_GT(sky.b, 150);

  const Mean street = shot.MeanOf(kStreet);
  RecordProperty("sky", ::testing::PrintToString(std::vector<int>{int(sky.r), int(sky.g), int(sky.b)}));
  RecordProperty("street", ::testing::PrintToString(std::vector<int>{int(street.r), int(street.g), int(street.b)}));
  const double fromSky = std::abs(street.r - sky.r) + std::abs(street.g - sky.g) + std::abs(street.b - sky.b);
  EXPECT_GT(fromSky, 150) << "street " << street.r << " " << street.g << " " << street.b;
  EXPECT_GT(street.r + street.g + street.b, 3 * 40) << "the street is lit, not black";
}

TEST_F(GameplayScreenshot, TheWheelTurnsWhileTheBuildingsStandStill) {
  // Real-time runs: on a slow build (the sanitizers on a busy machine) a frame can pass the
  // 1/3 s clamp, so game time lags the clock; by 3 s the opening camera has settled there too.
  Picture early = Run("3");
  Picture later = Run("4");
  ASSERT_TRUE(FullSize(early));
  ASSERT_TRUE(FullSize(later));
  const int wheelChanged = ChangedPixels(early, later, kWheel);
  const int buildingChanged = ChangedPixels(early, later, kBuilding);
  RecordProperty("wheel_changed", wheelChanged);
  RecordProperty("building_changed", buildingChanged);
  EXPECT_GT(wheelChanged, Area(kWheel) / 50) << "wheel pixels changed: " << wheelChanged;
  EXPECT_LE(buildingChanged, Area(kBuilding) / 1000) << "building pixels changed: " << buildingChanged;
}

TEST_F(GameplayScreenshot, TouchControlsShowTheFireButton) {
  // Late enough for the opening camera to have settled in a slow build (see above).
  Picture keyboard = Run("4");
  Picture touch = Run("4", {"--controls", "touch"});
  ASSERT_TRUE(FullSize(keyboard));
  ASSERT_TRUE(FullSize(touch));
  const int fireChanged = ChangedPixels(keyboard, touch, kFireButton);
  RecordProperty("fire_changed", fireChanged);
  EXPECT_GT(fireChanged, Area(kFireButton) / 10) << "fire button pixels changed: " << fireChanged;
  // The ring is red: the button's patch turns redder than the street and blocks behind it.
  const Mean without = keyboard.MeanOf(kFireButton), with = touch.MeanOf(kFireButton);
  EXPECT_GT(with.r - with.b, without.r - without.b);
  // Away from the controls the view is the same.
  EXPECT_LE(ChangedPixels(keyboard, touch, kBuilding), Area(kBuilding) / 1000);
}

// A rocket fired at the row of targets ahead: a second later the sky round them is full of
// its smoke, far darker than the same view where the launcher was only drawn.
TEST_F(GameplayScreenshot, ARocketsBlastFillsTheViewOverTheTargetsWithFireAndSmoke) {
  for (const auto& [key, type, value] :
       {std::tuple{"Ammo", "int", "150"}, std::tuple{"PurchasedItem", "string", "AQAAAAADAAAA"}}) {
    RunResult set = RunSkyline({"prefs", "set", key, type, value, "--data-dir", dir_.path()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  // B takes the guns, Q the rocket launcher (owned guns 0 and 3); V fires one rocket.
  const std::string draw = "0.5 key down B\n0.6 key up B\n1.0 key down Q\n1.01 key up Q\n";
  WriteFile(dir_.File("draw.txt"), draw);
  WriteFile(dir_.File("fire.txt"), draw + "1.5 key down V\n2.3 key up V\n");
  // Real-time runs: a slow build (the sanitizers) lags the clock, so the fired run is
  // repeated later by the lag it showed until its last frame falls in the blast's smoke
  // (the rocket lands about 2.25 s in; its smoke hangs there for two seconds).
  constexpr double kWanted = 3.2, kSmokeFrom = 2.6, kSmokeTo = 4.0;  // game seconds
  constexpr double kSlowestRate = 15;                                 // frames a second
  double wall = kWanted, played = 0;
  Picture fired;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::ostringstream seconds;
    seconds << wall;
    fired = Run(seconds.str(), {"--input", dir_.File("fire.txt"), "--state", dir_.File("state.json")});
    const nlohmann::json state = ReadJson(dir_.File("state.json"));
    played = state["time"].get<double>();
    // A few frames a second (a sanitized build under software GL) are whole metres of
    // rocket flight at a time: no run of that kind follows a shot.
    const double rate = state["frame"].get<double>() / std::max(played, 0.1);
    if (rate < kSlowestRate) GTEST_SKIP() << "the game draws " << rate << " frames a second here";
    if (played >= kSmokeFrom && played <= kSmokeTo) break;
    wall += kWanted - played;
  }
  ASSERT_GE(played, kSmokeFrom) << "the game ran too slowly to reach the blast";
  ASSERT_LE(played, kSmokeTo);
  std::ostringstream seconds;
  seconds << wall;
  Picture drawn = Run(seconds.str(), {"--input", dir_.File("draw.txt")});
  ASSERT_TRUE(FullSize(drawn));
  ASSERT_TRUE(FullSize(fired));
  const int changed = ChangedPixels(drawn, fired, kTargets);
  const Mean before = drawn.MeanOf(kTargets), after = fired.MeanOf(kTargets);
  RecordProperty("blast_changed", changed);
  EXPECT_GT(changed, Area(kTargets) / 4) << "blast pixels changed: " << changed;
  // The bright sky round the targets is hidden behind the blast's dark smoke.
  const double light = before.r + before.g + before.b, dark = after.r + after.g + after.b;
  EXPECT_LT(dark, light - 90) << "mean brightness " << dark << " against " << light;
}

}  // namespace
}  // namespace sky::test
