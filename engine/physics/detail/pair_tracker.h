// Turns the pairs touching after each step into enter, stay and exit events by comparing
// them with the previous step's (both lists sorted by pair key, so one merge pass does it,
// with no allocation once the lists have grown). Two kinds of pair: two shapes, and a
// trigger volume with a body (any of the body's solid shapes inside it). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.h"

namespace sky {
class Collider;
class Rigidbody;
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

// Walks two key-sorted lists at once: `exit` for keys only in `before`, `enter` for keys
// only in `now`, `stay` for keys in both.
template <typename Before, typename Now, typename Exit, typename Enter, typename Stay>
void MergeByKey(const std::vector<Before>& before, const std::vector<Now>& now, Exit&& exit, Enter&& enter,
                Stay&& stay) {
  size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
      exit(before[i++]);
    } else if (i == before.size() || now[j].key < before[i].key) {
      enter(now[j++]);
    } else {
      stay(before[i++], now[j++]);
    }
  }
}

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

// A trigger volume overlapped by at least one solid shape of a body in this step.
struct BodyTouch {
  uint64_t key = 0;  // serial of the volume << 32 | serial of the body
  Collider* trigger = nullptr;
  Rigidbody* body = nullptr;
  uint32_t triggerGeneration = 0, bodyGeneration = 0;
};

struct BodyPairEvent {
  PairEventKind kind = PairEventKind::Enter;
  BodyTouch touch;
};

class BodyPairTracker {
 public:
  // `touches` sorted by key, one per pair. Appends this step's events in key order.
  void Update(const std::vector<BodyTouch>& touches, std::vector<BodyPairEvent>& events);
  // Drop the pairs of a volume or of a body that leaves the world, without events.
  void Forget(const Collider& trigger);
  void Forget(const Rigidbody& body);
  void Clear() { pairs_.clear(); }
  size_t size() const { return pairs_.size(); }

 private:
  std::vector<BodyTouch> pairs_, next_;
};

}  // namespace sky::physics_detail
