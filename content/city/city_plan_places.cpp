// The layout's places: each gets its building or ground, its named points and trigger
// volumes, and the ground it takes is kept free of the seed's buildings.
#include <cmath>

#include "content/city/city_plan_steps.h"
#include "engine/math/mathf.h"

namespace sky::content::city {

namespace {

constexpr float kPoolDepth = 1.8f;      // metres of water
constexpr float kVolumeHeight = 3.0f;   // metres: door and stand volumes reach this high

// Degrees from +z towards +x. The Vec2's y holds world z, so {0, 1} gives 0, {1, 0} gives 90 and
// {0, -1} gives 180.
float YawOf(Vec2 direction) { return std::atan2(direction.x, direction.y) * kRad2Deg; }

// The footprint of a place: width along its front, depth back from it.
Rect Footprint(const PlaceSpec& p) {
  // A front to the east or west swaps the sides: 30 m wide and 20 m deep, the place takes 20 m
  // along x and 30 m along z.
  const bool northSouth = p.facing == Facing::North || p.facing == Facing::South;
  return Rect::Around(p.position, northSouth ? Vec2{p.size.x, p.size.y} : Vec2{p.size.y, p.size.x});
}

// Local coordinates that let places be laid out without regard to facing. At(0, 0) is the middle
// of the front edge, At(-depth, 0) the middle of the back edge; with a depth of 20, At(-10, 0) is
// the centre.
struct PlaceFrame {
  Vec2 centre;    // footprint centre
  Vec2 out;       // unit, out of the front
  Vec2 along;     // unit, along the front (to the right seen from outside)
  float width;    // along the front
  float depth;    // front to back
  // A point `forward` metres out of the front (negative: inside) and `side` along it.
  Vec2 At(float forward, float side) const { return centre + out * (depth * 0.5f + forward) + along * side; }
};

PlaceFrame FrameOf(const PlaceSpec& p) {
  PlaceFrame f;
  f.centre = p.position;
  f.out = FacingDirection(p.facing);
  // A quarter turn of out, so it is a unit vector whenever out is: {0, 1} gives {-1, 0}.
  f.along = {-f.out.y, f.out.x};
  f.width = p.size.x;
  f.depth = p.size.y;
  return f;
}

class PlacePlanner {
 public:
  explicit PlacePlanner(PlanContext& c) : c_(c), plan_(c.plan) {}

