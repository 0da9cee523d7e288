#include "content/city/city_models.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sky::content::city {

namespace {

constexpr float kFloor = 3.3f;
constexpr float kLobbyExtra = 1.0f;

const Colour kMetal{0.22f, 0.23f, 0.25f};
const Colour kSteel{0.86f, 0.88f, 0.92f};
const Colour kWood{0.55f, 0.38f, 0.22f};
const Colour kStone{0.72f, 0.70f, 0.66f};
const Colour kLeaf{0.40f, 0.62f, 0.28f};
const Colour kBark{0.40f, 0.29f, 0.19f};

Renderer* ActiveRenderer() {
  RenderSystem* render = RenderSystem::active();
  return render ? render->renderer() : nullptr;
}

MaterialHandle LitMaterial() { return GetModel("box").material; }

MeshHandle FindOrAdd(MeshLibrary& meshes, const std::string& key, MeshData (*make)(const void*), const void* arg) {
  MeshHandle h = meshes.Find(key);
  return h.valid() ? h : meshes.Add(make(arg), key);
}

Model Cached(const std::string& key, MeshData (*make)(const void*), const void* arg) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  Model m;
  m.mesh = FindOrAdd(renderer->meshes(), key, make, arg);
  m.material = LitMaterial();
  return m;
}

// --- buildings ---

// ModelBuilder::Add with the position spelt out (a braced position would also read as a matrix).
void Put(ModelBuilder& b, const MeshData& mesh, Vec3 position, Colour colour, const Quat& rotation = Quat::identity()) {
  b.Add(mesh, position, colour, rotation);
}


struct FacadeStyle {
  float glass;       // share of a storey that is window
  int pillars;       // vertical mullions per face
  float pillarWidth; // share of the face each takes
  Colour glassColour;
};

FacadeStyle StyleOf(BuildingStyle s) {
  switch (s) {
    case BuildingStyle::Tower: return {0.74f, 7, 0.018f, {0.30f, 0.38f, 0.48f}};
    case BuildingStyle::Office: return {0.56f, 6, 0.04f, {0.22f, 0.27f, 0.33f}};
    case BuildingStyle::Residential: return {0.46f, 4, 0.09f, {0.20f, 0.22f, 0.27f}};
  }
  return {0.5f, 5, 0.05f, {0.2f, 0.2f, 0.25f}};
}

struct BuildingKey {
  BuildingStyle style;
  int floors;
  bool far;  // without the mullions: what a far building still shows
  bool distant = false;  // the facade's bands under a pixel: its mean colour on a plain block
};

MeshData MakeFarBuilding(const BuildingKey& k);
MeshData MakeDistantBuilding(const BuildingKey& k);

// A flat square `width` x `height` facing +z, centred on the origin (one facade band).
MeshData FacadeQuad(float width, float height) {
  const float w = width * 0.5f, h = height * 0.5f;
  MeshData quad;
  for (Vec3 p : {Vec3{-w, -h, 0}, Vec3{w, -h, 0}, Vec3{w, h, 0}, Vec3{-w, h, 0}})
    quad.vertices.push_back({p, Vec3::forward(), Colour::white()});
  quad.indices = {0, 2, 3, 0, 1, 2};
  return quad;
}

// A band of facade round all four sides of a square footprint `width` across (the unit
// one unless said), from y0 to y1.
void AddBand(ModelBuilder& b, float y0, float y1, Colour colour, float width = 1.0f) {
  const MeshData quad = FacadeQuad(width, y1 - y0);
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const Quat turn = Quat::Euler(0, yaw, 0);
    Put(b, quad, turn * Vec3{0, 0, width * 0.5f} + Vec3{0, (y0 + y1) * 0.5f, 0}, colour, turn);
  }
}

