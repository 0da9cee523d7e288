/*
 * Turns a finished city plan into scene objects: ground, buildings, named places, pools, street
 * furniture, sea, road network and wheel, with their meshes, collision shapes and game components.
 * Builder does this in one pass inside a scene batch. Its steps share the read-only plan, the box
 * model and the CityInfo, whose name map lets later steps find objects made by earlier ones, so
 * the order of the steps matters. BuildGameCity() puts planning from the stored seed before that
 * pass, and navigation and a timing log after it.
 */
#include "content/city/city_builder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "content/city/city_components.h"
#include "content/city/city_layers.h"
#include "content/city/city_models.h"
#include "content/city/city_navigation.h"
#include "content/city/fall_recovery.h"
#include "content/city/furniture_shapes.h"
#include "content/city/street_markings.h"
#include "engine/core/log.h"
#include "engine/ocean/ocean.h"
#include "engine/ocean/ocean_environment.h"
#include "engine/ocean/ocean_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/effects/rotators.h"
#include "game/world/node.h"
#include "game/world/traffic_light1.h"
#include "game/world/ways_control.h"

namespace sky::content::city {

namespace {

// Read when BuildGameCity() plans a city, so a new value changes the next city and not one already
// standing. BuildCity() takes a ready plan and ignores it.
uint64_t g_citySeed = 1;

constexpr int kMaxLampLights = 4;  // street lamps that shine (the club adds two, the gym one: 7 in all)
constexpr float kMarkingCell = 240.0f;         // metres a side of one cell of road paint
constexpr float kMarkingFineLinesTo = 260.0f;  // metres to a cell's centre that its dashed edge lines show
// The longest side of one ground shape, metres: the physics keeps its contacts sharp on
// shapes of a few tens of metres, not on a slab the length of the city.
constexpr float kGroundTile = 64.0f;
// Above every roof and the wheel: where the search for ground to put a fallen body on starts.
constexpr float kSkyAboveGround = 300.0f;

// The switch has no default, so a compiler that checks enum switches can point out a new kind
// without a colour.
Colour GroundColour(GroundKind k) {
  switch (k) {
    case GroundKind::Sidewalk: return {0.60f, 0.60f, 0.58f};
    case GroundKind::Courtyard: return {0.60f, 0.60f, 0.58f};
    case GroundKind::Park: return {0.38f, 0.58f, 0.30f};
    case GroundKind::Path: return {0.72f, 0.66f, 0.54f};
    case GroundKind::Plaza: return {0.72f, 0.68f, 0.60f};
    case GroundKind::Parking: return {0.32f, 0.33f, 0.35f};
    case GroundKind::Promenade: return {0.68f, 0.64f, 0.56f};
    case GroundKind::Pier: return {0.52f, 0.40f, 0.28f};
    case GroundKind::PoolDeck: return {0.66f, 0.70f, 0.70f};
  }
  // Reached only by a value outside the cases above; white leaves the box material untinted.
  return Colour::white();
}

class Builder {
 public:
  // plan_ is bound from `plan` before planPtr_ moves it away, because members are initialised in
  // the order they are declared, not in the order of this list. Moving planPtr_ above plan_ in the
  // class would dereference an emptied pointer. The plan must not be null.
  Builder(Scene& scene, std::shared_ptr<const CityPlan> plan) : scene_(scene), plan_(*plan), planPtr_(std::move(plan)) {}

  // One batch, so creation and enable hooks see the fields the builder fills.
  CityInfo& Build() {
    RegisterCityLayers();
    scene_.BeginBatch();
    GameObject& city = scene_.CreateObject("City");
    info_ = &city.AddComponent<CityInfo>();
    info_->plan = planPtr_;
    // Fetched before the first step, since Box() draws with it and the road paint borrows its
    // material.
    box_ = GetModel("box");
    Terrain();
    Buildings();
    Places();
    Pools();
    Props();
    Sea();
    Roads();
    Wheel();
    // Added after the steps because lowestGround_ is final only once Terrain() has laid its slabs;
    // before that it still holds its huge starting value.
    auto& recovery = city.AddComponent<FallRecovery>();
    recovery.land = plan_.landBounds;
    recovery.lowestGround = lowestGround_;
    recovery.highestGround = plan_.groundY() + kSkyAboveGround;
    scene_.EndBatch();
    return *info_;
  }

 private:
  GameObject& Group(const char* name) { return scene_.CreateObject(name); }

  // `position` is in world space even when there is a parent, so callers pass plan coordinates
  // straight in. Parts that should be placed relative to their parent, such as lamp lenses and
  // wheel cabins, are created directly on the scene and given a local position instead.
  GameObject& Object(const std::string& name, GameObject& parent, Vec3 position, float yaw = 0) {
    GameObject& o = scene_.CreateObject(name, &parent.transform());
    o.transform().setPosition(position);
    if (yaw != 0) o.transform().setRotation(Quat::Euler(0, yaw, 0));
    return o;
  }

  // Uses the model's own material unless a valid one is given, which is how the three lenses of a
  // traffic light share one mesh in different colours.
  void Draw(GameObject& o, const Model& m, Colour tint = Colour::white(), MaterialHandle material = {}) {
    o.AddComponent<MeshRenderer>(m.mesh, material.valid() ? material : m.material, tint);
  }

