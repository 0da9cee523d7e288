/*
 * Checks that Data is a thin layer over the preference store: setters write straight to fixed
 * keys, getters read those keys back and fall back to defaults without storing them, and
 * DeleteData removes a chosen subset. Each test works through two views of the same state, Data's
 * own methods and the raw store, so a wrong key or a cached value shows up as a disagreement
 * between them.
 */
#include "game/base/data.h"

#include <gtest/gtest.h>

#include "game/base/prefs_array_codec.h"
#include "tests/game/core/game_fixture.h"

namespace sky::game::test {
namespace {

using Ints = std::vector<int32_t>;

class DataTest : public GameTest {
 protected:
  // Both objects are singletons that outlive a test. GameTest's constructor has already emptied
  // the store when a test body runs, so values written by one test don't reach the next.
  Data& data = Data::Instance();
  PreferenceStore& store = PreferenceStore::Instance();
};

TEST_F(DataTest, FreshInstallReadsTheDefaultsAndCreatesNoKeys) {
  EXPECT_EQ(data.GetPurchasedPlayer(), Ints{0});
  EXPECT_EQ(data.GetPurchaseItemList(), Ints{0});
  EXPECT_EQ(data.GetPurchaseCarList(), Ints{0});
  EXPECT_EQ(data.GetCoins(), 0);
  // The one scalar default here that isn't zero.
  EXPECT_EQ(data.getLuncherAmmo(), 3);
  EXPECT_EQ(data.GetPlayer(), 0);
  EXPECT_EQ(data.getAmmo(), 0);
  EXPECT_EQ(data.GetHeliTutorail(), 0);
  EXPECT_EQ(data.GetAchievementProgressData("kill 10 police man"), 0.0f);
  EXPECT_FALSE(data.GetAchievemenClaim("iskill 10 police man"));
  // Runs after all the reads above, so a getter that saved its default would leave an entry
  // behind.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(&Data::Instance(), &data);
}

TEST_F(DataTest, EveryItemIsWrittenUnderItsKeyAtOnce) {
  data.SetCoins(1250);
  data.SetPlayer(2);
  data.SetGuns(4);
  data.SetAmmo(90);
  data.SetLuncherAmmo(0);
  data.SetWatchVideo1(1);
  data.SetWatchVideo2(2);
  data.SetWatchVideo3(3);
  data.SetWatchVideo4(4);
  data.SetFirstTimeRun(1);
  data.SetToutial(1);
  data.SetHeliToutial(1);
  data.SetCalimAchivement(5);
  data.SetAchievementProgressData("kill 10 police man", 0.4f);
  data.SetAchievemenClaim("iskill 10 police man", true);
  const std::pair<const char*, int> ints[] = {
      {"coins", 1250}, {"Player", 2}, {"Guns", 4}, {"Ammo", 90}, {"LuncherAmmo", 0},
      {"GetWatchVideo1", 1}, {"GetWatchVideo2", 2}, {"GetWatchVideo3", 3}, {"GetWatchVideo4", 4},
      {"isFirstTimeRun", 1}, {"Toturial", 1}, {"ToturialHeli", 1}, {"claimAchivement", 5},
      {"iskill 10 police man", 1}};
  // No setter wrote -99, so a missing key fails the comparison even where the written value is 0,
  // as for LuncherAmmo.
  for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, -99), value) << key;
  EXPECT_EQ(store.GetFloat("kill 10 police man"), 0.4f);

  // The getters read the store, not a copy.
  store.SetInt("coins", 7);
  // Written behind Data's back: a getter that returned 3, the value set through Data, would be
  // using a copy.
  store.SetInt("GetWatchVideo3", 9);
  store.SetInt("isFirstTimeRun", 0);
  EXPECT_EQ(data.GetCoins(), 7);
  EXPECT_EQ(data.GetWatchVideo3(), 9);
  EXPECT_EQ(data.GetFirestTimeRun(), 0);
  EXPECT_EQ(data.GetToutial(), 1);
  EXPECT_EQ(data.GetCalimAchivement(), 5);
  EXPECT_TRUE(data.GetAchievemenClaim("iskill 10 police man"));

  data.SetPurchasedCarList({0, 3});
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("PurchasedCar"), (Ints{0, 3}));
  EXPECT_EQ(data.GetPurchaseCarList(), (Ints{0, 3}));
}

TEST_F(DataTest, DeleteDataRemovesExactlyCoinsGunsOwnedGunsAndAmmo) {
  data.SetCoins(500);
  data.SetGuns(2);
  data.SetPurchasedItemList({0, 2});
  data.SetAmmo(40);
  data.SetPlayer(1);
  data.SetPurchasedPlayer({0, 1});
  data.SetPurchasedCarList({0, 4});
  data.SetLuncherAmmo(7);
  data.SetHeliToutial(1);
  store.SetInt("mission", 3);

  data.DeleteData();

  for (const char* gone : {"coins", "Guns", "PurchasedItem", "Ammo"}) EXPECT_FALSE(store.HasKey(gone)) << gone;
  EXPECT_EQ(data.GetPurchaseItemList(), Ints{0});
  EXPECT_EQ(data.GetCoins(), 0);
  EXPECT_EQ(data.GetPlayer(), 1);
  EXPECT_EQ(data.GetPurchasedPlayer(), (Ints{0, 1}));
  EXPECT_EQ(data.GetPurchaseCarList(), (Ints{0, 4}));
  EXPECT_EQ(data.getLuncherAmmo(), 7);
  EXPECT_EQ(data.GetHeliTutorail(), 1);
  EXPECT_EQ(store.GetInt("mission"), 3);
  // What remains is the player, the owned players, the owned cars, LuncherAmmo, ToturialHeli and
  // mission. The count also shows that the getters which just returned defaults for deleted keys
  // didn't recreate them.
  EXPECT_EQ(store.Entries().size(), 6u);
}

}  // namespace
}  // namespace sky::game::test
