/*
 * Keeps named templates in one process-wide map. Each template is its own heap allocation, so
 * registering, replacing and clearing all leave earlier addresses pointing at live objects.
 */
#include "engine/scene/template.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace sky::templates {

namespace {
struct Library {
  std::map<std::string, std::unique_ptr<Template>> byName;
  int nextId = 1;
};
Library& library() {
  static Library lib;
  return lib;
}
}  // namespace

const Template* Register(const std::string& name, std::function<void(GameObject&)> build, Quat rotation, Vec3 scale) {
  auto& slot = library().byName[name];
  // A name already present keeps its object and id, so pointers handed out earlier see the new
  // builder, rotation and scale.
  if (!slot) {
    slot = std::make_unique<Template>();
    slot->id = library().nextId++;
  }
  slot->name = name;
  slot->build = std::move(build);
  slot->rotation = rotation;
  slot->scale = scale;
  return slot.get();
}

const Template* Find(const std::string& name) {
  auto it = library().byName.find(name);
  if (it == library().byName.end()) {
    log::Warning("no template named \"" + name + "\"");
    return nullptr;
  }
  return it->second.get();
}

void Clear() {
  // Templates keep their memory so that pointers held by old objects stay valid; only
  // the names are forgotten.
  static std::vector<std::unique_ptr<Template>> retired;
  for (auto& [name, t] : library().byName) retired.push_back(std::move(t));
  // Numbering carries on after a clear: with ids 1 and 2 retired, the next new name gets 3.
  library().byName.clear();
}

}  // namespace sky::templates
