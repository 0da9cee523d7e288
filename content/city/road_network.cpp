/*
 * Turns junction centres and streets into one indexed graph, and answers searches over it.
 * BuildRoadNetwork first makes the junctions, then the waypoint chain of each street, and last
 * packs the branches and sets phases and light poles, since each pass needs the indices of the one
 * before. Links are plain indices into the waypoints and junctions vectors, with -1 for none, so
 * reordering or erasing an element would break them. Neighbours reads these links, and
 * ReachableFrom walks the graph through it.
 */
#include "content/city/road_network.h"

#include <cmath>
#include <deque>
#include <limits>

namespace sky::content::city {

namespace {

// Branch slots by direction, clockwise from north: way1 north, way2 east, way3 south,
// way4 west (missing ones are skipped, so a T junction's branches are way1..way3).
int DirectionSlot(Vec2 d) {
  // Vec2's y holds world z here, so positive y is north. An exact diagonal counts as north or
  // south.
  if (std::abs(d.y) >= std::abs(d.x)) return d.y > 0 ? 0 : 2;
  return d.x > 0 ? 1 : 3;
}

// Metres from a junction centre to the first lane waypoint of a street: past the
// carriageway of the crossing street and its pedestrian crossing.
float FirstWaypointOffset(const RoadSettings& s) { return s.carriageway * 0.5f + 6.0f; }

}  // namespace

int RoadNetwork::spawnPointCount() const {
  int n = 0;
  for (const RoadWaypoint& w : waypoints) n += w.spawnPoint ? 1 : 0;
  return n;
}

// A junction centre's previous and next are branches too, so the list can name a waypoint twice.
// An index out of range gives an empty list.
std::vector<int> RoadNetwork::Neighbours(int index) const {
  std::vector<int> out;
  if (index < 0 || index >= static_cast<int>(waypoints.size())) return out;
  const RoadWaypoint& w = waypoints[static_cast<size_t>(index)];
  if (w.previous >= 0) out.push_back(w.previous);
  if (w.next >= 0) out.push_back(w.next);
  if (w.junction >= 0)
    for (int b : junctions[static_cast<size_t>(w.junction)].branches)
      if (b >= 0) out.push_back(b);
  return out;
}

int RoadNetwork::Nearest(Vec2 point) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const Vec3 p = waypoints[i].position;
    const float d = (Vec2{p.x, p.z} - point).sqrMagnitude();
    // Squared distances order the same as real ones and need no root. The strict comparison keeps
    // the lowest index on a tie.
    if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
  }
  return best;
}

std::vector<bool> RoadNetwork::ReachableFrom(int start) const {
  std::vector<bool> seen(waypoints.size(), false);
  if (start < 0 || start >= static_cast<int>(waypoints.size())) return seen;
  std::deque<int> open{start};
  // Marked when queued, not when taken out, so a waypoint enters the queue once even if several
  // neighbours name it.
  seen[static_cast<size_t>(start)] = true;
  while (!open.empty()) {
    int at = open.front();
    open.pop_front();
    for (int n : Neighbours(at))
      if (!seen[static_cast<size_t>(n)]) {
        seen[static_cast<size_t>(n)] = true;
        open.push_back(n);
      }
  }
  return seen;
}

