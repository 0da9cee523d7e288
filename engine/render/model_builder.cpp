/*
 * Collects placed, coloured parts and merges them on request. The shorthands generate a primitive
 * and pass through the position/rotation/scale Add to the matrix one, which stores a copy of the
 * mesh. Building leaves the parts untouched, so more can be added and the model built again.
 */
#include "engine/render/model_builder.h"

#include <utility>

#include "engine/render/mesh_primitives.h"

namespace sky {

ModelBuilder& ModelBuilder::Add(const MeshData& mesh, Vec3 position, Colour colour, const Quat& rotation, Vec3 scale,
                                std::string name) {
  return Add(mesh, Mat4::TRS(position, rotation, scale), colour, std::move(name));
}

ModelBuilder& ModelBuilder::Add(const MeshData& mesh, const Mat4& placement, Colour colour, std::string name) {
  parts_.push_back({std::move(name), mesh, placement, colour});
  return *this;
}

ModelBuilder& ModelBuilder::AddBox(Vec3 size, Vec3 position, Colour colour, const Quat& rotation, std::string name) {
  return Add(MakeBox(size), position, colour, rotation, Vec3::one(), std::move(name));
}

ModelBuilder& ModelBuilder::AddSphere(float radius, Vec3 position, Colour colour, std::string name) {
  // Coarser than the MakeSphere defaults: 16 segments and 10 rings make 288 triangles instead of
  // 720.
  return Add(MakeSphere(radius, 16, 10), position, colour, Quat::identity(), Vec3::one(), std::move(name));
}

ModelBuilder& ModelBuilder::AddCylinder(float radius, float height, Vec3 position, Colour colour, const Quat& rotation,
                                        std::string name) {
  return Add(MakeCylinder(radius, height, 16), position, colour, rotation, Vec3::one(), std::move(name));
}

ModelBuilder& ModelBuilder::AddCapsule(float radius, float height, Vec3 position, Colour colour, const Quat& rotation,
                                       std::string name) {
  // The height includes both caps; at 2 * radius or less the result is a plain sphere.
  return Add(MakeCapsule(radius, height, 16, 10), position, colour, rotation, Vec3::one(), std::move(name));
}

ModelBuilder& ModelBuilder::AddCone(float radius, float height, Vec3 position, Colour colour, const Quat& rotation,
                                    std::string name) {
  return Add(MakeCone(radius, height, 16), position, colour, rotation, Vec3::one(), std::move(name));
}

MeshData ModelBuilder::Build() const {
  MeshData out;
  for (const ModelPart& p : parts_) out.Append(p.mesh, p.placement, p.colour);
  return out;
}

// Parts sharing the name are merged in the order added. Placements still apply, so a wheel placed
// at x = 1 stays there rather than being centred on the origin.
MeshData ModelBuilder::BuildPart(const std::string& name) const {
  MeshData out;
  for (const ModelPart& p : parts_)
    if (p.name == name) out.Append(p.mesh, p.placement, p.colour);
  return out;
}

}  // namespace sky