  // A box of world size `size` whose bottom centre is `foot`; solid ones get a box shape.
  GameObject& Box(const std::string& name, GameObject& parent, Vec3 foot, Vec3 size, Colour tint, float yaw = 0,
                  bool solid = true) {
    // The box mesh is centred on its origin, so the object goes half a height above the foot: a
    // box 4 m tall with its foot at y = 2 is placed at y = 4.
    GameObject& o = Object(name, parent, foot + Vec3{0, size.y * 0.5f, 0}, yaw);
    // The size becomes the object's scale, so anything parented to a box would be stretched with
    // it, and shapes added to it are measured in fractions of the box.
    o.transform().setLocalScale(size);
    Draw(o, box_, tint);
    if (solid) o.AddComponent<BoxCollider>();
    return o;
  }

  // Fills the rectangle from height y0 to y1 with an unrotated box. Rect is a ground rectangle:
  // its centre's y is the world z.
  GameObject& BoxBetween(const std::string& name, GameObject& parent, const Rect& r, float y0, float y1, Colour tint,
                         bool solid = true) {
    return Box(name, parent, {r.centre().x, y0, r.centre().y}, {r.width(), y1 - y0, r.depth()}, tint, 0, solid);
  }

  // A ground slab drawn as one box and solid as tiles of at most kGroundTile a side: box
  // shapes on the drawn object in its own (scaled) units, so hits still name the slab.
  GameObject& GroundBetween(const std::string& name, GameObject& parent, const Rect& r, float y0, float y1,
                            Colour tint) {
    // Drawn without a shape of its own; the tiles below replace the single large one that Box()
    // would add.
    GameObject& o = BoxBetween(name, parent, r, y0, y1, tint, false);
    // Only slabs made here count towards the lowest ground; boxes made directly through Box() or
    // BoxBetween() do not move it.
    lowestGround_ = std::min(lowestGround_, y0);
    // Rounded up so that no tile is longer than kGroundTile: a side of 150 m gives ceil(150 / 64)
    // = 3 tiles of 50 m. The max keeps one tile if the side has no length.
    const int across = std::max(1, static_cast<int>(std::ceil(r.width() / kGroundTile)));
    const int along = std::max(1, static_cast<int>(std::ceil(r.depth() / kGroundTile)));
    for (int i = 0; i < across; ++i)
      for (int k = 0; k < along; ++k) {
        // Local units: the box runs -0.5..0.5 on each axis.
        auto& tile = o.AddComponent<BoxCollider>();
        tile.setSize({1.0f / static_cast<float>(across), 1, 1.0f / static_cast<float>(along)});
        // Centres of equal slices of the unit box. With three tiles across they fall at -1/3, 0
        // and 1/3, and each is 1/3 wide, so together they cover -0.5 to 0.5 without gaps or
        // overlap.
        tile.setCenter({(static_cast<float>(i) + 0.5f) / static_cast<float>(across) - 0.5f, 0,
                        (static_cast<float>(k) + 0.5f) / static_cast<float>(along) - 0.5f});
      }
    return o;
  }

  // A trigger volume standing on the object's position.
  void Volume(GameObject& o, Vec3 size) {
    // The size is stored twice, in the CityVolume for game code and in the trigger shape for the
    // physics, and the two must agree. Both are raised by half the height so that the volume
    // stands on the object's origin.
    auto& v = o.AddComponent<CityVolume>();
    v.size = size;
    v.centre = {0, size.y * 0.5f, 0};
    auto& shape = o.AddComponent<BoxCollider>();
    shape.setCenter(v.centre);
    shape.setSize(size);
    shape.setIsTrigger(true);
  }

  // Raised by half its height so that the foot rests on the object's origin, where the street
  // furniture models and poles are placed.
  static void Capsule(GameObject& o, float radius, float height) {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.setRadius(radius);
    c.setHeight(height);
    c.setCenter({0, height * 0.5f, 0});
  }

  // Size and centre are in the object's own units, so an object's scale multiplies them.
  // Buildings() relies on this by giving a unit box to an object scaled to the building's size.
  static void Solid(GameObject& o, Vec3 size, Vec3 centre) {
    auto& c = o.AddComponent<BoxCollider>();
    c.setSize(size);
    c.setCenter(centre);
  }

  // Shapes of the street furniture; breakables get a kinematic body a vehicle can knock over.
  static void Shape(GameObject& o, const PropPlan& p) {
    switch (p.kind) {
      case PropKind::Tree: Capsule(o, 0.25f, 3.0f); break;
      case PropKind::Lamp: Capsule(o, 0.15f, 6.6f); break;
      case PropKind::Bench: Solid(o, {1.8f, 0.9f, 0.6f}, {0, 0.45f, 0}); break;
      case PropKind::Bin: Capsule(o, 0.32f, 0.95f); break;
      case PropKind::Hydrant: Solid(o, {0.45f, 0.75f, 0.45f}, {0, 0.37f, 0}); break;
      case PropKind::Bollard: Capsule(o, 0.14f, 0.9f); break;
      case PropKind::Planter: Solid(o, {2.2f, 0.6f, 2.2f}, {0, 0.3f, 0}); break;
      case PropKind::Fountain: Solid(o, {8.4f, 0.6f, 8.4f}, {0, 0.3f, 0}); break;
      case PropKind::CarStand: Solid(o, {6.6f, 0.25f, 6.6f}, {0, 0.125f, 0}); break;
      // Props() makes fences as solid boxes and skips this method for them.
      case PropKind::Fence: break;
    }
    // The same lightProp() test gives the "lightProps" tag in Props(), so the tag and the body go
    // together. The body is kinematic, so gravity and pushes leave the prop standing until
    // something switches that off.
    if (p.lightProp()) {
      auto& body = o.AddComponent<Rigidbody>();
      body.setMass(p.kind == PropKind::Hydrant ? 60.0f : 25.0f);
      body.setIsKinematic(true);
    }
  }