RoadNetwork BuildRoadNetwork(const std::vector<Vec2>& centres, const std::vector<StreetSegment>& streets,
                             const RoadSettings& settings) {
  RoadNetwork net;
  const float y = settings.roadY + 0.5f;
  // Junction centres first; only junctions some street reaches are kept.
  std::vector<int> junctionOf(centres.size(), -1);
  for (const StreetSegment& s : streets)
    for (int end : {s.from, s.to}) {
      // A centre shared by several streets is made once, by the first street that names it; keys
      // outside the list are passed over.
      if (end < 0 || end >= static_cast<int>(centres.size()) || junctionOf[static_cast<size_t>(end)] >= 0) continue;
      const Vec2 c = centres[static_cast<size_t>(end)];
      RoadJunction j;
      j.name = "Junction_" + std::to_string(static_cast<int>(c.x)) + "_" + std::to_string(static_cast<int>(c.y));
      // Both indices are taken before the push_backs below, so they are the places the new
      // waypoint and junction will get.
      j.centre = static_cast<int>(net.waypoints.size());
      j.trafficTime = settings.greenSeconds;
      RoadWaypoint w;
      w.name = "Junction";
      w.position = {c.x, y, c.y};
      w.widthDistance = settings.laneHalfWidth;
      w.parentPath = j.name;
      w.junction = static_cast<int>(net.junctions.size());
      junctionOf[static_cast<size_t>(end)] = w.junction;
      net.waypoints.push_back(w);
      net.junctions.push_back(j);
    }

  // Per junction, the branch in each direction slot before they are packed.
  std::vector<std::array<int, 4>> slots(net.junctions.size(), {-1, -1, -1, -1});
  const float start = FirstWaypointOffset(settings);
  for (const StreetSegment& s : streets) {
    // With both ends in range, the first pass has given each a junction, so the junctionOf lookups
    // below cannot yield -1.
    if (s.from < 0 || s.to < 0 || s.from >= static_cast<int>(centres.size()) || s.to >= static_cast<int>(centres.size()))
      continue;
    const Vec2 along = s.b - s.a;
    const float length = along.magnitude();
    // With the default 10 m carriageway start is 11 m, so streets under 23 m get no chain. Their
    // junctions stay, possibly with no branches.
    if (length < 2 * start + 1.0f) continue;  // too short for a street of its own
    const Vec2 u = along / length;
    const float run = length - 2 * start;
    // At least three, so there is a middle waypoint to spawn at. A 100 m street with default
    // settings has a run of 78 m: 78 / 18 rounds up to 5 gaps, so 6 waypoints 15.6 m apart.
    const int count = std::max(3, static_cast<int>(std::ceil(run / settings.spacing)) + 1);
    const int first = static_cast<int>(net.waypoints.size());
    for (int k = 0; k < count; ++k) {
      const Vec2 p = s.a + u * (start + run * static_cast<float>(k) / static_cast<float>(count - 1));
      RoadWaypoint w;
      w.name = k == 0 ? "1" : k == count - 1 ? "2" : "Node" + std::to_string(k);
      w.position = {p.x, y, p.y};
      w.widthDistance = settings.laneHalfWidth;
      w.parentPath = s.name;
      w.spawnPoint = k > 0 && k < count - 1;
      w.previous = k == 0 ? -1 : first + k - 1;
      w.next = k == count - 1 ? -1 : first + k + 1;
      net.waypoints.push_back(w);
    }
    const int ja = junctionOf[static_cast<size_t>(s.from)], jb = junctionOf[static_cast<size_t>(s.to)];
    // The chain's open ends, -1 until now, are tied to the junction centres, so following next
    // from "1" passes "2" and arrives at the far junction.
    net.waypoints[static_cast<size_t>(first)].previous = net.junctions[static_cast<size_t>(ja)].centre;
    net.waypoints[static_cast<size_t>(first + count - 1)].next = net.junctions[static_cast<size_t>(jb)].centre;
    slots[static_cast<size_t>(ja)][static_cast<size_t>(DirectionSlot(u))] = first;
    // Seen from the far junction the street leaves the opposite way, hence -u, and its nearest
    // waypoint is the chain's last.
    slots[static_cast<size_t>(jb)][static_cast<size_t>(DirectionSlot(-u))] = first + count - 1;
  }

  const float half = settings.carriageway * 0.5f;
  for (size_t ji = 0; ji < net.junctions.size(); ++ji) {
    RoadJunction& j = net.junctions[ji];
    int bySlot[4] = {-1, -1, -1, -1};  // packed branch index of each direction slot
    for (int slot = 0; slot < 4; ++slot) {
      const int w = slots[ji][static_cast<size_t>(slot)];
      if (w < 0) continue;
      const Vec2 dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      // Branches are packed without holes, so bySlot remembers which branch number a direction
      // got. With north, south and west present, west is slot 3 but branch 2.
      bySlot[slot] = j.ways;
      j.branches[static_cast<size_t>(j.ways)] = w;
      j.branchDirections[static_cast<size_t>(j.ways)] = dirs[slot];
      ++j.ways;
    }
    // This reference stays valid because no waypoint is added from here on.
    RoadWaypoint& centre = net.waypoints[static_cast<size_t>(j.centre)];
    centre.previous = j.branches[0];
    // A dead end points both links at its one branch; a junction without branches keeps -1 in
    // both.
    centre.next = j.ways > 1 ? j.branches[1] : j.branches[0];
    auto bit = [&](int slot) { return bySlot[slot] >= 0 ? 1 << bySlot[slot] : 0; };
    // Opposite branches share a phase. With north, east and south as branches 0, 1 and 2, the
    // masks are 5 and 2. Three or more branches always cover both axes, so neither phase is empty
    // when the lights run.
    const int northSouth = bit(0) | bit(2), eastWest = bit(1) | bit(3);
    j.lights = j.ways >= 3;
    if (j.lights) {
      j.trafficNumbers = {northSouth, eastWest};
    } else {
      // One phase with every branch green: two ways give mask 3. No poles are planned.
      j.trafficNumbers = {(1 << j.ways) - 1};
      continue;
    }
    for (int b = 0; b < j.ways; ++b) {
      const Vec2 out = j.branchDirections[static_cast<size_t>(b)];
      const Vec2 incoming = -out;
      const Vec2 right{incoming.y, -incoming.x};
      const Vec2 c{centre.position.x, centre.position.z};
      // The pole stands to the right of the incoming cars, 0.7 m beyond the carriageway edge. For
      // the north branch with a 10 m carriageway that is 9.2 m north and 5.7 m west of the centre.
      const Vec2 foot = c + out * (half + 4.2f) + right * (half + 0.7f);
      TrafficLightPlan light;
      light.junction = static_cast<int>(ji);
      light.branch = b;
      light.waypoint = j.branches[static_cast<size_t>(b)];
      light.position = {foot.x, settings.roadY, foot.y};
      // Heading runs clockwise from north: 0 for the north branch, 90 for the east one.
      light.yaw = std::atan2(out.x, out.y) * 57.29578f;
      net.lights.push_back(light);
    }
  }
  return net;
}

}  // namespace sky::content::city
