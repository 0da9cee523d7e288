// Hides the drawn meshes of a large scene object shortly after the scene starts (3 s), and
// shows again, on a scene event's call, the meshes whose shapes lie within `radius` of
// itself. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class MeshRenderer;
}

namespace sky::game {

class CullingObject : public Component {
 public:
  static constexpr float kHideDelay = 3.0f;  // s after the first enable

  float radius = 100;                              // m round this object activeObject shows
  Ref<GameObject> SceneObject;                     // whose meshes are hidden
  std::vector<Ref<MeshRenderer>> allSceneObject;   // every mesh under SceneObject
  std::vector<Ref<MeshRenderer>> AllOnObject;      // the meshes the last activeObject showed

  void GetAllMeshRender();
  void activeObject();

  void OnCreate() override;
  void OnEnable() override;

 private:
  bool scheduled_ = false;
};

}  // namespace sky::game