  void Terrain() {
    GameObject& root = Group("CityGround");
    const float g = plan_.groundY();
    // The land and the road surface under the whole grid, opened where the pools are sunk.
    std::vector<Rect> basins;
    // The 0.3 m margin equals the thickness of the walls that Pools() builds outside the pool's
    // rectangle, so the walls fill the opening exactly. Change the two together, or a gap or an
    // overlap appears round the basin.
    for (const PoolPlan& pool : plan_.pools) basins.push_back(pool.rect.Inflated(0.3f));
    // The grass top lies 3 cm under the road surface, so the two drawn faces are not coplanar and
    // do not flicker where the slabs overlap.
    for (const Rect& r : Subtract(plan_.landBounds, basins))
      GroundBetween("Grass", root, r, g - 2.03f, g - 0.03f, {0.42f, 0.56f, 0.33f});
    const GridSpec& grid = plan_.layout.grid;
    const float half = grid.carriageway * 0.5f;
    // Runs from the first street's centre line to the last one's, widened by half a carriageway so
    // that the outermost streets get their full width. With a 14 m carriageway that adds 7 m on
    // each side.
    const Rect roads{grid.streetX(0) - half, grid.streetZ(0) - half, grid.streetX(grid.columns) + half,
                     grid.streetZ(grid.rows) + half};
    // One slab of road surface lies under the whole grid, blocks included; the ground pieces that
    // follow start 0.3 m below road level and cover it wherever their top is higher.
    for (const Rect& r : Subtract(roads, basins)) GroundBetween("Roads", root, r, g - 0.5f, g, {0.25f, 0.26f, 0.28f});
    for (const GroundPiece& p : plan_.ground) {
      // A pier is a deck 1.2 m thick with open space beneath, while other pieces reach down into
      // the road slab.
      const float bottom = p.kind == GroundKind::Pier ? p.top - 1.2f : g - 0.3f;
      GroundBetween(std::string("Ground_") + GroundKindName(p.kind), root, p.rect, bottom, p.top, GroundColour(p.kind));
    }
    // The paint in cells, each culled on its own and losing its fine lines far away.
    const std::vector<MarkingCell> nearPaint = SplitMarkingsIntoCells(MakeStreetMarkings(plan_), kMarkingCell);
    // The same paint without its fine lines, cut with the same cell size so that the cell numbers
    // match those of the near set.
    const std::vector<MarkingCell> farPaint = SplitMarkingsIntoCells(MakeStreetMarkings(plan_, false), kMarkingCell);
    for (const MarkingCell& cell : nearPaint) {
      const std::string key = "city:markings:" + std::to_string(cell.x) + ":" + std::to_string(cell.z);
      const MeshHandle mesh = RegisterCityMesh(key, cell.mesh);
      MeshHandle far;
      // Paired by cell number rather than by position in the list, since a cell that holds nothing
      // but fine lines may be absent from the far set. In that case `far` stays a default handle.
      for (const MarkingCell& f : farPaint)
        if (f.x == cell.x && f.z == cell.z) far = RegisterCityMesh(key + ":far", f.mesh);
      SetCityMeshLod(mesh, far, kMarkingFineLinesTo);
      // The paint objects sit at the origin, so the cell meshes must already hold city
      // coordinates.
      GameObject& paint = Object("RoadMarkings", root, {0, 0, 0});
      Draw(paint, {mesh, box_.material});
    }

    const Waterfront& w = plan_.layout.waterfront;
    // What follows is for cities with a waterfront; ground that an inland city needs too belongs
    // above this line.
    if (!w.present) return;
    const float floor = w.seaLevel - 8.0f;
    GroundBetween("QuayWall", root, {plan_.landBounds.x0, w.quayZ - 0.8f, plan_.landBounds.x1, w.quayZ}, floor,
                  plan_.pavementY() + 0.08f, {0.58f, 0.56f, 0.52f});
    // The sea bed stops at the outer face of the quay wall, which is 0.8 m thick, so the two slabs
    // meet without overlapping.
    const Rect sea{w.seaMin.x, w.seaMin.y, w.seaMax.x, w.quayZ - 0.8f};
    GroundBetween("SeaFloor", root, sea, floor - 1.0f, floor, {0.36f, 0.34f, 0.26f});
    // Pairs of piles, one metre in from each edge of the pier, start 6 m out and repeat every 10
    // m. A 40 m pier gets them at 6, 16, 26 and 36 m. Their tops end 1.2 m below the pavement,
    // which is the underside of a deck whose top is at pavement height.
    if (w.pierWidth > 0)
      for (float z = w.quayZ - 6.0f; z > w.quayZ - w.pierLength; z -= 10.0f)
        for (int side = -1; side <= 1; side += 2)
          Box("PierPile", root, {w.pierX + static_cast<float>(side) * (w.pierWidth * 0.5f - 1.0f), floor, z},
              {0.7f, plan_.pavementY() - 1.2f - floor, 0.7f}, {0.30f, 0.26f, 0.22f});
  }

