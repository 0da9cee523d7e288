/*
 * Keeps ready-made copies of templates and hands them out in turn instead of spawning on demand.
 * CreatePool fills a queue per template id with inactive copies; Reuse activates the front one and
 * moves it to the back, so the copy handed out longest ago goes next, even if still active. Update
 * switches off copies the main camera has left behind along z, and they keep their place in the
 * queue.
 */
#include "game/world/pool_manager.h"

#include "engine/scene/scene.h"

namespace sky::game {

PoolManager* PoolManager::Instance = nullptr;

void PoolManager::OnCreate() { Instance = this; }

void PoolManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PoolManager::Start() {
  if (GameObject* main = scene().FindWithTag("MainCamera")) cam = main->GetComponent<Camera>();
}

void PoolManager::CreatePool(const Template& source, int count) {
  // A second call for the same id is ignored, whatever its count.
  if (pool.contains(source.id)) return;
  std::deque<Ref<GameObject>>& copies = pool[source.id];
  for (int i = 0; i < count; ++i) {
    GameObject& copy = scene().Spawn(source, {}, source.rotation);
    copy.SetActive(false);
    copies.push_back(&copy);
  }
}

GameObject* PoolManager::Next(int key) {
  auto found = pool.find(key);
  if (found == pool.end()) return nullptr;
  std::deque<Ref<GameObject>>& copies = found->second;
  // Copies destroyed from outside drop out of the turn.
  while (!copies.empty() && !copies.front()) copies.pop_front();
  // An unknown key or an emptied queue gives null, and Reuse then does nothing.
  if (copies.empty()) return nullptr;
  Ref<GameObject> copy = copies.front();
  copies.pop_front();
  copies.push_back(copy);
  copy->SetActive(true);
  return copy.get();
}

void PoolManager::Reuse(int key, Vec3 position, const Quat& rotation) {
  if (GameObject* copy = Next(key)) copy->transform().SetPositionAndRotation(position, rotation);
}

void PoolManager::Reuse(int key) { Next(key); }

void PoolManager::Update() {
  const Camera* view = cam.get();
  if (!view) return;
  const float z = view->transform().position().z;
  for (auto& [key, copies] : pool) {
    for (Ref<GameObject>& copy : copies) {
      if (copy && copy->activeSelf() && copy->transform().position().z + kBehindCamera < z) copy->SetActive(false);
    }
  }
}

}  // namespace sky::game
