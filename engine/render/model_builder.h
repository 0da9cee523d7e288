// Composite models by code (a character, a car, a wheel): primitives placed and coloured
// one by one, then merged into one mesh with vertex colours (one draw per model), or kept
// as a list of named parts for models whose pieces move (wheels, doors).
#pragma once

#include <string>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/render/mesh.h"

namespace sky {

// One placed piece of a model.
struct ModelPart {
  std::string name;          // free text, for finding a part again ("wheel_fl")
  MeshData mesh;             // in the part's own space
  Mat4 placement;            // part space -> model space
  Colour colour;             // multiplies the mesh's vertex colours
};

class ModelBuilder {
 public:
  // Adds `mesh` at `position` / `rotation` / `scale` (model space).
  ModelBuilder& Add(const MeshData& mesh, Vec3 position, Colour colour, const Quat& rotation = Quat::identity(),
                    Vec3 scale = Vec3::one(), std::string name = {});
  ModelBuilder& Add(const MeshData& mesh, const Mat4& placement, Colour colour, std::string name = {});
  // Shorthands for the primitives (sizes as in mesh_primitives.h).
  ModelBuilder& AddBox(Vec3 size, Vec3 position, Colour colour, const Quat& rotation = Quat::identity(),
                       std::string name = {});
  ModelBuilder& AddSphere(float radius, Vec3 position, Colour colour, std::string name = {});
  ModelBuilder& AddCylinder(float radius, float height, Vec3 position, Colour colour,
                            const Quat& rotation = Quat::identity(), std::string name = {});
  ModelBuilder& AddCapsule(float radius, float height, Vec3 position, Colour colour,
                           const Quat& rotation = Quat::identity(), std::string name = {});
  ModelBuilder& AddCone(float radius, float height, Vec3 position, Colour colour,
                        const Quat& rotation = Quat::identity(), std::string name = {});

  const std::vector<ModelPart>& parts() const { return parts_; }
  // Every part merged into one mesh, each coloured by its part colour.
  MeshData Build() const;
  // Only the parts whose name is `name` merged (empty mesh when none).
  MeshData BuildPart(const std::string& name) const;

 private:
  std::vector<ModelPart> parts_;
};

}  // namespace sky
