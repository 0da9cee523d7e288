#include "content/scenes/player_placeholders.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/arrow_manager.h"

namespace sky::content {

namespace {

// The arrow floats above the character's head.
constexpr Vec3 kArrowOffset{0, 2.3f, 0};

struct CharacterShape {
  const char* templateName;
  Vec3 bodyScale;  // metres: width, height, depth of the body block
};

constexpr CharacterShape kCharacters[] = {
    {"PlayerCharacter0", {0.5f, 1.8f, 0.3f}},
    {"PlayerCharacter1", {0.6f, 1.9f, 0.35f}},
};

void BuildCharacter(GameObject& root, Vec3 bodyScale) {
  root.setTag("Player");
  Scene& scene = root.scene();
  // The first child is the body (enemy shots aim at the first child).
  GameObject& body = scene.CreateObject("Body", &root.transform());
  body.transform().setLocalPosition({0, bodyScale.y * 0.5f, 0});
  body.transform().setLocalScale(bodyScale);

  GameObject& pivot = scene.CreateObject("DirectionArrow", &root.transform());
  pivot.transform().setLocalPosition(kArrowOffset);
  GameObject& arrow = scene.CreateObject("Arrow", &pivot.transform());
  arrow.SetActive(false);  // shown by the arrow when it starts
  auto& manager = pivot.AddComponent<game::ArrowManager>();
  manager.arrow = &arrow;
}

}  // namespace

std::vector<const Template*> RegisterPlayerPlaceholders() {
  std::vector<const Template*> out;
  for (const CharacterShape& shape : kCharacters) {
    const Vec3 bodyScale = shape.bodyScale;
    out.push_back(templates::Register(shape.templateName, [bodyScale](GameObject& root) { BuildCharacter(root, bodyScale); }));
  }
  return out;
}

}  // namespace sky::content