  void Buildings() {
    GameObject& root = Group("CityBuildings");
    for (const BuildingPlan& b : plan_.buildings) {
      GameObject& o = Object(b.name, root, {b.footprint.centre().x, b.base, b.footprint.centre().y});
      // The building model is scaled from unit size, with its origin at the foot. A 20 by 15 m
      // footprint and a height of 30 m turn the unit shape below, centred at 0.5, into a 20 x 30 x
      // 15 m solid centred 15 m up.
      o.transform().setLocalScale({b.footprint.width(), b.height, b.footprint.depth()});
      o.setTag("Building");
      o.setLayer(kBuildingLayer);
      Draw(o, GetBuildingModel(b.style, b.floors), b.colour);
      if (MeshRenderer* r = o.GetComponent<MeshRenderer>()) r->occluderBox = BuildingCore();
      Solid(o, {1, 1, 1}, {0, 0.5f, 0});
      if (b.rooftop) {
        // Parented to the group and not to the building, whose scale would stretch it.
        GameObject& roof = BoxBetween(b.name + "_Roof", root, b.roof, b.base + b.height, b.base + b.height + b.roofHeight,
                                      {0.62f, 0.62f, 0.62f});
        roof.setTag("Building");
        roof.setLayer(kBuildingLayer);
      }
    }
  }

  // --- places ---

  struct Frame {
    // A building seen from its front: `out` points away from the front, `along` runs across it,
    // and `depth` is measured from front to back. At() counts `forward` from the front face, so a
    // negative value goes into the building and -depth / 2 is its middle.
    Vec2 centre, out, along;
    float width, depth, base;
    Vec3 At(float forward, float side, float up) const {
      const Vec2 p = centre + out * (depth * 0.5f + forward) + along * side;
      return {p.x, base + up, p.y};
    }
    // Degrees that turn the local z axis to `out`: an `out` of (1, 0) gives atan2(1, 0), or 90. A
    // piece's size therefore reads as across, up, and front to back.
    float yaw() const { return std::atan2(out.x, out.y) * 57.29578f; }
  };

  static Frame FrameOf(const SpecialBuilding& s) {
    Frame f;
    f.centre = s.footprint.centre();
    f.out = FacingDirection(s.facing);
    f.along = {-f.out.y, f.out.x};
    // A front that faces along z spans the footprint's x side; otherwise the sides swap. A
    // footprint of 20 by 12 m facing along x has a front 12 m wide and a depth of 20 m.
    const bool northSouth = s.facing == Facing::North || s.facing == Facing::South;
    f.width = northSouth ? s.footprint.width() : s.footprint.depth();
    f.depth = northSouth ? s.footprint.depth() : s.footprint.width();
    f.base = s.base;
    return f;
  }

  // A wall piece in the building's own frame: `side` across, `forward` out of the front.
  GameObject& Piece(GameObject& parent, const Frame& f, const char* name, float forward, float side, float up, Vec3 size,
                    Colour tint, bool building) {
    // The one flag decides both solidity and the Building tag and layer. A piece that should be
    // solid without counting as a building passes false and adds its own collider, as the
    // shopfront and the door do.
    GameObject& o = Box(name, parent, f.At(forward, side, up), size, tint, f.yaw(), building);
    if (building) {
      o.setTag("Building");
      o.setLayer(kBuildingLayer);
    }
    return o;
  }

  void Special(GameObject& root, const SpecialBuilding& s) {
    GameObject& o = Object(s.name, root, {s.footprint.centre().x, s.base, s.footprint.centre().y});
    o.setTag("Building");
    o.setLayer(kBuildingLayer);
    // Registered by name so that Places(), which looks names up before creating anything, can
    // attach its tag and volume to this object.
    info_->places[s.name] = &o;
    const Frame f = FrameOf(s);
    const float h = s.height;
    const Colour dark{0.12f, 0.13f, 0.15f};
    if (!s.hollow) {
      Piece(o, f, "Body", -f.depth * 0.5f, 0, 0, {f.width, h, f.depth}, s.wall, true);
      // The shop window and the door stand out of the front: solid, though not walls the
      // camera looks round.
      Piece(o, f, "Shopfront", 0.06f, 0, 0.3f, {f.width * 0.8f, 2.8f, 0.12f}, {0.20f, 0.26f, 0.32f}, false)
          .AddComponent<BoxCollider>();
      Piece(o, f, "Door", 0.1f, 0, 0, {1.8f, 2.5f, 0.12f}, dark, false).AddComponent<BoxCollider>();
      Piece(o, f, "Sign", 0.2f, 0, 3.4f, {f.width * 0.9f, 1.2f, 0.35f}, s.sign, false);
      if (s.kind == PlaceKind::GunShop || s.kind == PlaceKind::PizzaShop)
        Piece(o, f, "Awning", 0.8f, 0, 2.9f, {f.width * 0.85f, 0.15f, 1.6f}, s.sign * 0.8f, false);
      // A closed building is one solid body with trim on its front, so none of the wall pieces
      // below apply.
      return;
    }
    // Walls round an interior, the front opened by the door.
    const float t = 0.4f;
    const float gap = s.kind == PlaceKind::Garage ? 5.0f : 3.0f;
    const float gapHeight = s.kind == PlaceKind::Garage ? 4.0f : 2.8f;
    Piece(o, f, "BackWall", -f.depth + t * 0.5f, 0, 0, {f.width, h, t}, s.wall, true);
    Piece(o, f, "SideWall", -f.depth * 0.5f, -f.width * 0.5f + t * 0.5f, 0, {t, h, f.depth}, s.wall, true);
    Piece(o, f, "SideWall", -f.depth * 0.5f, f.width * 0.5f - t * 0.5f, 0, {t, h, f.depth}, s.wall, true);
    // Width of the wall on either side of the door. A front 15 m wide with a 3 m gap leaves 6 m a
    // side, centred at 4.5 m, so each piece runs from 1.5 m to the corner at 7.5 m.
    const float pier = (f.width - gap) * 0.5f;
    Piece(o, f, "FrontWall", -t * 0.5f, -(gap + pier) * 0.5f, 0, {pier, h, t}, s.wall, true);
    Piece(o, f, "FrontWall", -t * 0.5f, (gap + pier) * 0.5f, 0, {pier, h, t}, s.wall, true);
    // Fills the front above the opening, so the building's height must exceed gapHeight.
    Piece(o, f, "Lintel", -t * 0.5f, 0, gapHeight, {gap, h - gapHeight, t}, s.wall, true);
    Piece(o, f, "Roof", -f.depth * 0.5f, 0, h, {f.width + 0.2f, 0.4f, f.depth + 0.2f}, {0.45f, 0.45f, 0.46f}, true);
    Piece(o, f, "Sign", 0.2f, 0, gapHeight + 0.4f, {std::min(f.width * 0.8f, gap + 6.0f), 1.2f, 0.35f}, s.sign, false);
    const Colour floor = s.kind == PlaceKind::Club ? Colour{0.16f, 0.10f, 0.18f} : Colour{0.25f, 0.26f, 0.28f};
    // A 3 cm sheet that is drawn but not solid; bodies inside stand on the ground slab beneath it.
    Piece(o, f, "Floor", -f.depth * 0.5f, 0, 0, {f.width - 2 * t, 0.03f, f.depth - 2 * t}, floor, false);
  }

