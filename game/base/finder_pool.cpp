/*
 * Keeps one collector per tag and refreshes, once a frame, those asked for since the last refresh.
 */
#include "game/base/finder_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace sky::game {

TargetCollector* FinderPool::FindTargetTag(std::string_view tag) {
  if (tag.empty()) {
    log::Warning("FinderPool: FindTargetTag without a tag ignored");
    return nullptr;
  }
  if (auto it = TargetList.find(tag); it != TargetList.end()) {
    it->second.IsActive = true;
    // Adding other tags leaves this pointer valid, as map nodes do not move; ClearTarget ends it.
    return &it->second;
  }
  auto made = TargetList.emplace(std::string(tag), TargetCollector(std::string(tag))).first;
  made->second.Refresh(scene());
  return nullptr;
}

void FinderPool::Update() {
  int refreshed = 0;
  for (auto& [tag, collector] : TargetList) {
    if (!collector.IsActive) continue;
    collector.Refresh(scene());
    // Clearing the mark means the tag must be asked for again to be refreshed next time.
    collector.IsActive = false;
    ++refreshed;
  }
  TargetTypeCount = std::max(TargetTypeCount, refreshed);
}

}  // namespace sky::game
