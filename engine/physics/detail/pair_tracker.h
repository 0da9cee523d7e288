// Turns the pairs of shapes touching after each step into enter, stay and exit events by
// comparing them with the previous step's (both lists sorted by pair key, so one merge pass
// does it, with no allocation once the lists have grown). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.h"

namespace sky {
class Collider;
}

namespace sky::physics_detail {

// A pair touching in this step; `a` is the shape with the smaller serial.
struct Touch {
  uint64_t key = 0;  // serial of a << 32 | serial of b
  Collider* a = nullptr;
  Collider* b = nullptr;
  uint32_t generationA = 0, generationB = 0;
  bool trigger = false;
  uint32_t firstContact = 0, contactCount = 0;  // into the world's contact store (seen from a)
  Vec3 velocityA, velocityB;                    // m/s before the solver
};

enum class PairEventKind : uint8_t { Enter, Stay, Exit };

struct PairEvent {
  PairEventKind kind = PairEventKind::Enter;
  Touch touch;  // for an exit: the pair as it entered, without contacts
};

uint64_t PairKey(uint32_t serialA, uint32_t serialB);

class PairTracker {
 public:
  // `touches` sorted by key, one per pair. Appends this step's events in key order.
  void Update(const std::vector<Touch>& touches, std::vector<PairEvent>& events);
  // Drops every pair of a shape that leaves the world, without events.
  void Forget(const Collider& c);
  // Drops every pair (a scene is going).
  void Clear();
  size_t size() const { return pairs_.size(); }

 private:
  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t generationA, generationB;
    bool trigger;
  };
  std::vector<Pair> pairs_, next_;
};

}  // namespace sky::physics_detail