  // Appends one place's buildings, points, props and bays to the plan and its ground to the
  // reserved list. Pools must go through here before CutPools, the other kinds after it.
  void Plan(const PlaceSpec& p) {
    const PlaceFrame f = FrameOf(p);
    const float inward = YawOf(-f.out);
    switch (p.kind) {
      case PlaceKind::Pool: {
        PoolPlan pool;
        pool.name = p.name;
        // The size is used as x by z here; a pool's facing has no effect.
        pool.rect = Rect::Around(p.position, {p.size.x, p.size.y});
        pool.waterHeight = plan_.layout.poolWaterHeight;
        pool.floor = pool.waterHeight - kPoolDepth;
        plan_.pools.push_back(pool);
        // The swimmers' volume: from the floor to half a metre over the water, below
        // the feet of anyone on the deck.
        Point(p.name, "pool", "pool", p.name, {p.position.x, pool.floor, p.position.y}, 0,
              {p.size.x, pool.waterHeight + 0.5f - pool.floor, p.size.y});
        Reserve(pool.rect.Inflated(2.0f));
        break;
      }
      case PlaceKind::GunShop:
        Building(p, {0.30f, 0.33f, 0.30f}, {0.95f, 0.55f, 0.10f}, false);
        Door(p, f, "gun_shop_door");
        // The 4 m square is centred 2 m out, so it runs from the front wall to 4 m before it.
        Point(p.name + "Point", "gun_shop_point", "GunShopingPoint", p.name, Ground(f.At(2.0f, 0)), inward,
              {4.0f, kVolumeHeight, 4.0f});
        break;
      case PlaceKind::PizzaShop:
        Building(p, {0.92f, 0.86f, 0.72f}, {0.85f, 0.15f, 0.10f}, false);
        Door(p, f, "pizza_shop_door");
        break;
      case PlaceKind::Gym:
        Building(p, {0.40f, 0.44f, 0.52f}, {0.20f, 0.75f, 0.95f}, true);
        Door(p, f, "gym_door");
        // Lies 2.5 m inside the front and looks out, the counterpart of the door point 2 m
        // outside, which looks in.
        Point(p.name + "DoorExit", "gym_door_exit", "", p.name, Ground(f.At(-2.5f, 0)), YawOf(f.out), {});
        Point(p.name + "Interior", "gym_interior", "", p.name, Ground(f.centre), inward, {});
        // The three exercise points stand in a row 70% of the way back, at the middle and 30% of
        // the width to either side. In a gym 20 m square that is 14 m in and 6 m apart.
        Point(p.name + "ExerciseBicep", "gym_exercise_bicep", "", p.name, Ground(f.At(-f.depth * 0.7f, -f.width * 0.3f)),
              YawOf(f.out), {});
        Point(p.name + "ExerciseWeight", "gym_exercise_weight", "", p.name, Ground(f.At(-f.depth * 0.7f, 0)), YawOf(f.out), {});
        Point(p.name + "ExerciseRunning", "gym_exercise_running", "", p.name,
              Ground(f.At(-f.depth * 0.7f, f.width * 0.3f)), YawOf(f.out), {});
        break;
      case PlaceKind::Club:
        Building(p, {0.22f, 0.18f, 0.26f}, {0.95f, 0.20f, 0.70f}, true);
        Door(p, f, "club_door");
        Point(p.name + "DoorExit", "club_door_exit", "", p.name, Ground(f.At(-2.5f, 0)), YawOf(f.out), {});
        Point(p.name + "Interior", "club_interior", "", p.name, Ground(f.centre), inward, {});
        Point(p.name + "DanceFloor", "club_dance_floor", "", p.name, Ground(f.At(-f.depth * 0.55f, 0)), inward, {});
        Point(p.name + "Bar", "club_bar", "", p.name, Ground(f.At(-f.depth * 0.85f, f.width * 0.3f)), YawOf(f.out), {});
        break;
      case PlaceKind::PoliceStation: {
        // The station stands at the front; its walled yard lies behind.
        PlaceSpec front = p;
        // The station takes half the depth, up to 24 m: a 60 m place has 24 m of station and 36 m
        // of yard, a 30 m place 15 m of each.
        const float depth = std::min(24.0f, p.size.y * 0.5f);
        const Vec2 c = f.At(-depth * 0.5f, 0);
        // Building works from a spec's centre and size, so the copy is moved and shortened to
        // cover the station alone, while p still describes the whole place.
        front.position = c;
        front.size.y = depth;
        Building(front, {0.86f, 0.88f, 0.90f}, {0.15f, 0.30f, 0.75f}, false);
        plan_.specials.back().name = p.name;
        Door(p, f, "police_station_door");
        // The middle of what lies behind the station: with 60 m in all and 24 m of station, 24 +
        // 18 = 42 m back from the front.
        const Vec2 yard = f.At(-depth - (p.size.y - depth) * 0.5f, 0);
        Point(p.name + "Yard", "police_yard", "", p.name, Ground(yard), inward, {});
        // Building has reserved only the station's own footprint; this adds the yard.
        Reserve(Footprint(p).Inflated(1.5f));
        Fence(Footprint(p), f, depth);
        // Building adds no point of its own for a station, since it would land at the centre of
        // the shortened copy instead of the whole place.
        Point(p.name, "police_station", "", p.name, Ground(p.position), inward, {});
        break;
      }
      case PlaceKind::Helipad:
        Point(p.name, "helipad", "", p.name, Ground(p.position), 0, {p.size.x, kVolumeHeight, p.size.y});
        Reserve(Rect::Around(p.position, {p.size.x, p.size.y}).Inflated(2.0f));
        break;
      case PlaceKind::CarShowroom: {
        Reserve(Footprint(p).Inflated(1.5f));
        Point(p.name, "car_showroom", "", p.name, Ground(f.At(-f.depth * 0.3f, 0)), inward, {});
        // A glass pavilion at the back, the stands in a row before it.
        PlaceSpec office = p;
        // Width, depth and height. The depth of 9 m goes with the 4.5 m in the next line, which
        // puts the pavilion's back wall on the back edge of the place; change both together.
        office.size = {std::min(p.size.x, 24.0f), 9.0f, 5.0f};
        office.position = f.At(-f.depth + 4.5f, 0);
        Building(office, {0.80f, 0.86f, 0.92f}, {0.90f, 0.10f, 0.10f}, false);
        // Renames the entry Building has just appended, so it must directly follow that call. The
        // plain name already belongs to the showroom's own point.
        plan_.specials.back().name = p.name + "Office";
        const int stands = std::max(1, p.count);
        for (int k = 0; k < stands; ++k) {
          // Centres the stands in equal shares of the row, from -0.5 to 0.5: four stands give
          // -0.375, -0.125, 0.125 and 0.375. With a 40 m front, less the 8 m margin, they stand at
          // -12, -4, 4 and 12 m.
          const float side = (static_cast<float>(k) + 0.5f) / static_cast<float>(stands) - 0.5f;
          const Vec2 at = f.At(-f.depth * 0.4f, side * (f.width - 8.0f));
          Point("CarStand" + std::to_string(k), "car_stand", "", p.name, Ground(at), YawOf(f.out),
                {6.0f, kVolumeHeight, 8.0f});
          plan_.props.push_back({PropKind::CarStand, Ground(at), YawOf(f.out), {1, 1, 1}, Colour::white()});
        }
        break;
      }
      case PlaceKind::Garage:
        Building(p, {0.58f, 0.56f, 0.52f}, {0.95f, 0.80f, 0.15f}, true);
        Door(p, f, "garage_door");
        Point(p.name + "Shutter", "shutter", "", p.name, Ground(f.At(-0.2f, 0)), YawOf(f.out), {});
        // Centred 3 m out and 6 m square, so the trigger begins at the front wall.
        Point(p.name + "Trigger", "garage_trigger", "", p.name, Ground(f.At(3.0f, 0)), inward, {6.0f, kVolumeHeight, 6.0f});
        break;
      case PlaceKind::ParkingLot: {
        const Rect lot = Rect::Around(p.position, {p.size.x, p.size.y});
        Reserve(lot.Inflated(1.0f));
        Point(p.name, "parking_lot", "", p.name, Ground(p.position), 0, {});
        ParkingSpots(p, lot);
        break;
      }
      case PlaceKind::WheelCheckpoint:
        // A checkpoint is only a volume: it reserves no ground, so buildings do not shrink away
        // from it.
        Point(p.name, "wheel_checkpoint", "", p.name, Ground(p.position), 180, {p.size.x, kVolumeHeight, p.size.y});
        break;
    }
  }