MeshData MakeBuilding(const void* arg) {
  const BuildingKey& k = *static_cast<const BuildingKey*>(arg);
  if (k.distant) return MakeDistantBuilding(k);
  if (k.far) return MakeFarBuilding(k);
  const FacadeStyle s = StyleOf(k.style);
  const int floors = std::max(1, k.floors);
  const float total = static_cast<float>(floors) * kFloor + kLobbyExtra;
  const float unit = 1.0f / total;  // one metre of height in model units
  const float inset = 0.012f;       // windows sit this far into the facade (share of the side)
  const Colour wall = Colour::white();
  ModelBuilder b;
  // Ground floor: dark shop windows under a wall band.
  const float lobby = (kFloor + kLobbyExtra) * unit;
  b.AddBox({1 - 2 * inset, lobby * 0.78f, 1 - 2 * inset}, {0, lobby * 0.39f, 0}, {0.30f, 0.33f, 0.36f});
  b.AddBox({1, lobby * 0.22f, 1}, {0, lobby * 0.89f, 0}, wall);
  // Upper storeys: a wall band (spandrel) under a band of windows.
  for (int f = 1; f < floors; ++f) {
    const float y0 = lobby + static_cast<float>(f - 1) * kFloor * unit;
    const float h = kFloor * unit;
    const float wallPart = h * (1 - s.glass);
    b.AddBox({1, wallPart, 1}, {0, y0 + wallPart * 0.5f, 0}, wall);
    b.AddBox({1 - 2 * inset, h - wallPart, 1 - 2 * inset}, {0, y0 + wallPart + (h - wallPart) * 0.5f, 0}, s.glassColour);
  }
  // Parapet.
  b.AddBox({1.01f, 0.9f * unit, 1.01f}, {0, 1 + 0.45f * unit, 0}, wall);
  // Mullions up the storeys on all four faces, and the corners.
  if (floors > 1 && !k.far) {
    const float y0 = lobby, y1 = 1.0f;
    const float h = y1 - y0, yc = (y0 + y1) * 0.5f;
    for (int face = 0; face < 4; ++face)
      for (int p = 0; p <= s.pillars; ++p) {
        const float t = -0.5f + static_cast<float>(p) / static_cast<float>(s.pillars);
        const float w = (p == 0 || p == s.pillars) ? std::max(s.pillarWidth, 0.03f) : s.pillarWidth;
        const float along = std::clamp(t, -0.5f + w * 0.5f, 0.5f - w * 0.5f);
        const float out = 0.5f - inset * 0.5f;
        Vec3 size, at;
        if (face < 2) size = {w, h, inset}, at = {along, yc, face == 0 ? out : -out};
        else size = {inset, h, w}, at = {face == 2 ? out : -out, yc, along};
        b.AddBox(size, at, wall);
      }
  }
  return b.Build();
}

// What a building shows from afar: the near model's window bands and mullions as flat
// quads on a glass core where the near model has boxes (the windows' depth is gone, the
// pattern stays). The same outline as the near model.
MeshData MakeFarBuilding(const BuildingKey& k) {
  const FacadeStyle s = StyleOf(k.style);
  const int floors = std::max(1, k.floors);
  const float unit = 1.0f / (static_cast<float>(floors) * kFloor + kLobbyExtra);
  const float inset = 0.012f;
  const Colour wall = Colour::white();
  ModelBuilder b;
  // The glass core's sides only: the parapet's block covers its top, the ground its base,
  // and from above a roof drawn twice is a roof's worth of pixels for nothing.
  AddBand(b, 0, 1, s.glassColour, 1 - 2 * inset);
  const float lobby = (kFloor + kLobbyExtra) * unit;
  AddBand(b, 0, lobby * 0.78f, {0.30f, 0.33f, 0.36f});
  AddBand(b, lobby * 0.78f, lobby, wall);
  for (int f = 1; f < floors; ++f) {
    const float y0 = lobby + static_cast<float>(f - 1) * kFloor * unit;
    AddBand(b, y0, y0 + kFloor * unit * (1 - s.glass), wall);
  }
  if (floors > 1)
    for (int p = 0; p <= s.pillars; ++p) {
      const float t = -0.5f + static_cast<float>(p) / static_cast<float>(s.pillars);
      const float w = (p == 0 || p == s.pillars) ? std::max(s.pillarWidth, 0.03f) : s.pillarWidth;
      const float along = std::clamp(t, -0.5f + w * 0.5f, 0.5f - w * 0.5f);
      const MeshData quad = FacadeQuad(w, 1 - lobby);
      for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const Quat turn = Quat::Euler(0, yaw, 0);
        Put(b, quad, turn * Vec3{along, 0, 0.5f} + Vec3{0, (1 + lobby) * 0.5f, 0}, wall, turn);
      }
    }
  b.AddBox({1.01f, 0.9f * unit, 1.01f}, {0, 1 + 0.45f * unit, 0}, wall);
  return b.Build();
}

