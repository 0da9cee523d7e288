/*
 * Switches off the mesh renderers under one root after a delay, and later switches on those found
 * near this object through their colliders.
 */
#include "game/world/culling_object.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/mesh_renderer.h"

namespace sky::game {

void CullingObject::OnCreate() {
  RegisterMethod("GetAllMeshRender", [this] { GetAllMeshRender(); });
}

void CullingObject::OnEnable() {
  // The flag is never reset, so enabling again does not hide meshes already shown.
  if (scheduled_) return;
  scheduled_ = true;
  Invoke("GetAllMeshRender", kHideDelay);
}

void CullingObject::GetAllMeshRender() {
  allSceneObject.clear();
  GameObject* root = SceneObject.get();
  if (!root) return;
  for (MeshRenderer* mesh : root->GetComponentsInChildren<MeshRenderer>(true)) {
    allSceneObject.emplace_back(mesh);
    mesh->setEnabled(false);
  }
}

void CullingObject::activeObject() {
  // Only the list is emptied: meshes shown by an earlier call stay on.
  AllOnObject.clear();
  for (Collider* shape : Physics::OverlapSphere(transform().position(), radius)) {
    MeshRenderer* mesh = shape->gameObject().GetComponent<MeshRenderer>();
    if (!mesh) continue;
    AllOnObject.emplace_back(mesh);
    mesh->setEnabled(true);
  }
}

}  // namespace sky::game