  void Places() {
    GameObject& root = Group("CityPlaces");
    // The special buildings come first so that a point with the same name reuses the building's
    // object instead of making a second one.
    for (const SpecialBuilding& s : plan_.specials) Special(root, s);
    int clubLights = 0;
    for (const PlacePoint& p : plan_.places) {
      GameObject* o = info_->FindPlace(p.name);
      if (!o) {
        o = &Object(p.name, root, p.position, p.yaw);
        info_->places[p.name] = o;
      }
      // A point's tag replaces one set earlier, so a special building with a tagged point of the
      // same name loses "Building" on its root; its wall pieces keep theirs.
      if (!p.tag.empty()) o->setTag(p.tag);
      // A width of zero marks a plain point with no trigger volume.
      if (p.size.x > 0) {
        o->setLayer(kTriggerLayer);
        Volume(*o, p.size);
      }
      // What some points show.
      if (p.kind == "shutter") {
        // At 4.9 by 3.9 m the panel fits the 5 by 4 m opening that Special() leaves in a garage
        // front.
        GameObject& panel = Box("ShutterPanel", *o, p.position, {4.9f, 3.9f, 0.12f}, {0.62f, 0.64f, 0.66f}, p.yaw);
        panel.setTag("Building");
      } else if (p.kind == "helipad") {
        GameObject& pad = Object("Pad", *o, p.position + Vec3{0, 0.005f, 0});
        // Height keeps a scale of 1, so the shape below stays 0.1 m thick while its unit sides
        // stretch to the pad's size.
        pad.transform().setLocalScale({p.size.x, 1, p.size.z});
        Draw(pad, GetCityModel("helipad"));
        Solid(pad, {1, 0.1f, 1}, {0, 0.05f, 0});  // the raised deck, 10 cm
      } else if (p.kind == "gym_interior") {
        GameObject& l = Object("GymLight", *o, p.position + Vec3{0, 5.5f, 0});
        auto& light = l.AddComponent<Light>(LightType::Point);
        light.intensity = 1.1f;
        light.range = 16.0f;
      } else if (p.kind == "gym_exercise_bicep") {
        Furnish(p, "gym_bench");
      } else if (p.kind == "gym_exercise_weight") {
        Furnish(p, "weights");
      } else if (p.kind == "gym_exercise_running") {
        Furnish(p, "treadmill");
      } else if (p.kind == "club_bar") {
        Furnish(p, "bar_counter");
      } else if (p.kind == "club_dance_floor") {
        // The interior has to come earlier in the plan's list of points to be found here. Without
        // it the floor and its lights hang on the point's own object, whereas Furnish() adds
        // nothing.
        GameObject* interior = info_->FindPlace(p.place + "Interior");
        // Its underside is 5 mm above the top of the 3 cm floor sheet from Special(), which keeps
        // the two drawn faces apart when the point lies at the building's base.
        GameObject& floor = Box("DanceFloor", interior ? *interior : *o, p.position + Vec3{0, 0.035f, 0}, {8, 0.05f, 8},
                                Colour::white(), p.yaw, false);
        floor.GetComponent<MeshRenderer>()->materialHandle = GetCityMaterial("dance_floor");
        // clubLights counts across the whole city, so the first dance floor takes both lights and
        // later ones get none. This holds the number of point lights down.
        for (int k = 0; k < 2 && clubLights < 2; ++k, ++clubLights) {
          GameObject& l = Object("ClubLight", interior ? *interior : *o, p.position + Vec3{k ? 3.0f : -3.0f, 3.2f, 0});
          auto& light = l.AddComponent<Light>(LightType::Point);
          light.colour = k ? Colour{0.3f, 0.8f, 1.0f} : Colour{1.0f, 0.25f, 0.8f};
          light.intensity = 1.4f;
          light.range = 9.0f;
        }
      }
    }
  }