// What a building shows from so far that its storeys are under two pixels: the window
// bands and mullions would only flicker, so its sides take their mean colour (the lobby,
// wall bands, mullions and glass by the share of the facade each covers) and its roof the
// parapet's white. Sides and roof as single quads, no faces under or behind others: the
// cheapest picture of the same block.
MeshData MakeDistantBuilding(const BuildingKey& k) {
  const FacadeStyle s = StyleOf(k.style);
  const int floors = std::max(1, k.floors);
  const float unit = 1.0f / (static_cast<float>(floors) * kFloor + kLobbyExtra);
  const float lobby = (kFloor + kLobbyExtra) * unit;
  const Colour wall = Colour::white(), shop{0.30f, 0.33f, 0.36f};
  float glass = 0;  // share of the storeys' facade that is window
  if (floors > 1) {
    const float pillars = static_cast<float>(s.pillars - 1) * s.pillarWidth + 2 * std::max(s.pillarWidth, 0.03f);
    glass = s.glass * std::max(0.0f, 1 - pillars);
  }
  const float shopShare = lobby * 0.78f, glassShare = (1 - lobby) * glass;
  const Colour sides = shop * shopShare + s.glassColour * glassShare + wall * (1 - shopShare - glassShare);
  const float top = 1 + 0.9f * unit;  // the parapet's top
  ModelBuilder b;
  AddBand(b, 0, top, {sides.r, sides.g, sides.b, 1});
  Put(b, FacadeQuad(1.0f, 1.0f), {0, top, 0}, wall, Quat::Euler(-90, 0, 0));
  return b.Build();
}

// --- street furniture ---

MeshData LowSphere(float radius) { return MakeSphere(radius, 9, 6); }

// The side of a `sides`-sided prism along y, centred, without end caps: a far trunk, whose
// ends are hidden in the ground and the crown.
MeshData OpenPrism(float radius, float height, int sides) {
  MeshData m;
  const float h = height * 0.5f;
  for (int j = 0; j <= sides; ++j) {
    const float a = 2.0f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
    const Vec3 out{std::cos(a), 0, std::sin(a)};
    m.vertices.push_back({out * radius + Vec3{0, h, 0}, out, Colour::white()});
    m.vertices.push_back({out * radius - Vec3{0, h, 0}, out, Colour::white()});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
    const uint32_t top = 2 * j, bottom = top + 1, nextTop = top + 2, nextBottom = top + 3;
    m.indices.insert(m.indices.end(), {top, nextTop, bottom, bottom, nextTop, nextBottom});
  }
  return m;
}

