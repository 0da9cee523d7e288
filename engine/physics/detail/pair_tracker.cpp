#include "engine/physics/detail/pair_tracker.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/detail/collider_state.h"

namespace sky::physics_detail {

uint64_t PairKey(uint32_t serialA, uint32_t serialB) {
  return serialA < serialB ? (uint64_t{serialA} << 32) | serialB : (uint64_t{serialB} << 32) | serialA;
}

void PairTracker::Update(const std::vector<Touch>& touches, std::vector<PairEvent>& events) {
  next_.clear();
  size_t i = 0, j = 0;
  auto exit = [&](const Pair& p) {
    Touch t;
    t.key = p.key;
    t.a = p.a;
    t.b = p.b;
    t.generationA = p.generationA;
    t.generationB = p.generationB;
    t.trigger = p.trigger;
    events.push_back({PairEventKind::Exit, t});
    --p.a->state().touchCount;
    --p.b->state().touchCount;
  };
  auto keep = [&](const Touch& t) {
    next_.push_back({t.key, t.a, t.b, t.generationA, t.generationB, t.trigger});
  };
  while (i < pairs_.size() || j < touches.size()) {
    if (j == touches.size() || (i < pairs_.size() && pairs_[i].key < touches[j].key)) {
      exit(pairs_[i++]);
    } else if (i == pairs_.size() || touches[j].key < pairs_[i].key) {
      const Touch& t = touches[j++];
      ++t.a->state().touchCount;
      ++t.b->state().touchCount;
      events.push_back({PairEventKind::Enter, t});
      keep(t);
    } else {
      const Pair& p = pairs_[i++];
      const Touch& t = touches[j++];
      if (p.trigger != t.trigger) {
        // A shape turned trigger (or back): the old pair ends, a new one begins.
        exit(p);
        ++t.a->state().touchCount;
        ++t.b->state().touchCount;
        events.push_back({PairEventKind::Enter, t});
      } else {
        events.push_back({PairEventKind::Stay, t});
      }
      keep(t);
    }
  }
  pairs_.swap(next_);
}

void PairTracker::Forget(const Collider& c) {
  if (c.state().touchCount == 0) return;
  auto gone = [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    --p.a->state().touchCount;
    --p.b->state().touchCount;
    return true;
  };
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

void PairTracker::Clear() {
  for (const Pair& p : pairs_) {
    p.a->state().touchCount = 0;
    p.b->state().touchCount = 0;
  }
  pairs_.clear();
}

}  // namespace sky::physics_detail