  // Gym or club furniture at a point, inside that place's interior object; solid, so
  // nobody walks through the weights.
  void Furnish(const PlacePoint& p, const char* model) {
    GameObject* interior = info_->FindPlace(p.place + "Interior");
    if (!interior) return;
    // Lifted by the thickness of the floor sheet that Special() draws, so that the feet do not
    // sink into it.
    GameObject& piece = Object(model, *interior, p.position + Vec3{0, 0.03f, 0}, p.yaw);
    Draw(piece, GetCityModel(model));
    for (const SolidPart& part : FurnitureShape(model)) Solid(piece, part.size, part.centre);
  }

  void Pools() {
    GameObject& root = Group("CityPools");
    const Colour tiles{0.70f, 0.86f, 0.92f};
    for (const PoolPlan& pool : plan_.pools) {
      const Rect& r = pool.rect;
      const float top = plan_.pavementY();
      GameObject& o = Object(pool.name + "Basin", root, {r.centre().x, pool.floor, r.centre().y});
      BoxBetween("PoolFloor", o, r, pool.floor - 0.3f, pool.floor, tiles * 0.85f);
      const float t = 0.3f;
      // These two walls run the full length including the corners, and the next two fill only the
      // span between them, so no corner is left open or built twice.
      BoxBetween("PoolWall", o, {r.x0 - t, r.z0 - t, r.x0, r.z1 + t}, pool.floor - 0.3f, top, tiles);
      BoxBetween("PoolWall", o, {r.x1, r.z0 - t, r.x1 + t, r.z1 + t}, pool.floor - 0.3f, top, tiles);
      BoxBetween("PoolWall", o, {r.x0, r.z0 - t, r.x1, r.z0}, pool.floor - 0.3f, top, tiles);
      BoxBetween("PoolWall", o, {r.x0, r.z1, r.x1, r.z1 + t}, pool.floor - 0.3f, top, tiles);
      // Taking the pool out of its enlarged rectangle leaves a rim 0.8 m wide, which covers the
      // wall tops and the joint with the ground around them.
      for (const Rect& edge : Subtract(r.Inflated(0.8f), {r}))
        BoxBetween("PoolCoping", o, edge, top, top + 0.05f, {0.95f, 0.95f, 0.93f});
      // A thin drawn sheet without a shape, so bodies pass through the surface into the basin.
      GameObject& water = BoxBetween("PoolWater", o, r, pool.waterHeight - 0.08f, pool.waterHeight, Colour::white(), false);
      water.GetComponent<MeshRenderer>()->materialHandle = GetCityMaterial("pool_water");
    }
  }

  void Props() {
    GameObject& root = Group("CityProps");
    const Vec3 hub = plan_.wheel.hub;
    // The lamps nearest the wheel really shine.
    std::vector<size_t> lamps;
    // Indices into the plan's props, so the building loop below can recognise a chosen lamp while
    // keeping the plan's order.
    for (size_t i = 0; i < plan_.props.size(); ++i)
      if (plan_.props[i].kind == PropKind::Lamp) lamps.push_back(i);
    std::sort(lamps.begin(), lamps.end(), [&](size_t a, size_t b) {
      return Distance(plan_.props[a].position, hub) < Distance(plan_.props[b].position, hub);
    });
    // Point lights cost render time, so the rest of the lamps are drawn without one. The size test
    // matters, because resize() on a shorter list would add entries of index 0.
    if (lamps.size() > kMaxLampLights) lamps.resize(kMaxLampLights);
    for (size_t i = 0; i < plan_.props.size(); ++i) {
      const PropPlan& p = plan_.props[i];
      const char* model = nullptr;
      const char* name = nullptr;
      switch (p.kind) {
        case PropKind::Tree: model = "tree", name = "Tree"; break;
        case PropKind::Lamp: model = "lamp", name = "StreetLamp"; break;
        case PropKind::Bench: model = "bench", name = "Bench"; break;
        case PropKind::Bin: model = "bin", name = "Bin"; break;
        case PropKind::Hydrant: model = "hydrant", name = "Hydrant"; break;
        case PropKind::Bollard: model = "bollard", name = "Bollard"; break;
        case PropKind::Planter: model = "planter", name = "Planter"; break;
        case PropKind::Fountain: model = "fountain", name = "Fountain"; break;
        case PropKind::CarStand: model = "car_stand", name = "CarStandPlatform"; break;
        case PropKind::Fence: name = "Fence"; break;
      }
      // A fence has no model, so it must leave the loop before GetCityModel() is given a null
      // name. Its `scale` is the box's size in metres, not a factor as for the other props.
      if (p.kind == PropKind::Fence) {
        Box(name, root, p.position, p.scale, {0.20f, 0.22f, 0.26f}, p.yaw);
        continue;
      }
      GameObject& o = Object(name, root, p.position, p.yaw);
      if (p.scale.x != 1 || p.scale.y != 1 || p.scale.z != 1) o.transform().setLocalScale(p.scale);
      if (p.lightProp()) o.setTag("lightProps");
      Draw(o, GetCityModel(model), p.tint);
      Shape(o, p);
      if (std::find(lamps.begin(), lamps.end(), i) != lamps.end()) {
        // TransformPoint() turns the lamp head's local offset into the world position that
        // Object() expects. It runs after the scale and yaw are set, so the light follows a turned
        // or resized lamp.
        GameObject& glow = Object("LampLight", o, o.transform().TransformPoint({0, 6.0f, 1.3f}));
        auto& light = glow.AddComponent<Light>(LightType::Point);
        light.colour = {1.0f, 0.92f, 0.75f};
        light.intensity = 0.7f;
        light.range = 14.0f;
        ++info_->lampLights;
      }
    }
  }