MeshData MakeNamed(const void* arg) {
  const std::string_view name = *static_cast<const std::string_view*>(arg);
  ModelBuilder b;
  if (name == "tree") {
    Put(b, MakeCylinder(0.22f, 3.0f, 7), {0, 1.5f, 0}, kBark);
    Put(b, LowSphere(2.1f), {0, 4.3f, 0}, kLeaf);
    Put(b, LowSphere(1.6f), {0.9f, 5.3f, 0.4f}, kLeaf * 1.08f);
    Put(b, LowSphere(1.5f), {-0.8f, 5.0f, -0.6f}, kLeaf * 0.92f);
  } else if (name == "tree:mid") {  // the same three crowns, fewer facets
    b.AddBox({0.36f, 3.0f, 0.36f}, {0, 1.5f, 0}, kBark);
    Put(b, MakeSphere(2.1f, 6, 4), {0, 4.3f, 0}, kLeaf);
    Put(b, MakeSphere(1.6f, 6, 4), {0.9f, 5.3f, 0.4f}, kLeaf * 1.08f);
    Put(b, MakeSphere(1.5f, 6, 4), {-0.8f, 5.0f, -0.6f}, kLeaf * 0.92f);
  } else if (name == "tree:far") {  // one crown around the three (a little larger: facets cut in)
    Put(b, OpenPrism(0.22f, 3.0f, 4), {0, 1.5f, 0}, kBark);
    b.Add(MakeSphere(1.0f, 6, 4), Vec3{0.05f, 4.6f, -0.05f}, kLeaf, Quat::identity(), Vec3{2.6f, 2.45f, 2.3f});
  } else if (name == "tree:distant") {
    Put(b, OpenPrism(0.24f, 3.0f, 3), {0, 1.5f, 0}, kBark);
    b.Add(MakeSphere(1.0f, 5, 3), Vec3{0.05f, 4.6f, -0.05f}, kLeaf, Quat::identity(), Vec3{2.85f, 2.6f, 2.55f});
  } else if (name == "lamp") {
    Put(b, MakeCylinder(0.1f, 6.6f, 6), {0, 3.3f, 0}, kMetal);
    Put(b, MakeCylinder(0.18f, 0.5f, 6), {0, 0.25f, 0}, kMetal);
    b.AddBox({0.12f, 0.12f, 1.5f}, {0, 6.5f, 0.7f}, kMetal);
    b.AddBox({0.42f, 0.18f, 0.8f}, {0, 6.4f, 1.3f}, kMetal);
    b.AddBox({0.34f, 0.06f, 0.66f}, {0, 6.29f, 1.3f}, {1.0f, 0.96f, 0.78f});
  } else if (name == "lamp:far") {  // pole and head
    Put(b, OpenPrism(0.13f, 6.4f, 4), {0, 3.2f, 0}, kMetal);
    b.AddBox({0.42f, 0.2f, 1.9f}, {0, 6.45f, 0.85f}, kMetal);
  } else if (name == "bench") {
    b.AddBox({1.8f, 0.08f, 0.5f}, {0, 0.45f, 0}, kWood);
    b.AddBox({1.8f, 0.4f, 0.06f}, {0, 0.75f, -0.24f}, kWood);
    for (float x : {-0.75f, 0.75f}) b.AddBox({0.08f, 0.45f, 0.5f}, {x, 0.22f, 0}, kMetal);
  } else if (name == "bin") {
    Put(b, MakeCylinder(0.3f, 0.9f, 8), {0, 0.45f, 0}, {0.16f, 0.36f, 0.22f});
    Put(b, MakeCylinder(0.33f, 0.06f, 8), {0, 0.92f, 0}, kMetal);
  } else if (name == "bin:far") {
    b.AddBox({0.54f, 0.95f, 0.54f}, {0, 0.475f, 0}, {0.16f, 0.36f, 0.22f});
  } else if (name == "hydrant") {
    const Colour red{0.80f, 0.12f, 0.10f};
    Put(b, MakeCylinder(0.16f, 0.65f, 8), {0, 0.33f, 0}, red);
    Put(b, MakeSphere(0.17f, 8, 4), {0, 0.66f, 0}, red);
    Put(b, MakeCylinder(0.07f, 0.45f, 6), {0, 0.45f, 0}, red, Quat::Euler(0, 0, 90));
    Put(b, MakeCylinder(0.22f, 0.06f, 8), {0, 0.03f, 0}, red);
  } else if (name == "hydrant:far") {
    const Colour red{0.80f, 0.12f, 0.10f};
    b.AddBox({0.3f, 0.8f, 0.3f}, {0, 0.4f, 0}, red);
    b.AddBox({0.45f, 0.12f, 0.12f}, {0, 0.45f, 0}, red);
  } else if (name == "bollard") {
    Put(b, MakeCylinder(0.13f, 0.9f, 8), {0, 0.45f, 0}, {0.25f, 0.26f, 0.28f});
    Put(b, MakeCylinder(0.135f, 0.1f, 8), {0, 0.75f, 0}, {0.95f, 0.95f, 0.92f});
  } else if (name == "bollard:far") {  // the band still shows
    b.AddBox({0.24f, 0.7f, 0.24f}, {0, 0.35f, 0}, {0.25f, 0.26f, 0.28f});
    b.AddBox({0.25f, 0.1f, 0.25f}, {0, 0.75f, 0}, {0.95f, 0.95f, 0.92f});
    b.AddBox({0.24f, 0.1f, 0.24f}, {0, 0.85f, 0}, {0.25f, 0.26f, 0.28f});
  } else if (name == "planter") {
    b.AddBox({2.2f, 0.6f, 2.2f}, {0, 0.3f, 0}, kStone);
    b.AddBox({1.9f, 0.05f, 1.9f}, {0, 0.6f, 0}, {0.30f, 0.22f, 0.15f});
  } else if (name == "fountain") {
    const Colour water{0.35f, 0.62f, 0.80f};
    Put(b, MakeCylinder(4.2f, 0.6f, 24), {0, 0.3f, 0}, kStone);
    Put(b, MakeCylinder(3.9f, 0.05f, 24), {0, 0.58f, 0}, water);
    Put(b, MakeCylinder(0.45f, 2.4f, 12), {0, 1.2f, 0}, kStone);
    Put(b, MakeCylinder(1.5f, 0.3f, 16), {0, 2.4f, 0}, kStone);
    Put(b, MakeCone(0.6f, 1.2f, 10), {0, 3.1f, 0}, water);
  } else if (name == "car_stand") {
    Put(b, MakeCylinder(3.3f, 0.25f, 24), {0, 0.125f, 0}, {0.85f, 0.86f, 0.88f});
    Put(b, MakeCylinder(3.4f, 0.08f, 24), {0, 0.04f, 0}, {0.85f, 0.15f, 0.12f});
  } else if (name == "traffic_pole") {
    Put(b, MakeCylinder(0.09f, 3.6f, 6), {0, 1.8f, 0}, kMetal);
    b.AddBox({0.38f, 1.05f, 0.28f}, {0, 3.15f, 0.02f}, {0.08f, 0.08f, 0.09f});
    for (float y : {3.48f, 3.15f, 2.82f}) b.AddBox({0.3f, 0.05f, 0.16f}, {0, y + 0.13f, 0.2f}, {0.08f, 0.08f, 0.09f});
  } else if (name == "traffic_pole:far") {  // pole and housing, no visors
    b.AddBox({0.16f, 2.7f, 0.16f}, {0, 1.35f, 0}, kMetal);
    b.AddBox({0.38f, 1.05f, 0.28f}, {0, 3.15f, 0.02f}, {0.08f, 0.08f, 0.09f});
  } else if (name == "lens") {
    Put(b, MakeCylinder(0.11f, 0.05f, 8), {0, 0, 0}, Colour::white(), Quat::Euler(90, 0, 0));
  } else if (name == "lens:far") {
    b.AddBox({0.2f, 0.2f, 0.05f}, {0, 0, 0}, Colour::white());
  } else if (name == "helipad") {
    const Colour pad{0.30f, 0.32f, 0.34f}, paint{0.95f, 0.92f, 0.30f};
    b.AddBox({1.0f, 0.1f, 1.0f}, {0, 0.05f, 0}, pad);
    Put(b, MakeCylinder(0.42f, 0.11f, 32), {0, 0.056f, 0}, paint);
    Put(b, MakeCylinder(0.39f, 0.115f, 32), {0, 0.058f, 0}, pad);
    b.AddBox({0.06f, 0.12f, 0.4f}, {-0.13f, 0.06f, 0}, Colour::white());
    b.AddBox({0.06f, 0.12f, 0.4f}, {0.13f, 0.06f, 0}, Colour::white());
    b.AddBox({0.26f, 0.12f, 0.06f}, {0, 0.06f, 0}, Colour::white());
  } else if (name == "gym_bench") {
    b.AddBox({0.4f, 0.1f, 1.4f}, {0, 0.5f, 0}, {0.15f, 0.15f, 0.18f});
    b.AddBox({0.1f, 0.45f, 0.1f}, {0, 0.22f, 0.5f}, kMetal);
    b.AddBox({0.1f, 0.45f, 0.1f}, {0, 0.22f, -0.5f}, kMetal);
    Put(b, MakeCylinder(0.03f, 1.8f, 6), {0, 1.1f, -0.4f}, kSteel, Quat::Euler(0, 0, 90));
    for (float x : {-0.8f, 0.8f}) Put(b, MakeCylinder(0.22f, 0.08f, 12), {x, 1.1f, -0.4f}, kMetal, Quat::Euler(0, 0, 90));
  } else if (name == "treadmill") {
    b.AddBox({0.8f, 0.2f, 1.9f}, {0, 0.1f, 0}, {0.12f, 0.12f, 0.14f});
    b.AddBox({0.7f, 0.03f, 1.6f}, {0, 0.21f, 0}, {0.05f, 0.05f, 0.05f});
    for (float x : {-0.38f, 0.38f}) b.AddBox({0.05f, 1.2f, 0.05f}, {x, 0.7f, 0.85f}, kSteel);
    b.AddBox({0.8f, 0.25f, 0.15f}, {0, 1.3f, 0.85f}, {0.15f, 0.2f, 0.3f});
  } else if (name == "weights") {
    b.AddBox({1.6f, 0.9f, 0.4f}, {0, 0.45f, 0}, kMetal);
    for (int i = 0; i < 5; ++i) Put(b, LowSphere(0.12f), {-0.6f + 0.3f * static_cast<float>(i), 0.95f, 0}, {0.1f, 0.1f, 0.1f});
  } else if (name == "bar_counter") {
    b.AddBox({6.0f, 1.1f, 0.8f}, {0, 0.55f, 0}, {0.30f, 0.16f, 0.10f});
    b.AddBox({6.2f, 0.06f, 1.0f}, {0, 1.13f, 0}, {0.75f, 0.72f, 0.68f});
    b.AddBox({6.0f, 2.0f, 0.4f}, {0, 1.6f, -1.4f}, {0.20f, 0.12f, 0.09f});
  } else if (name == "dj_booth") {
    b.AddBox({2.4f, 1.1f, 1.0f}, {0, 0.55f, 0}, {0.12f, 0.12f, 0.16f});
    b.AddBox({2.4f, 0.05f, 0.9f}, {0, 1.12f, 0}, {0.8f, 0.2f, 0.8f});
  } else {
    return {};
  }
  return b.Build();
}

