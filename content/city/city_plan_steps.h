// The steps PlanCity runs, one file each: streets and ground, the places, the buildings,
// the street furniture. Internal to the city planner.
#pragma once

#include <vector>

#include "content/city/city_plan.h"
#include "content/city/city_random.h"

namespace sky::content::city {

struct PlanContext {
  CityPlan& plan;
  CityRandom& random;
  std::vector<int> cellArea;     // per block cell (j * columns + i): index into layout.areas, or -1
  std::vector<Rect> reserved;    // ground buildings must keep off (places, pools, the wheel's plaza)
  std::vector<Vec2> keepClear;   // points street furniture keeps away from (doors, spawns)
  std::vector<Vec2> openings;    // spawn points and doorways: kept open (no tree crown over the camera
                                 // behind a player, nothing in front of a door)

  const CityLayout& layout() const { return plan.layout; }
  const GridSpec& grid() const { return plan.layout.grid; }
  int AreaAt(int i, int j) const;
  // A block cell's rectangle between its sidewalks.
  Rect CellRect(int i, int j) const;
  // An area's rectangle between its sidewalks (its cells and the streets between them).
  Rect AreaRect(const Area& area) const;
  // Whether street furniture may stand at (x, z) (clear of doors, spawns, buildings, water
  // and the road).
  bool FreeForProp(float x, float z, float clearance) const;
};

// Streets, junctions, the road network, carriageways, crossings and raised ground of the
// blocks, areas and waterfront, the water volumes and the wheel.
void PlanStreetsAndGround(PlanContext& c);
// The layout's places: their buildings, volumes, points and reserved ground.
void PlanPlaces(PlanContext& c);
// The blocks' buildings, from the seed.
void PlanBuildings(PlanContext& c);
// Lamps, trees, benches, bins, hydrants, bollards, planters and fountains.
void PlanProps(PlanContext& c);

// Raised ground pieces for `area` less `holes`, of one kind.
void AddGround(CityPlan& plan, const Rect& area, const std::vector<Rect>& holes, float top, GroundKind kind);

}  // namespace sky::content::city