  void Sea() {
    const Waterfront& w = plan_.layout.waterfront;
    if (!w.present) return;
    GameObject& root = Group("Sea");
    for (const WaterVolume& v : plan_.water) {
      // The plan gives the middle of the volume, but Volume() builds upwards from the object's
      // position. A centre at y = -1.5 with a height of 3 puts the object at -3 and the box's
      // middle back at -1.5.
      GameObject& o = Object(v.name, root, v.centre - Vec3{0, v.size.y * 0.5f, 0});
      o.setTag("water");
      o.setLayer(kWaterLayer);
      Volume(o, v.size);
      info_->places[v.name] = &o;
    }
    GameObject& sea = Object("Ocean", root, {0, w.seaLevel, 0});
    sea.setLayer(kWaterLayer);
    auto& ocean = sea.AddComponent<Ocean>();
    ocean.seaLevel = w.seaLevel;
    ocean.pWindx = 5.0f;
    ocean.pWindy = -4.0f;
    ocean.choppy_scale = 0.8f;
    auto& surface = sea.AddComponent<OceanSurface>();
    // Build() takes no arguments, so both corners are set before the call. The surface reaches
    // quayZ, 0.8 m past the sea bed, so its edge is hidden inside the quay wall.
    surface.areaMin = w.seaMin;
    surface.areaMax = {w.seaMax.x, w.quayZ};
    surface.Build();
    GameObject& env = scene_.CreateObject("Env");
    env.AddComponent<OceanEnvironment>();
  }

  // The road network as game components: a Node on every waypoint, linked both ways, a
  // WaysControl on every junction centre with its branches and light phases, and a
  // TrafficLight1 on every pole with the waypoint it guards and its lamps.
  void Roads() {
    const RoadNetwork& net = plan_.roads;
    GameObject& root = Group("RoadNetwork");
    // Holds one object per plan waypoint in the same order, so the plan's indices work here
    // directly. All objects are made before any Node, because a link may point to a waypoint later
    // in the list.
    std::vector<GameObject*> waypoints;
    waypoints.reserve(net.waypoints.size());
    for (const RoadWaypoint& w : net.waypoints) {
      const std::string name = w.junction >= 0 ? net.junctions[static_cast<size_t>(w.junction)].name : w.name;
      GameObject& o = Object(name, root, w.position);
      if (w.spawnPoint) {
        o.setLayer(kWaypointLayer);
        Volume(o, {2.0f, 1.0f, 2.0f});
      }
      waypoints.push_back(&o);
    }
    // Gives null for an index outside the list, such as the -1 of a missing neighbour.
    auto at = [&](int index) -> GameObject* {
      return index >= 0 && index < static_cast<int>(waypoints.size()) ? waypoints[static_cast<size_t>(index)] : nullptr;
    };
    for (size_t i = 0; i < net.waypoints.size(); ++i) {
      const RoadWaypoint& w = net.waypoints[i];
      auto& node = waypoints[i]->AddComponent<game::Node>();
      node.previousNode = at(w.previous);
      node.nextNode = at(w.next);
      node.widthDistance = w.widthDistance;
      node.parentPath = w.parentPath;
      // Tests the waypoint's own name, since the object of a junction waypoint carries the
      // junction's name instead.
      node.firistNode = w.name == "1";
      node.lastNode = w.name == "2";
    }
    for (const RoadJunction& j : net.junctions) {
      // The centre's index is used unchecked, unlike the branches that go through at(), so the
      // plan must give a valid one.
      auto& ways = waypoints[static_cast<size_t>(j.centre)]->AddComponent<game::WaysControl>();
      ways.ways = j.ways;
      // way() and wayMode() count from 1 while the plan's arrays count from 0. At most four
      // branches are linked, even if the plan has more.
      for (int k = 1; k <= j.ways && k <= 4; ++k) {
        ways.way(k) = at(j.branches[static_cast<size_t>(k - 1)]);
        ways.wayMode(k) = j.branchModes[static_cast<size_t>(k - 1)];
      }
      ways.trafficMode.assign(static_cast<size_t>(j.ways), "");
      ways.trafficNumbers = j.trafficNumbers;
      ways.TrafficWays = static_cast<int>(j.trafficNumbers.size());
      ways.TrafficTime = j.trafficTime;
      ways.TCActive = j.lights;
    }
    GameObject& lights = Group("TrafficLights");
    const Model pole = GetCityModel("traffic_pole"), lens = GetCityModel("lens");
    const MaterialHandle red = GetCityMaterial("lens_red"), yellow = GetCityMaterial("lens_yellow"),
                         green = GetCityMaterial("lens_green");
    for (const TrafficLightPlan& l : net.lights) {
      GameObject& o = Object("TrafficLight", lights, l.position, l.yaw);
      Draw(o, pole);
      Capsule(o, 0.12f, 3.6f);
      const RoadJunction& j = net.junctions[static_cast<size_t>(l.junction)];
      // The first light phase is a bit mask with one bit per branch: 5, binary 101, lets branches
      // 0 and 2 go and holds branch 1. A junction without phases starts with red on all its poles.
      const bool go = !j.trafficNumbers.empty() && (j.trafficNumbers[0] & (1 << l.branch)) != 0;
      auto& light = o.AddComponent<game::TrafficLight1>();
      light.currentNode = at(l.waypoint);
      struct LensPlace {
        const char* name;
        float y;
        MaterialHandle material;
        bool on;
        // Points at the field of the TrafficLight1 that receives this bulb, so one loop can fill
        // all three.
        Ref<GameObject>* lamp;
      };
      for (const LensPlace& lp : {LensPlace{"redLight", 3.48f, red, !go, &light.redLight},
                                  LensPlace{"yellowLight", 3.15f, yellow, false, &light.yellowLight},
                                  LensPlace{"greenLight", 2.82f, green, go, &light.greenLight}}) {
        // Placed in local space, so the lenses stay on the front of the pole whichever way it is
        // turned.
        GameObject& bulb = scene_.CreateObject(lp.name, &o.transform());
        bulb.transform().setLocalPosition({0, lp.y, 0.17f});
        Draw(bulb, lens, Colour::white(), lp.material);
        bulb.SetActive(lp.on);
        *lp.lamp = &bulb;
      }
    }
  }