// --- the wheel ---

// One level of the rim: its beams must stay at least a pixel or so wide out to the next
// level's distance, or the ring breaks into dashes; further levels have fewer, thicker
// beams (a quality level that renders smaller also reaches them sooner).
struct RimLevel {
  float radius;
  int segments;  // beams round each of the two rings
  float beam;    // metres across a ring beam
  int spokes;    // per ring
  float spoke;   // metres across a spoke
  bool braces;   // cross braces between the rings
};

MeshData MakeRim(const void* arg) {
  const RimLevel& level = *static_cast<const RimLevel*>(arg);
  const float radius = level.radius;
  ModelBuilder b;
  const float segment = 2.0f * kPi * radius / static_cast<float>(level.segments);
  for (float z : {-1.3f, 1.3f}) {
    for (int i = 0; i < level.segments; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(level.segments);
      b.AddBox({level.beam, segment * 1.04f, level.beam}, {std::cos(a) * radius, std::sin(a) * radius, z}, kSteel,
               Quat::Euler(0, 0, a * kRad2Deg));
    }
    const float spokeStep = 2.0f * kPi / static_cast<float>(level.spokes);
    for (int i = 0; i < level.spokes; ++i) {
      const float a = static_cast<float>(i) * spokeStep + (z > 0 ? spokeStep * 0.5f : 0.0f);
      b.AddBox({level.spoke, radius, level.spoke}, {std::cos(a) * radius * 0.5f, std::sin(a) * radius * 0.5f, z * 0.55f},
               kSteel, Quat::Euler(0, 0, a * kRad2Deg - 90.0f));
    }
  }
  if (level.braces)
    for (int i = 0; i < level.segments; i += 2) {
      const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(level.segments);
      b.AddBox({0.2f, 0.2f, 2.6f}, {std::cos(a) * radius, std::sin(a) * radius, 0}, kSteel);
    }
  b.AddCylinder(1.4f, 3.6f, {0, 0, 0}, {0.55f, 0.57f, 0.60f}, Quat::Euler(90, 0, 0));
  return b.Build();
}

