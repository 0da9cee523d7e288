/*
 * Cuts rectangles out of rectangles by working from their edges alone. Subtract returns all the
 * ground that is left, LargestPieceBeside a single rectangle of it. Both hand the input back whole
 * when nothing overlaps it.
 */
#include "content/city/city_geometry.h"

#include <algorithm>

namespace sky::content::city {

Rect Rect::Intersection(const Rect& o) const {
  return {std::max(x0, o.x0), std::max(z0, o.z0), std::min(x1, o.x1), std::min(z1, o.z1)};
}

std::vector<Rect> Subtract(const Rect& area, const std::vector<Rect>& holes) {
  std::vector<Rect> cut;
  // Clipping to the area first keeps every edge used below inside it, so no piece can reach past
  // the area.
  for (const Rect& h : holes)
    if (h.Overlaps(area)) cut.push_back(h.Intersection(area));
  if (cut.empty()) return {area};
  std::vector<float> xs{area.x0, area.x1}, zs{area.z0, area.z1};
  for (const Rect& h : cut) {
    xs.insert(xs.end(), {h.x0, h.x1});
    zs.insert(zs.end(), {h.z0, h.z1});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
  std::vector<Rect> out;
  for (size_t k = 0; k + 1 < zs.size(); ++k) {
    // Cells are tested at their middle, since Contains counts edges as inside and a corner could
    // match a neighbouring hole.
    const float zm = (zs[k] + zs[k + 1]) * 0.5f;
    size_t i = 0;
    while (i + 1 < xs.size()) {
      auto covered = [&](size_t c) {
        const float xm = (xs[c] + xs[c + 1]) * 0.5f;
        for (const Rect& h : cut)
          if (h.Contains(xm, zm)) return true;
        return false;
      };
      if (covered(i)) {
        ++i;
        continue;
      }
      // A 10 by 10 area with a hole from 4 to 6 both ways gives rows of one, two and one
      // rectangles.
      size_t end = i;
      while (end + 2 < xs.size() && !covered(end + 1)) ++end;
      out.push_back({xs[i], zs[k], xs[end + 1], zs[k + 1]});
      i = end + 1;
    }
  }
  return out;
}

Rect LargestPieceBeside(const Rect& lot, const Rect& hole) {
  if (!lot.Overlaps(hole)) return lot;
  // The strips share corners, as just one is returned. A hole reaching past a side makes that
  // strip empty; one covering the lot leaves the all-zero Rect.
  const Rect pieces[4] = {{lot.x0, lot.z0, hole.x0, lot.z1},
                          {hole.x1, lot.z0, lot.x1, lot.z1},
                          {lot.x0, lot.z0, lot.x1, hole.z0},
                          {lot.x0, hole.z1, lot.x1, lot.z1}};
  Rect best{};
  float bestArea = 0;
  for (const Rect& p : pieces) {
    if (p.empty()) continue;
    const float a = p.width() * p.depth();
    if (a > bestArea) bestArea = a, best = p;
  }
  return best;
}

}  // namespace sky::content::city