  void Wheel() {
    const WheelPlan& w = plan_.wheel;
    GameObject& root = scene_.CreateObject("LandmarkWheel");
    root.transform().setPosition(w.hub);
    // The stand is a sibling of the turning wheel, not its parent or child, so the spin does not
    // carry it along. Its origin is the hub, which is why the heights below are negative.
    GameObject& stand = Object("WheelStand", root, w.hub);
    const float standHeight = w.hub.y - plan_.pavementY();
    Draw(stand, GetWheelStandModel(w.radius, standHeight));
    stand.setTag("Building");
    // The platform's box rests on the pavement: with the hub 40 m up it spans -40 to -38.7 in
    // local height.
    Solid(stand, {14.0f, 1.3f, 6.0f}, {0, -standHeight + 0.65f, 0});
    // The four leaning legs (as the stand model draws them) reach the ground beyond the
    // platform: solid too.
    for (const WheelLeg& leg : WheelStandLegs(standHeight)) {
      GameObject& o = scene_.CreateObject("WheelLeg", &stand.transform());
      o.transform().setLocalPosition(leg.centre);
      o.transform().setLocalRotation(leg.rotation);
      o.setTag("Building");
      Solid(o, leg.size, {});
    }
    GameObject& wheel = Object("ObservationWheel", root, w.hub);
    Draw(wheel, GetWheelRimModel(w.radius));
    auto& spin = wheel.AddComponent<game::RotationController>();
    spin.speedX = 0;
    spin.speedY = 0;
    spin.speedZ = w.turnSpeed;
    const Model cabin = GetWheelCabinModel();
    for (int k = 0; k < w.cabins; ++k) {
      const float a = static_cast<float>(k) * 2.0f * 3.14159265f / static_cast<float>(w.cabins);
      // Children of the wheel, so its turning carries them round. They are spaced evenly in the
      // wheel's plane, 2.4 m beyond the rim's radius: 16 cabins stand 22.5 degrees apart.
      GameObject& c = scene_.CreateObject("Cabin" + std::to_string(k), &wheel.transform());
      c.transform().setLocalPosition({std::cos(a) * (w.radius + 2.4f), std::sin(a) * (w.radius + 2.4f), 0});
      Draw(c, cabin);
      c.AddComponent<UprightCabin>();
      // The glass pod (the lowest ones pass the boarding platform at head height).
      auto& pod = c.AddComponent<CapsuleCollider>();
      pod.setRadius(kCabinRadius);
      pod.setHeight(kCabinLength);
      pod.setDirection(CapsuleCollider::kX);
    }
  }

  float lowestGround_ = 1e9f;  // the bottom of the lowest ground slab so far, world y
  Scene& scene_;
  const CityPlan& plan_;
  std::shared_ptr<const CityPlan> planPtr_;
  CityInfo* info_ = nullptr;
  Model box_;
};

}  // namespace

// The Builder is a temporary, but the returned CityInfo belongs to the scene and holds its own
// share of the plan, so it outlives the call.
CityInfo& BuildCity(Scene& scene, std::shared_ptr<const CityPlan> plan) { return Builder(scene, std::move(plan)).Build(); }

void SetCitySeed(uint64_t seed) { g_citySeed = seed; }
uint64_t CitySeed() { return g_citySeed; }

// Plans the active layout with the stored seed, builds it and attaches navigation, which works
// from the filled CityInfo and so has to come last.
CityInfo& BuildGameCity(Scene& scene) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto plan = std::make_shared<CityPlan>(PlanCity(ActiveLayout(), g_citySeed));
  const Clock::time_point planned = Clock::now();
  // Passed as a copy of the pointer, not moved, because the log message below still reads the
  // plan.
  CityInfo& info = BuildCity(scene, plan);
  const Clock::time_point built = Clock::now();
  AttachCityNavigation(info);
  const Clock::time_point done = Clock::now();
  // Whole milliseconds, rounded down, so a stage shorter than one is logged as 0.
  auto ms = [](Clock::duration d) { return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
  log::Info("city \"" + plan->layout.name + "\" (seed " + std::to_string(plan->seed) + "): " +
            std::to_string(plan->buildings.size() + plan->specials.size()) + " buildings, " +
            std::to_string(plan->roads.waypoints.size()) + " waypoints, " + std::to_string(scene.objectCount()) +
            " objects; planned in " + ms(planned - start) + " ms, built in " + ms(built - planned) +
            " ms, navigation " + ms(done - built) + " ms");
  return info;
}

}  // namespace sky::content::city
