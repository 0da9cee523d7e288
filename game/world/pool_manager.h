// The endless corridor's own pool of reused scene objects: copies of each template made
// once, hidden, and handed out again in turn (the oldest first); every frame the copies
// left more than 25 m behind the camera are hidden. Single instance, published in
// `Instance`. Main thread only.
#pragma once

#include <deque>
#include <map>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class PoolManager : public Component {
 public:
  static PoolManager* Instance;  // the instance, or null
  static constexpr float kBehindCamera = 25.0f;  // m

  std::map<int, std::deque<Ref<GameObject>>> pool;  // by template identity number
  Ref<Camera> cam;  // the camera of the object tagged "MainCamera"

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Makes `count` hidden copies of `source` the first time; a known template gets none.
  void CreatePool(const Template& source, int count);
  // Shows the oldest copy of template `key`, places it and puts it last in turn; nothing
  // for an unknown key or an empty pool.
  void Reuse(int key, Vec3 position, const Quat& rotation);
  void Reuse(int key);

 private:
  GameObject* Next(int key);
};

}  // namespace sky::game