  // Pools cut their basins out of whatever ground they lie in.
  void CutPools() {
    // Rebuilds the whole ground list less the pool rectangles; the remaining pieces keep their
    // height and kind. Without pools the list is left untouched.
    std::vector<Rect> holes;
    for (const PoolPlan& pool : plan_.pools) holes.push_back(pool.rect);
    if (holes.empty()) return;
    std::vector<GroundPiece> kept;
    for (const GroundPiece& g : plan_.ground)
      for (const Rect& r : Subtract(g.rect, holes)) kept.push_back({r, g.top, g.kind});
    plan_.ground = std::move(kept);
  }

 private:
  // Reads the surface as the plan stands at the time of the call, so the ground must be laid, and
  // the basins cut, before points are placed with it.
  Vec3 Ground(Vec2 at) const { return {at.x, plan_.SurfaceHeightAt(at.x, at.y), at.y}; }

  void Point(const std::string& name, const char* kind, const char* tag, const std::string& place, Vec3 position,
             float yaw, Vec3 size) {
    plan_.places.push_back({name, kind, tag, place, position, yaw, size});
  }

  void Door(const PlaceSpec& p, const PlaceFrame& f, const char* kind) {
    Point(p.name + "Door", kind, "", p.name, Ground(f.At(2.0f, 0)), YawOf(-f.out), {});
  }

  void Reserve(const Rect& r) { c_.reserved.push_back(r); }

