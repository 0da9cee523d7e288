// The scene's tag finder: seekers and launchers ask it for the objects bearing a tag.
// A tag asked for the first time is collected then and the call answers none; from then
// on each ask marks its collector, and every frame the marked collectors are collected
// afresh, so tags nobody asks for stop costing anything. Collectors live until
// ClearTarget; ask again each frame rather than keeping the pointer. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/base/target_collector.h"

namespace sky::game {

class FinderPool : public Component {
 public:
  std::map<std::string, TargetCollector, std::less<>> TargetList;  // collector per tag
  int TargetTypeCount = 0;  // the most tags refreshed in one frame so far

  // The collector of `tag` (marked as asked for), or null the first time a tag is asked
  // for (its collector is made and filled now) and for an empty tag.
  TargetCollector* FindTargetTag(std::string_view tag);
  // Forgets every collector.
  void ClearTarget() { TargetList.clear(); }

  void Update() override;
};

}  // namespace sky::game
