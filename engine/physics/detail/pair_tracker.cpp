/*
 * Each Update merges the stored pairs with this step's touches, builds the next list in next_ and
 * swaps it in. Shape pairs also keep every collider's touchCount in step with the stored list.
 * Pairs hold raw pointers that later calls dereference, so a shape must be forgotten before it is
 * destroyed.
 */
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
  auto enter = [&](const Touch& t) {
    ++t.a->state().touchCount;
    ++t.b->state().touchCount;
    events.push_back({PairEventKind::Enter, t});
    next_.push_back({t.key, t.a, t.b, t.generationA, t.generationB, t.trigger});
  };
  auto stay = [&](const Pair& p, const Touch& t) {
    // The exit carries the old trigger flag and the enter the new one; touchCount drops and rises
    // again, and enter stores the pair once.
    if (p.trigger != t.trigger) {
      // A shape turned trigger (or back): the old pair ends, a new one begins.
      exit(p);
      enter(t);
      return;
    }
    events.push_back({PairEventKind::Stay, t});
    // Pairs are appended in merge order, which leaves next_ sorted by key as the next merge
    // requires.
    next_.push_back({t.key, t.a, t.b, t.generationA, t.generationB, t.trigger});
  };
  MergeByKey(pairs_, touches, exit, enter, stay);
  pairs_.swap(next_);
}

void PairTracker::Forget(const Collider& c) {
  if (c.state().touchCount == 0) return;
  // The predicate also lowers the counts, which works because remove_if applies it exactly once to
  // each element.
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
    // Set to zero rather than decremented: the whole list goes, so a shape in several pairs ends
    // at zero anyway.
    p.a->state().touchCount = 0;
    p.b->state().touchCount = 0;
  }
  pairs_.clear();
}

// Body pairs touch no counters, so a repeated pair just replaces its stored touch, and the Forget
// overloads always scan the list.
void BodyPairTracker::Update(const std::vector<BodyTouch>& touches, std::vector<BodyPairEvent>& events) {
  next_.clear();
  MergeByKey(
      pairs_, touches, [&](const BodyTouch& p) { events.push_back({PairEventKind::Exit, p}); },
      [&](const BodyTouch& t) {
        events.push_back({PairEventKind::Enter, t});
        next_.push_back(t);
      },
      [&](const BodyTouch&, const BodyTouch& t) {
        events.push_back({PairEventKind::Stay, t});
        next_.push_back(t);
      });
  pairs_.swap(next_);
}

void BodyPairTracker::Forget(const Collider& trigger) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const BodyTouch& p) { return p.trigger == &trigger; }),
               pairs_.end());
}

void BodyPairTracker::Forget(const Rigidbody& body) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const BodyTouch& p) { return p.body == &body; }),
               pairs_.end());
}

}  // namespace sky::physics_detail
