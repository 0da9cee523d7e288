/*
 * Keeps two symmetric relations: which layers collide, as bit rows, and which shape pairs ignore
 * each other, as one set of serial keys. A shape's ignoreCount equals the number of set entries
 * naming it, so a zero count on either side answers a query without a hash lookup.
 */
#include "engine/physics/detail/layer_matrix.h"

#include <unordered_set>

#include "engine/physics/collider.h"
#include "engine/physics/detail/collider_state.h"

namespace sky::physics_detail {

uint32_t g_layerMatrix[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

namespace {

constexpr int kLayers = 32;

std::unordered_set<uint64_t>& Ignored() {
  static std::unordered_set<uint64_t> pairs;
  return pairs;
}

// The smaller serial goes in the high half, so argument order does not matter: (7, 3) and (3, 7)
// both give 3 << 32 | 7.
uint64_t Key(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

bool Valid(int layer) { return layer >= 0 && layer < kLayers; }

}  // namespace

void SetLayersCollide(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  uint32_t* m = g_layerMatrix;
  if (collide) {
    // LayersCollide reads only row a, so both rows must change together or the answer would depend
    // on argument order.
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

void ResetLayerMatrix() {
  for (uint32_t& row : g_layerMatrix) row = ~uint32_t{0};
}

void SetPairIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  ColliderState& sa = a.state();
  ColliderState& sb = b.state();
  const uint64_t key = Key(sa.serial, sb.serial);
  auto& set = Ignored();
  if (ignore) {
    // Counts move only when the set really changes; ignoring the same pair twice must not count it
    // twice.
    if (set.insert(key).second) {
      ++sa.ignoreCount;
      ++sb.ignoreCount;
    }
  } else if (set.erase(key)) {
    --sa.ignoreCount;
    --sb.ignoreCount;
  }
}

bool PairIgnored(const Collider& a, const Collider& b) {
  const ColliderState& sa = a.state();
  const ColliderState& sb = b.state();
  if (sa.ignoreCount == 0 || sb.ignoreCount == 0) return false;
  return SerialsIgnored(sa.serial, sb.serial);
}

bool SerialsIgnored(uint32_t a, uint32_t b) { return Ignored().count(Key(a, b)) > 0; }

void ForgetIgnoredPairs(Collider& c) {
  ColliderState& s = c.state();
  if (s.ignoreCount == 0) return;
  // The partners' counts must drop too; they are found through the live-shape registry.
  auto& set = Ignored();
  for (auto it = set.begin(); it != set.end();) {
    const uint32_t lo = static_cast<uint32_t>(*it >> 32), hi = static_cast<uint32_t>(*it);
    if (lo == s.serial || hi == s.serial) {
      const uint32_t other = lo == s.serial ? hi : lo;
      // The lookup gives null for a partner that is no longer live, which then has no count to
      // lower.
      if (Collider* partner = ColliderBySerial(other)) --partner->state().ignoreCount;
      // Erasing invalidates the iterator, so the walk continues from the one erase returns.
      it = set.erase(it);
    } else {
      ++it;
    }
  }
  s.ignoreCount = 0;
}

}  // namespace sky::physics_detail
