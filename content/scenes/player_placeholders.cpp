#include "content/scenes/player_placeholders.h"

#include <string>

#include "engine/scene/game_object.h"
#include "content/models/models.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/core/arrow_manager.h"

namespace sky::content {

namespace {

// The arrow floats above the character's head.
constexpr Vec3 kArrowOffset{0, 2.3f, 0};

struct CharacterShape {
  const char* templateName;
  const char* model;
  float height;  // metres; the model is 1.8 m tall
};

constexpr CharacterShape kCharacters[] = {
    {"PlayerCharacter0", "character0", 1.8f},
    {"PlayerCharacter1", "character1", 1.9f},
};

void BuildCharacter(GameObject& root, const CharacterShape& shape) {
  root.setTag("Player");
  Scene& scene = root.scene();
  // The first child is the body (enemy shots aim at the first child).
  GameObject& body = scene.CreateObject("Body", &root.transform());
  body.transform().setLocalScale(Vec3::one() * (shape.height / 1.8f));
  Model model = GetModel(shape.model);
  body.AddComponent<MeshRenderer>(model.mesh, model.material);

  GameObject& pivot = scene.CreateObject("DirectionArrow", &root.transform());
  pivot.transform().setLocalPosition(kArrowOffset);
  GameObject& arrow = scene.CreateObject("Arrow", &pivot.transform());
  arrow.SetActive(false);  // shown by the arrow when it starts
  Model arrowModel = GetModel("arrow");
  arrow.AddComponent<MeshRenderer>(arrowModel.mesh, arrowModel.material);
  auto& manager = pivot.AddComponent<game::ArrowManager>();
  manager.arrow = &arrow;
}

}  // namespace

std::vector<const Template*> RegisterPlayerPlaceholders() {
  std::vector<const Template*> out;
  for (const CharacterShape& shape : kCharacters)
    out.push_back(templates::Register(shape.templateName, [&shape](GameObject& root) { BuildCharacter(root, shape); }));
  return out;
}

}  // namespace sky::content