// A cabin; `far` (non-null) makes the one seen from across the city, fewer facets.
MeshData MakeCabin(const void* far) {
  ModelBuilder b;
  const Colour glass{0.72f, 0.86f, 0.94f};
  Put(b, far ? MakeCapsule(kCabinRadius, kCabinLength, 8, 4) : MakeCapsule(kCabinRadius, kCabinLength, 12, 8), {0, 0, 0},
      glass, Quat::Euler(0, 0, 90));
  b.AddBox({4.0f, 0.12f, 1.6f}, {0, -0.9f, 0}, {0.35f, 0.36f, 0.38f});
  b.AddBox({0.2f, 1.4f, 0.2f}, {0, 1.6f, 0}, kSteel);
  return b.Build();
}

struct StandKey {
  float radius, height;
};

constexpr float kLegSpread = 18.0f;  // degrees each leg leans out

MeshData MakeStand(const void* arg) {
  const StandKey& k = *static_cast<const StandKey*>(arg);
  ModelBuilder b;
  const float spread = kLegSpread;
  for (const WheelLeg& leg : WheelStandLegs(k.height)) b.AddBox(leg.size, leg.centre, kSteel, leg.rotation);
  // A tie beam across each A-frame, the axle through the hub, the boarding platform.
  for (float z : {-3.2f, 3.2f})
    b.AddBox({k.height * std::tan(spread * kDeg2Rad) * 0.9f, 0.5f, 0.5f}, {0, -k.height * 0.55f, z}, kSteel);
  b.AddCylinder(0.8f, 7.4f, {0, 0, 0}, {0.55f, 0.57f, 0.60f}, Quat::Euler(90, 0, 0));
  b.AddBox({14.0f, 1.2f, 6.0f}, {0, -k.height + 0.6f, 0}, {0.62f, 0.60f, 0.58f});
  b.AddBox({14.2f, 0.1f, 6.2f}, {0, -k.height + 1.25f, 0}, {0.30f, 0.32f, 0.36f});
  (void)k.radius;
  return b.Build();
}

// --- level of detail ---

// One step of a model's level-of-detail chain: beyond `distance` metres (for the model at
// its own size) the far model is drawn instead; no far model: not drawn beyond it.
struct LodStep {
  const char* far;
  float distance;
};

// Each model's chain, nearest first. Small props go at the distance they shrink to a few
// pixels; trees and lamps, which shape the skyline, keep a simple stand-in much further.
struct LodChain {
  std::string_view model;
  LodStep steps[4];
};

