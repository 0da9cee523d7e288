/*
 * Maps each remembered value to a fixed key in the preference store. Single numbers go straight to
 * the store, while lists and claim flags pass through PrefsArrayCodec. The object holds no state
 * of its own. The key strings are what ties a getter to its setter and to values already saved, so
 * their spelling, odd as it is in places, has to stay: a renamed key would read as its default.
 */
#include "game/base/data.h"

#include "engine/prefs/preference_store.h"
#include "game/base/prefs_array_codec.h"

namespace sky::game {

namespace {

PreferenceStore& Store() { return PreferenceStore::Instance(); }

// Owned-item lists read as [0] (the first item comes free) until first stored.
std::vector<int32_t> OwnedList(const std::string& key) { return PrefsArrayCodec::GetIntArray(key, 0, 1); }

}  // namespace

// Construction of a function-local static happens once, on the first call, even if threads race
// for it; that does not extend to the getters and setters.
Data& Data::Instance() {
  static Data instance;
  return instance;
}

int Data::GetCoins() const { return Store().GetInt("coins", 0); }
void Data::SetCoins(int coins) { Store().SetInt("coins", coins); }
// The default 0 agrees with the owned list's default of [0], so the character selected at first is
// one the player owns.
int Data::GetPlayer() const { return Store().GetInt("Player", 0); }
void Data::SetPlayer(int index) { Store().SetInt("Player", index); }

std::vector<int32_t> Data::GetPurchasedPlayer() const { return OwnedList("PurchasePlayer"); }
// Takes the whole list, not an index to add: to record a purchase, read the list, append to it and
// store the result.
void Data::SetPurchasedPlayer(const std::vector<int32_t>& indices) { PrefsArrayCodec::SetIntArray("PurchasePlayer", indices); }
std::vector<int32_t> Data::GetPurchaseItemList() const { return OwnedList("PurchasedItem"); }
void Data::SetPurchasedItemList(const std::vector<int32_t>& indices) { PrefsArrayCodec::SetIntArray("PurchasedItem", indices); }
std::vector<int32_t> Data::GetPurchaseCarList() const { return OwnedList("PurchasedCar"); }
void Data::SetPurchasedCarList(const std::vector<int32_t>& indices) { PrefsArrayCodec::SetIntArray("PurchasedCar", indices); }

void Data::SetGuns(int index) { Store().SetInt("Guns", index); }

int Data::getAmmo() const { return Store().GetInt("Ammo", 0); }
void Data::SetAmmo(int ammo) { Store().SetInt("Ammo", ammo); }
// Starts at 3 where gun ammunition starts at 0, and DeleteData leaves this key alone.
int Data::getLuncherAmmo() const { return Store().GetInt("LuncherAmmo", 3); }
void Data::SetLuncherAmmo(int ammo) { Store().SetInt("LuncherAmmo", ammo); }

int Data::GetWatchVideo1() const { return Store().GetInt("GetWatchVideo1", 0); }
int Data::GetWatchVideo2() const { return Store().GetInt("GetWatchVideo2", 0); }
int Data::GetWatchVideo3() const { return Store().GetInt("GetWatchVideo3", 0); }
int Data::GetWatchVideo4() const { return Store().GetInt("GetWatchVideo4", 0); }
// The setters write keys that begin with "Get" because those are the ones the getters read.
void Data::SetWatchVideo1(int value) { Store().SetInt("GetWatchVideo1", value); }
void Data::SetWatchVideo2(int value) { Store().SetInt("GetWatchVideo2", value); }
void Data::SetWatchVideo3(int value) { Store().SetInt("GetWatchVideo3", value); }
void Data::SetWatchVideo4(int value) { Store().SetInt("GetWatchVideo4", value); }

int Data::GetFirestTimeRun() const { return Store().GetInt("isFirstTimeRun", 0); }
void Data::SetFirstTimeRun(int value) { Store().SetInt("isFirstTimeRun", value); }
int Data::GetToutial() const { return Store().GetInt("Toturial", 0); }
void Data::SetToutial(int value) { Store().SetInt("Toturial", value); }
int Data::GetHeliTutorail() const { return Store().GetInt("ToturialHeli", 0); }
void Data::SetHeliToutial(int value) { Store().SetInt("ToturialHeli", value); }
int Data::GetCalimAchivement() const { return Store().GetInt("claimAchivement", 0); }
void Data::SetCalimAchivement(int value) { Store().SetInt("claimAchivement", value); }

// The name is used as the key unchanged, in the same store as the fixed keys, so an achievement
// named "coins" would share the coin balance's key.
float Data::GetAchievementProgressData(const std::string& name) const { return Store().GetFloat(name, 0.0f); }
void Data::SetAchievementProgressData(const std::string& name, float progress) { Store().SetFloat(name, progress); }
bool Data::GetAchievemenClaim(const std::string& key) const { return PrefsArrayCodec::GetBool(key); }
void Data::SetAchievemenClaim(const std::string& key, bool claimed) { PrefsArrayCodec::SetBool(key, claimed); }

// Deleting a key brings its getter's default back: coins and ammunition read 0 and the owned guns
// read [0]. The selected character, owned characters and vehicles, and tutorial flags are kept.
void Data::DeleteData() {
  for (const char* key : {"coins", "Guns", "PurchasedItem", "Ammo"}) Store().DeleteKey(key);
}

}  // namespace sky::game
