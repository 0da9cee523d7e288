#include "engine/physics/detail/layer_matrix.h"

#include <array>
#include <unordered_set>

#include "engine/physics/collider.h"
#include "engine/physics/detail/collider_state.h"

namespace sky::physics_detail {

namespace {

constexpr int kLayers = 32;

std::array<uint32_t, kLayers>& Matrix() {
  static std::array<uint32_t, kLayers> rows = [] {
    std::array<uint32_t, kLayers> r;
    r.fill(~uint32_t{0});
    return r;
  }();
  return rows;
}

std::unordered_set<uint64_t>& Ignored() {
  static std::unordered_set<uint64_t> pairs;
  return pairs;
}

uint64_t Key(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

bool Valid(int layer) { return layer >= 0 && layer < kLayers; }

}  // namespace

bool LayersCollide(int a, int b) {
  if (!Valid(a) || !Valid(b)) return true;
  return (Matrix()[a] >> b) & 1u;
}

void SetLayersCollide(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  auto& m = Matrix();
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

void ResetLayerMatrix() { Matrix().fill(~uint32_t{0}); }

void SetPairIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  ColliderState& sa = a.state();
  ColliderState& sb = b.state();
  const uint64_t key = Key(sa.serial, sb.serial);
  auto& set = Ignored();
  if (ignore) {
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
  return Ignored().count(Key(sa.serial, sb.serial)) > 0;
}

void ForgetIgnoredPairs(Collider& c) {
  ColliderState& s = c.state();
  if (s.ignoreCount == 0) return;
  // The partners' counts must drop too; they are found through the live-shape registry.
  auto& set = Ignored();
  for (auto it = set.begin(); it != set.end();) {
    const uint32_t lo = static_cast<uint32_t>(*it >> 32), hi = static_cast<uint32_t>(*it);
    if (lo == s.serial || hi == s.serial) {
      const uint32_t other = lo == s.serial ? hi : lo;
      if (Collider* partner = ColliderBySerial(other)) --partner->state().ignoreCount;
      it = set.erase(it);
    } else {
      ++it;
    }
  }
  s.ignoreCount = 0;
}

}  // namespace sky::physics_detail