constexpr LodChain kLodChains[] = {
    {"tree", {{"tree:mid", 35}, {"tree:far", 120}, {"tree:distant", 240}}},
    {"lamp", {{"lamp:far", 60}, {nullptr, 450}}},
    {"traffic_pole", {{"traffic_pole:far", 50}, {nullptr, 260}}},
    {"lens", {{"lens:far", 40}, {nullptr, 160}}},
    {"bench", {{nullptr, 100}}},
    {"bin", {{"bin:far", 40}, {nullptr, 100}}},
    {"hydrant", {{"hydrant:far", 45}, {nullptr, 130}}},  // its red catches the eye
    {"bollard", {{"bollard:far", 40}, {nullptr, 100}}},
    {"planter", {{nullptr, 220}}},
    {"gym_bench", {{nullptr, 80}}},
    {"treadmill", {{nullptr, 80}}},
    {"weights", {{nullptr, 80}}},
};

// A building of this bounding radius (metres) swaps to its far model at kBuildingFarAt;
// bigger ones keep their facade further, smaller ones lose it sooner. The windows' depth
// the far model drops is about a pixel there on a 720-line picture, so the step follows
// the picture's height (sooner in a reduced one). The wheel keeps its steps where they
// are: its coarser rims have fewer, thicker spokes, a different wheel to the eye.
constexpr float kBuildingFarAt = 150.0f;
constexpr float kCabinFarAt = 120.0f;  // metres: past this a wheel cabin's curve needs fewer facets
constexpr float kTypicalBuildingRadius = 20.0f;
// Where a storey (3.3 m) spans two lines of a 720-line picture seen through a 60 degree
// lens (it scales with the picture drawn): beyond it the facade takes its plain block.
constexpr float kBuildingDistantAt = kFloor * 360.0f / 0.57735f / 2.0f;
constexpr float kTypicalFootprint = 26.0f;  // metres across: the city's median block, for the distant step

// Registers the far models of `name` (mesh `near`) and links them into its chain.
void LinkLodChain(MeshLibrary& meshes, std::string_view name, MeshHandle near) {
  for (const LodChain& chain : kLodChains) {
    if (chain.model != name) continue;
    for (const LodStep& step : chain.steps) {
      if (!(step.distance > 0)) break;
      MeshHandle far;
      if (step.far) {
        const std::string_view farName = step.far;
        far = FindOrAdd(meshes, "city:" + std::string(farName), MakeNamed, &farName);
      }
      meshes.SetLod(near, far, step.distance);
      if (!far.valid()) break;
      near = far;
    }
  }
}

}  // namespace

std::vector<WheelLeg> WheelStandLegs(float hubHeight) {
  const float legLength = hubHeight / std::cos(kLegSpread * kDeg2Rad);
  std::vector<WheelLeg> legs;
  for (float z : {-3.2f, 3.2f})
    for (float side : {-1.0f, 1.0f})
      legs.push_back({{0.9f, legLength, 0.9f},
                      {side * hubHeight * 0.5f * std::tan(kLegSpread * kDeg2Rad), -hubHeight * 0.5f, z},
                      Quat::Euler(0, 0, side * kLegSpread)});
  return legs;
}

Aabb BuildingCore() {
  constexpr float kInset = 0.012f;  // as deep as the windows sit
  return {{-0.5f + kInset, 0, -0.5f + kInset}, {0.5f - kInset, 1, 0.5f - kInset}};
}

Model GetBuildingModel(BuildingStyle style, int floors) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  MeshLibrary& meshes = renderer->meshes();
  const int storeys = std::clamp(floors, 1, 120);
  const std::string key = "city:building:" + std::to_string(static_cast<int>(style)) + ":" + std::to_string(storeys);
  Model m;
  m.material = LitMaterial();
  m.mesh = meshes.Find(key);
  if (m.mesh.valid()) return m;
  const BuildingKey nearKey{style, storeys, false}, farKey{style, storeys, true};
  m.mesh = meshes.Add(MakeBuilding(&nearKey), key);
  if (storeys > 1) {
    const MeshHandle far = FindOrAdd(meshes, key + ":far", MakeBuilding, &farKey);
    const MeshLibrary::Entry* entry = meshes.Get(m.mesh);
    const float modelRadius = entry ? entry->bounds.size().magnitude() * 0.5f : 1.0f;
    meshes.SetLod(m.mesh, far, kBuildingFarAt * modelRadius / kTypicalBuildingRadius, true);
    // The storeys' size does not grow with the block: the step is in metres for a block of
    // the usual footprint and this height (the planner measures against the model's size).
    const BuildingKey distantKey{style, storeys, true, true};
    const MeshHandle distant = FindOrAdd(meshes, key + ":distant", MakeBuilding, &distantKey);
    const float height = static_cast<float>(storeys) * kFloor + kLobbyExtra;
    const float typicalRadius =
        0.5f * std::sqrt(2 * kTypicalFootprint * kTypicalFootprint + height * height);
    meshes.SetLod(far, distant, kBuildingDistantAt * modelRadius / typicalRadius, true);
  }
  return m;
}

