// Typed access to what the game remembers between runs: coins, the selected character,
// what the player owns, ammunition, tutorial flags, video-offer progress and
// achievements. Every getter reads the preference store and every setter writes it at
// once; nothing is cached, so two readers always agree. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sky::game {

class Data {
 public:
  // The single instance, made on first use.
  static Data& Instance();

  int GetCoins() const;  // "coins", default 0
  void SetCoins(int coins);
  int GetPlayer() const;  // "Player": selected character index, default 0
  void SetPlayer(int index);

  // Owned character, gun and vehicle indices; each reads [0] until first stored.
  std::vector<int32_t> GetPurchasedPlayer() const;  // "PurchasePlayer"
  void SetPurchasedPlayer(const std::vector<int32_t>& indices);
  std::vector<int32_t> GetPurchaseItemList() const;  // "PurchasedItem", in purchase order
  void SetPurchasedItemList(const std::vector<int32_t>& indices);
  std::vector<int32_t> GetPurchaseCarList() const;  // "PurchasedCar"
  void SetPurchasedCarList(const std::vector<int32_t>& indices);

  void SetGuns(int index);  // "Guns": the last gun bought (nothing reads it)

  int getAmmo() const;  // "Ammo": gun ammunition between plays, default 0
  void SetAmmo(int ammo);
  int getLuncherAmmo() const;  // "LuncherAmmo": rocket-launcher ammunition, default 3
  void SetLuncherAmmo(int ammo);

  // Progress of the four video offers, "GetWatchVideo1" .. "GetWatchVideo4", default 0.
  int GetWatchVideo1() const;
  int GetWatchVideo2() const;
  int GetWatchVideo3() const;
  int GetWatchVideo4() const;
  void SetWatchVideo1(int value);
  void SetWatchVideo2(int value);
  void SetWatchVideo3(int value);
  void SetWatchVideo4(int value);

  int GetFirestTimeRun() const;  // "isFirstTimeRun": the intro has been seen, default 0
  void SetFirstTimeRun(int value);
  int GetToutial() const;  // "Toturial": the on-foot tutorial is done, default 0
  void SetToutial(int value);
  int GetHeliTutorail() const;  // "ToturialHeli": 1 = never show the flying tutorial again
  void SetHeliToutial(int value);
  int GetCalimAchivement() const;  // "claimAchivement": claimable achievements, default 0
  void SetCalimAchivement(int value);

  // Progress of the achievement stored under its name, default 0.
  float GetAchievementProgressData(const std::string& name) const;
  void SetAchievementProgressData(const std::string& name, float progress);
  // Whether an achievement's reward was claimed; the caller supplies the whole key
  // ("is" + the achievement's name). Default false.
  bool GetAchievemenClaim(const std::string& key) const;
  void SetAchievemenClaim(const std::string& key, bool claimed);

  // The main menu's confirmed reset: deletes "coins", "Guns", "PurchasedItem" and "Ammo".
  void DeleteData();

 private:
  Data() = default;
};

}  // namespace sky::game
