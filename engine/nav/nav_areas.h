// Navigation areas: every navigable polygon carries an area id, and queries pick the
// areas they accept with a mask. Ids 1..kMaxNavArea are navigable; 0 marks geometry that
// blocks but is never walked on (walls, building blocks, water edges).
//
// How the game's numbers map: a mask bit stands for one area, bit (id - 1) for area id,
// so the game's "area mask 1" (bit 0) selects exactly the default walkable area
// (kWalkableArea), mask 2 the roads, 3 both, and kAllAreas (or -1 cast to unsigned)
// every area. Area 0 has no bit: it is never navigable.
#pragma once

#include <cstdint>

namespace sky {

using NavAreaMask = uint32_t;

inline constexpr int kNotWalkableArea = 0;  // solid, never navigable
inline constexpr int kWalkableArea = 1;     // pavements, squares, floors: the default
inline constexpr int kRoadArea = 2;         // roads: walkable, but paths avoid them (cost 3)
inline constexpr int kMaxNavArea = 16;      // highest area id (one polygon flag bit each)

inline constexpr NavAreaMask kAllAreas = 0xFFFFFFFFu;

// The mask bit of one area id (0 for area 0 and ids out of range).
constexpr NavAreaMask AreaMask(int area) {
  return area >= 1 && area <= kMaxNavArea ? NavAreaMask{1} << (area - 1) : 0;
}
inline constexpr NavAreaMask kWalkableMask = AreaMask(kWalkableArea);  // == 1
inline constexpr NavAreaMask kRoadMask = AreaMask(kRoadArea);          // == 2

constexpr bool MaskHasArea(NavAreaMask mask, int area) { return (mask & AreaMask(area)) != 0; }

}  // namespace sky
