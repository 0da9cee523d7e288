// The scene objects bearing one tag, as the tag finder last collected them, and whether
// anyone asked for them since that refresh. The list is refreshed at most once a frame
// and only while asked for, so an entry may have been destroyed since: Targets hold weak
// references that read as empty then, and liveTargets() leaves them out. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class Scene;
}

namespace sky::game {

class TargetCollector {
 public:
  explicit TargetCollector(std::string tag) : tag_(std::move(tag)) {}

  std::vector<Ref<GameObject>> Targets;  // the tagged objects at the last refresh
  bool IsActive = false;                 // asked for since the last refresh

  const std::string& tag() const { return tag_; }
  // Targets = every shown object bearing the tag now, except those being destroyed.
  void Refresh(const Scene& scene);
  // The targets still alive and not being destroyed, in the order found.
  std::vector<GameObject*> liveTargets() const;

 private:
  std::string tag_;
};

}  // namespace sky::game