  // Appends the building, reserves its footprint with a 1.5 m margin and, for most kinds, adds a
  // point at its centre looking in from the front. Callers that adjust plan_.specials.back() rely
  // on exactly one entry being appended.
  void Building(const PlaceSpec& p, Colour wall, Colour sign, bool hollow) {
    SpecialBuilding b;
    b.name = p.name;
    b.kind = p.kind;
    b.footprint = Footprint(p);
    // One height, taken at the centre, serves the whole footprint.
    b.base = plan_.SurfaceHeightAt(p.position.x, p.position.y);
    b.height = p.size.z;
    b.facing = p.facing;
    b.wall = wall;
    b.sign = sign;
    b.hollow = hollow;
    plan_.specials.push_back(b);
    Reserve(b.footprint.Inflated(1.5f));
    // These two kinds pass in an altered copy of their spec and add the place's point themselves.
    if (p.kind != PlaceKind::PoliceStation && p.kind != PlaceKind::CarShowroom)
      Point(p.name, PlaceKindName(p.kind), "", p.name, Ground(p.position), YawOf(-FacingDirection(p.facing)), {});
  }

  // Railings round the station's yard, open at the station's back wall.
  void Fence(const Rect& all, const PlaceFrame& f, float stationDepth) {
    const Vec2 back = f.At(-f.depth, 0);
    const Vec2 yardFront = f.At(-stationDepth, 0);
    const float base = plan_.pavementY();
    auto run = [&](Vec2 a, Vec2 b) {
      const Vec2 d = b - a;
      const float length = d.magnitude();
      // Drops runs too short to matter and also keeps the division by length below away from zero.
      if (length < 0.5f) return;
      const Vec2 mid = (a + b) * 0.5f;
      // The railing's length is its local z, so the yaw of the run's direction lays it from a to
      // b.
      plan_.props.push_back({PropKind::Fence, {mid.x, base, mid.y}, YawOf(d / length), {0.15f, 2.2f, length}, Colour::white()});
    };
    const Vec2 leftBack = back - f.along * (f.width * 0.5f), rightBack = back + f.along * (f.width * 0.5f);
    const Vec2 leftFront = yardFront - f.along * (f.width * 0.5f), rightFront = yardFront + f.along * (f.width * 0.5f);
    // Three sides only: the back and the two flanks, which stop at the line of the station's back
    // wall. A 60 m place with 24 m of station gets flanks of 36 m.
    run(leftBack, rightBack);
    run(leftBack, leftFront);
    run(rightBack, rightFront);
    (void)all;
  }

  void ParkingSpots(const PlaceSpec& p, const Rect& lot) {
    // Two rows of bays facing each other across an aisle, as many as asked for.
    const int count = std::max(1, p.count);
    // Rounds up, so an odd count leaves the second row one short: seven bays make rows of four and
    // three.
    const int perRow = (count + 1) / 2;
    const float bayWidth = 2.8f, bayDepth = 5.4f;
    const float rowLength = bayWidth * static_cast<float>(perRow);
    // Rows are centred on the lot and nothing clips them to it, so the lot must be large enough:
    // seven bays need 4 x 2.8 = 11.2 m along x and 17.8 m along z.
    const float x0 = lot.centre().x - rowLength * 0.5f;
    int made = 0;
    for (int row = 0; row < 2 && made < count; ++row) {
      // Bay centres lie 3.5 + 2.7 = 6.2 m from the middle, which leaves an aisle 7 m wide between
      // the rows.
      const float z = lot.centre().y + (row == 0 ? -1.0f : 1.0f) * (3.5f + bayDepth * 0.5f);
      const float yaw = row == 0 ? 0.0f : 180.0f;  // nose towards the aisle
      // The count carries on from the first row into the second, so spot numbers run without a gap
      // and both loops stop once enough are made.
      for (int k = 0; k < perRow && made < count; ++k, ++made) {
        const float x = x0 + bayWidth * (static_cast<float>(k) + 0.5f);
        plan_.parkingBays.push_back(Rect::Around({x, z}, {bayWidth, bayDepth}));
        Point("ParkingSpot" + std::to_string(made), "parking_spot", "", p.name, Ground({x, z}), yaw, {});
      }
    }
  }

  PlanContext& c_;
  CityPlan& plan_;
};

}  // namespace

// Pools go first and their basins are cut before anything else is placed, because the other places
// read their heights from the ground. It needs the ground pieces already in the plan, and
// PlanBuildings needs the ground reserved here.
void PlanPlaces(PlanContext& c) {
  PlacePlanner planner(c);
  for (const PlaceSpec& p : c.layout().places)
    if (p.kind == PlaceKind::Pool) planner.Plan(p);
  planner.CutPools();
  for (const PlaceSpec& p : c.layout().places)
    if (p.kind != PlaceKind::Pool) planner.Plan(p);
}

}  // namespace sky::content::city