Model GetCityModel(std::string_view name) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  const std::string key = "city:" + std::string(name);
  Model m;
  m.mesh = renderer->meshes().Find(key);
  if (!m.mesh.valid()) {
    MeshData data = MakeNamed(&name);
    if (data.vertices.empty()) {
      log::Warning("no city model named \"" + std::string(name) + "\"");
      return {};
    }
    m.mesh = renderer->meshes().Add(std::move(data), key);
    LinkLodChain(renderer->meshes(), name, m.mesh);
  }
  m.material = LitMaterial();
  return m;
}

Model GetWheelRimModel(float radius) {
  // A ring beam w metres across at d metres is about 620 w / d pixels high on a 720-line
  // screen: each level starts where the one before drops to about 1.5 pixels.
  const RimLevel levels[] = {{radius, 64, 0.45f, 32, 0.1f, true},
                             {radius, 48, 1.0f, 16, 0.25f, false},
                             {radius, 32, 2.4f, 8, 0.6f, false}};
  const float startsAt[] = {0, 180.0f, 400.0f};
  const std::string key = "city:wheel_rim:" + std::to_string(static_cast<int>(radius * 10));
  Model m = Cached(key, MakeRim, &levels[0]);
  Renderer* renderer = ActiveRenderer();
  if (!renderer || !m.mesh.valid()) return m;
  MeshLibrary& meshes = renderer->meshes();
  MeshHandle near = m.mesh;
  for (size_t l = 1; l < std::size(levels); ++l) {
    const MeshHandle far = FindOrAdd(meshes, key + ":far" + std::to_string(l), MakeRim, &levels[l]);
    if (!(meshes.Get(near) && meshes.Get(near)->lodDistance > 0)) meshes.SetLod(near, far, startsAt[l]);
    near = far;
  }
  return m;
}

Model GetWheelCabinModel() {
  Model m = Cached("city:wheel_cabin", MakeCabin, nullptr);
  Renderer* renderer = ActiveRenderer();
  if (renderer && !(renderer->meshes().Get(m.mesh) && renderer->meshes().Get(m.mesh)->lodDistance > 0)) {
    const bool far = true;
    renderer->meshes().SetLod(m.mesh, FindOrAdd(renderer->meshes(), "city:wheel_cabin:far", MakeCabin, &far),
                              kCabinFarAt);
  }
  return m;
}

Model GetWheelStandModel(float radius, float hubHeight) {
  const StandKey key{radius, hubHeight};
  return Cached("city:wheel_stand:" + std::to_string(static_cast<int>(hubHeight * 10)), MakeStand, &key);
}

MaterialHandle GetCityMaterial(std::string_view name) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  const std::string key = "city:" + std::string(name);
  MaterialHandle h = renderer->materials().Find(key);
  if (h.valid()) return h;
  Material m;
  m.name = key;
  if (name == "lens_red") {
    m.shader = ShaderPath::Unlit;
    m.colour = {1.0f, 0.18f, 0.12f};
  } else if (name == "lens_yellow") {
    m.shader = ShaderPath::Unlit;
    m.colour = {1.0f, 0.78f, 0.15f};
  } else if (name == "lens_green") {
    m.shader = ShaderPath::Unlit;
    m.colour = {0.25f, 1.0f, 0.45f};
  } else if (name == "pool_water") {
    m.blend = BlendMode::AlphaBlend;
    m.colour = {0.30f, 0.72f, 0.92f, 0.72f};
  } else if (name == "glass_glow") {
    m.emission = {0.35f, 0.32f, 0.22f};
  } else if (name == "dance_floor") {
    m.emission = {0.35f, 0.10f, 0.40f};
  } else {
    log::Warning("no city material named \"" + std::string(name) + "\"");
    return {};
  }
  return renderer->materials().Add(m);
}

MeshHandle RegisterCityMesh(const std::string& key, MeshData data) {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return {};
  MeshHandle h = renderer->meshes().Find(key);
  if (h.valid() && renderer->meshes().Update(h, data)) return h;
  return renderer->meshes().Add(std::move(data), key);
}

bool SetCityMeshLod(MeshHandle mesh, MeshHandle far, float distance) {
  Renderer* renderer = ActiveRenderer();
  return renderer && renderer->meshes().SetLod(mesh, far, distance);
}

}  // namespace sky::content::city
