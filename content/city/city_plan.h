// The city planned from a layout and a seed, as plain data: the ground pieces, the
// buildings (heights, styles and colours drawn from the seed), the places' own buildings,
// the street furniture, pools, water volumes, the named places and points the missions
// and stores use, the mission starts, viewpoints and the road network. The scene builder
// (city_builder.h) turns it into objects; tests read it directly. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city/road_network.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::content::city {

// What a piece of raised ground is (its look and whether people walk it).
enum class GroundKind { Sidewalk, Courtyard, Park, Path, Plaza, Parking, Promenade, Pier, PoolDeck };

struct GroundPiece {
  Rect rect;
  float top = 0;          // world y of its surface
  GroundKind kind = GroundKind::Sidewalk;
};

struct BuildingPlan {
  std::string name;
  Rect footprint;
  float base = 0;          // world y of its foot
  int floors = 1;
  float height = 3;        // metres from base to roof
  BuildingStyle style = BuildingStyle::Residential;
  Colour colour;           // facade tint
  bool rooftop = false;    // a plant room on the roof
  Rect roof;               // its footprint
  float roofHeight = 0;    // metres
};

// A place's own building (shop, gym, club, station, garage): its front faces `facing`.
struct SpecialBuilding {
  std::string name;
  PlaceKind kind = PlaceKind::GunShop;
  Rect footprint;
  float base = 0;
  float height = 6;
  Facing facing = Facing::South;
  Colour wall, sign;       // facade and the sign band over the entrance
  bool hollow = false;     // walls round an interior the player can enter (gym, club, garage)
};

enum class PropKind { Tree, Lamp, Bench, Bin, Hydrant, Bollard, Planter, Fountain, CarStand, Fence };

struct PropPlan {
  PropKind kind = PropKind::Tree;
  Vec3 position;           // world, its foot
  float yaw = 0;           // degrees
  Vec3 scale{1, 1, 1};
  Colour tint = Colour::white();
  // Breakable: tagged "lightProps" (bins, hydrants, bollards).
  bool lightProp() const { return kind == PropKind::Bin || kind == PropKind::Hydrant || kind == PropKind::Bollard; }
};

struct PoolPlan {
  std::string name;
  Rect rect;               // the water's outline
  float waterHeight = 18;  // world y of the water surface
  float floor = 16;        // world y of the basin floor
};

// A named point or volume of the city the game refers to. Volumes are trigger boxes
// (size > 0) standing on `position`; points have size 0.
struct PlacePoint {
  std::string name;        // the scene object's name
  std::string kind;        // what it is, for the state report ("gun_shop_point", "gym_door")
  std::string tag;         // the tag its volume carries ("pool", "GunShopingPoint", "water"), or none
  std::string place;       // the layout place it belongs to
  Vec3 position;           // world: the foot of the volume, or the point
  float yaw = 0;           // degrees: the way a person placed there faces
  Vec3 size;               // metres of the trigger volume (0: a point)
};

struct WaterVolume {
  std::string name;
  Vec3 centre;             // world
  Vec3 size;               // metres
};

struct MissionStart {
  int mission = 0;
  Vec3 spawn;
  Vec3 target;
  std::string targetName;  // the place point it points at, if any
  std::string where;
};

struct Viewpoint {
  std::string name;
  Vec3 position;
  Vec3 lookAt;
};

struct WheelPlan {
  Vec3 hub;                // world
  float radius = 30;
  int cabins = 24;
  float turnSpeed = 4;     // degrees per second
  Rect plaza;              // the paved square around its foot
};

struct CityPlan {
  CityLayout layout;
  uint64_t seed = 1;
  int blocks = 0;                          // street blocks (a merged area counts once)
  std::vector<Rect> carriageways;          // road surface pieces at ground height
  std::vector<Rect> crossings;             // pedestrian crossings (on the road)
  std::vector<GroundPiece> ground;         // raised ground at pavement height
  std::vector<BuildingPlan> buildings;
  std::vector<SpecialBuilding> specials;
  std::vector<PropPlan> props;
  std::vector<PoolPlan> pools;
  std::vector<PlacePoint> places;
  std::vector<WaterVolume> water;
  std::vector<MissionStart> missions;
  std::vector<Viewpoint> viewpoints;
  std::vector<Rect> parkingBays;           // painted bays (parking lot)
  WheelPlan wheel;
  RoadNetwork roads;
  Rect cityBounds;                         // the street grid with its outer sidewalks
  Rect landBounds;                         // all the land (grass beyond the city)

  float groundY() const { return layout.groundHeight; }
  float pavementY() const { return layout.pavementHeight(); }
  // The height people stand at over (x, z): a pool's water, a raised piece, else the road
  // or grass.
  float SurfaceHeightAt(float x, float z) const;
  // Whether (x, z) is inside a building footprint (grown by `margin` metres); the hollow
  // places' interiors count as inside.
  bool InsideBuilding(float x, float z, float margin = 0) const;
  bool InWater(float x, float z) const;
  bool OnRoad(float x, float z) const;
  const PlacePoint* FindPlace(std::string_view name) const;
  const Viewpoint* FindViewpoint(std::string_view name) const;
};

CityPlan PlanCity(const CityLayout& layout, uint64_t seed);

const char* GroundKindName(GroundKind kind);

}  // namespace sky::content::city
