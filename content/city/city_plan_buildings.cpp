// The blocks' buildings: each block is cut into lots by its district's pattern, and each
// lot gets a building of the district's height range, style and palette, drawn from the
// seed. Lots on the places' ground shrink away from it or stay empty.
#include <algorithm>
#include <array>

#include "content/city/city_plan_steps.h"

namespace sky::content::city {

namespace {

// A building's height is its storeys times this plus kLobbyExtra, so ten storeys stand 34 m high.
constexpr float kFloorHeight = 3.3f;    // metres per storey
constexpr float kLobbyExtra = 1.0f;     // the ground floor is this much taller
constexpr float kLotGap = 1.6f;         // metres between neighbouring buildings
constexpr float kMinSide = 8.0f;        // metres: narrower lots stay empty

const std::array<Colour, 6> kTowerColours{{{0.55f, 0.65f, 0.76f},
                                            {0.46f, 0.57f, 0.62f},
                                            {0.72f, 0.74f, 0.78f},
                                            {0.40f, 0.50f, 0.60f},
                                            {0.66f, 0.63f, 0.56f},
                                            {0.36f, 0.44f, 0.52f}}};
const std::array<Colour, 7> kOfficeColours{{{0.82f, 0.78f, 0.70f},
                                             {0.72f, 0.72f, 0.70f},
                                             {0.64f, 0.60f, 0.54f},
                                             {0.78f, 0.73f, 0.62f},
                                             {0.56f, 0.61f, 0.66f},
                                             {0.86f, 0.83f, 0.77f},
                                             {0.68f, 0.56f, 0.48f}}};
const std::array<Colour, 8> kHomeColours{{{0.74f, 0.43f, 0.33f},
                                           {0.82f, 0.64f, 0.46f},
                                           {0.88f, 0.82f, 0.68f},
                                           {0.63f, 0.50f, 0.42f},
                                           {0.78f, 0.71f, 0.58f},
                                           {0.68f, 0.37f, 0.30f},
                                           {0.86f, 0.76f, 0.62f},
                                           {0.71f, 0.68f, 0.62f}}};

// Storey counts the building models come in (fewer distinct models, fewer draw calls).
int SnapFloors(int floors, BuildingStyle style) {
  // Homes keep any count from 1 to 8; only the other styles go through the steps below.
  if (style == BuildingStyle::Residential) return std::clamp(floors, 1, 8);
  static constexpr int kSteps[] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 40, 45, 50, 60, 70, 80};
  int best = kSteps[0];
  // A strictly smaller distance is needed to replace the best step, so with the steps in ascending
  // order a tie goes to the lower one: 9 floors become 8, not 10. Counts outside the table end at
  // its nearest end, 1 giving 2 and 100 giving 80.
  for (int s : kSteps)
    if (std::abs(s - floors) < std::abs(best - floors)) best = s;
  return best;
}

// Takes a palette entry for the style, then shifts each channel by up to 0.04 on its own, clamped
// to 0..1. The braced return evaluates its parts from left to right, so red, green and blue take
// their random numbers in a fixed order.
Colour PickColour(CityRandom& r, BuildingStyle style) {
  Colour c;
  switch (style) {
    case BuildingStyle::Tower: c = kTowerColours[static_cast<size_t>(r.Between(0, kTowerColours.size() - 1))]; break;
    case BuildingStyle::Office: c = kOfficeColours[static_cast<size_t>(r.Between(0, kOfficeColours.size() - 1))]; break;
    case BuildingStyle::Residential: c = kHomeColours[static_cast<size_t>(r.Between(0, kHomeColours.size() - 1))]; break;
  }
  const float j = 0.04f;
  return {std::clamp(c.r + r.Range(-j, j), 0.0f, 1.0f), std::clamp(c.g + r.Range(-j, j), 0.0f, 1.0f),
          std::clamp(c.b + r.Range(-j, j), 0.0f, 1.0f), 1.0f};
}

// Cuts `length` into `parts` pieces of slightly different sizes.
std::vector<float> Split(CityRandom& r, float length, int parts) {
  std::vector<float> w(static_cast<size_t>(parts));
  float total = 0;
  // Weights between 0.75 and 1.25 are scaled so the pieces add up to the length again: weights
  // 0.75 and 1.25 over 80 m give 30 m and 50 m. No piece is more than 5/3 of another.
  for (float& v : w) total += (v = r.Range(0.75f, 1.25f));
  for (float& v : w) v *= length / total;
  return w;
}

// The first district in the list that contains the cell wins, so list order settles overlaps. The
// result refers into the layout and lives only as long as it does.
const District& DistrictOf(const CityLayout& L, int i, int j) {
  for (const District& d : L.districts)
    if (d.cells.Contains(i, j)) return d;
  return L.defaultDistrict;
}

// One roll picks the lot counts along x and z. With an even roll, towers get 1 x 1 in 25% of
// blocks, 2 x 1 and 1 x 2 in 20% each and 2 x 2 in the remaining 35%.
void PickPattern(CityRandom& r, BuildingStyle style, int& nx, int& nz) {
  const float roll = r.Value();
  switch (style) {
    case BuildingStyle::Tower:
      if (roll < 0.25f) nx = 1, nz = 1;
      else if (roll < 0.45f) nx = 2, nz = 1;
      else if (roll < 0.65f) nx = 1, nz = 2;
      else nx = 2, nz = 2;
      return;
    case BuildingStyle::Office:
      if (roll < 0.4f) nx = 2, nz = 2;
      else if (roll < 0.7f) nx = 3, nz = 2;
      else nx = 2, nz = 3;
      return;
    case BuildingStyle::Residential:
      if (roll < 0.5f) nx = 3, nz = 3;
      else if (roll < 0.75f) nx = 3, nz = 2;
      else nx = 2, nz = 3;
      return;
  }
}

}  // namespace

