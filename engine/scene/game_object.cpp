/*
 * Attaches components to an object and keeps its effective visibility, which is its own switch
 * combined with its parent's state. A change ends in RefreshActiveInHierarchy, which stores the
 * new state, has the scene activate or deactivate each component and then descends to the
 * children.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace sky {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this), life_(std::make_shared<Lifetime>()) {
  life_->target = this;
}

GameObject::~GameObject() { life_->target = nullptr; }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnHierarchyChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  if (destroyed_) return;
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged result also spares the subtree: an object switched on under a hidden parent stays
  // hidden, and so does everything below it.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: a hook may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (now)
      scene_->Activate(c);
    else
      scene_->Deactivate(c);
  }
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace sky