// Has to run after the steps that fill c.reserved, PlanPlaces among them, because lots are trimmed
// against it. All draws come from the one stream in c.random, so adding, removing or reordering a
// draw changes every building planned after it.
void PlanBuildings(PlanContext& c) {
  CityPlan& plan = c.plan;
  const CityLayout& L = c.layout();
  const float pave = L.pavementHeight();
  for (int j = 0; j < c.grid().rows; ++j)
    for (int i = 0; i < c.grid().columns; ++i) {
      // Cells that belong to an area get no lots and draw no random numbers.
      if (c.AreaAt(i, j) >= 0) continue;
      const Rect block = c.CellRect(i, j);
      const District& d = DistrictOf(L, i, j);
      int nx = 1, nz = 1;
      PickPattern(c.random, d.style, nx, nz);
      const std::vector<float> wx = Split(c.random, block.width(), nx), wz = Split(c.random, block.depth(), nz);
      float z = block.z0;
      // Counts lot positions, not buildings: it also advances past lots that stay empty. In a 3 x
      // 3 block the courtyard takes number 4, so no building there has a name ending in _4.
      int k = 0;
      for (int b = 0; b < nz; ++b) {
        float x = block.x0;
        for (int a = 0; a < nx; ++a, ++k) {
          Rect lot{x, z, x + wx[static_cast<size_t>(a)], z + wz[static_cast<size_t>(b)]};
          // Moves on by the untrimmed edge, before the setbacks below and before either continue;
          // otherwise one lot's trimming would shift its neighbours.
          x = lot.x1;
          const bool west = a == 0, east = a == nx - 1, south = b == 0, north = b == nz - 1;
          if (!(west || east || south || north)) continue;  // the middle of a 3 x 3 block is a courtyard
          // Gaps between neighbours; a small setback from the street.
          const float setback = d.style == BuildingStyle::Tower ? c.random.Range(0.5f, 3.0f) : c.random.Range(0.0f, 1.0f);
          // A street side takes the setback, and a side shared with a neighbour takes half the
          // gap: 0.8 m from each lot makes the 1.6 m between them.
          lot.x0 += west ? setback : kLotGap * 0.5f;
          lot.x1 -= east ? setback : kLotGap * 0.5f;
          lot.z0 += south ? setback : kLotGap * 0.5f;
          lot.z1 -= north ? setback : kLotGap * 0.5f;
          if (nx == 1 && nz == 1) {
            // A lone tower stands back in its own small plaza.
            const float share = c.random.Range(0.55f, 0.72f);
            lot = Rect::Around(lot.centre(), lot.size() * share);
          }
          // Each reserved rectangle trims what the previous ones left of the lot.
          for (const Rect& r : c.reserved) lot = LargestPieceBeside(lot, r);
          // Skipping here comes before the draws for floors, colour and roof, so a change in
          // reserved ground can also change the buildings of later lots.
          if (lot.width() < kMinSide || lot.depth() < kMinSide) continue;

          BuildingPlan bp;
          bp.name = "Building_" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k);
          bp.footprint = lot;
          bp.base = pave;
          bp.style = d.style;
          int floors = c.random.Between(d.minFloors, d.maxFloors);
          // A lone tower reaches at least two thirds of the way up the district's range: for 10 to
          // 40 floors that is (10 + 80) / 3 = 30.
          if (nx == 1 && nz == 1) floors = std::max(floors, (d.minFloors + d.maxFloors * 2) / 3);
          // Snapping comes last and may leave the district's range: an office district of exactly
          // 9 floors gets 8.
          bp.floors = SnapFloors(floors, d.style);
          bp.height = static_cast<float>(bp.floors) * kFloorHeight + kLobbyExtra;
          bp.colour = PickColour(c.random, d.style);
          // Below four floors the chance is not drawn at all, so the order of these two tests
          // affects the random stream.
          bp.rooftop = bp.floors >= 4 && c.random.Chance(0.45f);
          if (bp.rooftop) {
            // The roof block stays within the footprint: at most half the lot's side, it reaches
            // 0.25 from its centre, and the shift adds up to 0.15, which makes 0.4 of the 0.5
            // available.
            const Vec2 size = lot.size() * c.random.Range(0.3f, 0.5f);
            const Vec2 shift{c.random.Range(-0.15f, 0.15f) * lot.width(), c.random.Range(-0.15f, 0.15f) * lot.depth()};
            bp.roof = Rect::Around(lot.centre() + shift, size);
            bp.roofHeight = c.random.Range(2.5f, 4.0f);
          }
          plan.buildings.push_back(bp);
        }
        z += wz[static_cast<size_t>(b)];
      }
    }
}

}  // namespace sky::content::city
