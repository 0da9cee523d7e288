// The world of live scene objects and the frame loop that drives their components.
// One Scene exists at a time (Scene::active()); loading a registered scene replaces its
// objects, except the persistent ones. The frame runs, in order: input; zero or more
// fixed physics steps (components' physics-step calls, then the systems' step: world,
// agents, events, then routines waiting for a step); per-frame calls; due scheduled calls
// and routines; late per-frame calls; animation, rendering and the overlay; the destroy
// queue; a pending scene switch. Within a stage components run in creation order.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_system.h"
#include "engine/scene/template.h"
#include "engine/time/frame_stats.h"

namespace sky {

// A scene the game can load: built by code.
struct SceneDefinition {
  std::string name;
  int buildIndex = -1;
  std::function<void(Scene&)> build;
};

// Progress of a background scene load; the switch happens at the end of a frame once
// `progress` reached 0.9 and `allowSceneActivation` is true.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene in use, or null when none exists.
  static Scene* active() { return active_; }

  // --- objects ---
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of the template at a world placement (its own rotation when none is given).
  // Creation and enable hooks run before it returns, its start later in the frame.
  GameObject& Spawn(const Template& t, Vec3 position, const Quat& rotation, Transform* parent = nullptr);
  GameObject& Spawn(const Template& t, Vec3 position) { return Spawn(t, position, t.rotation); }
  // Destroy at the end of the frame, or `delay` seconds of game time later; children go too.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  void DontDestroyOnLoad(GameObject& object);

  // Makes several objects as one batch: every creation hook of the batch runs before any
  // of their starts, and hooks run when the outermost batch closes.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // --- search (active objects only) ---
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindObjectByName(std::string_view name) const;
  // Components on active objects, enabled or not, in creation order.
  template <typename T>
  T* FindObjectOfType() const;
  template <typename T>
  std::vector<T*> FindObjectsOfType() const;
  // Every live object in creation order, hidden ones included.
  std::vector<GameObject*> AllObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // --- the frame ---
  // Runs one frame after `realDeltaSeconds` of real time.
  void Frame(double realDeltaSeconds);
  void AddSystem(SceneSystem* system);
  void RemoveSystem(SceneSystem* system);
  void SetStats(FrameStats* stats) { stats_ = stats; }
  // Sends focus gain or loss to every running component.
  void NotifyApplicationFocus(bool focused);

  // --- scenes ---
  static void Register(SceneDefinition definition);
  static const SceneDefinition* FindDefinition(std::string_view name);
  static const SceneDefinition* FindDefinition(int buildIndex);
  // Loads now (start of a run, tests); false when no such scene is registered. Asked for
  // inside a frame it waits for the frame's end, like LoadScene.
  bool LoadNow(std::string_view name);
  // Loads at the end of the current frame.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  // The background load under way (LoadSceneAsync), or null.
  const AsyncLoad* backgroundLoad() const { return asyncLoad_.get(); }
  int sceneBuildIndex() const { return sceneIndex_; }
  // How many scene loads have happened (a reload of the same scene counts).
  uint64_t sceneLoadCount() const { return loadCount_; }
  // Destroys every object now, persistent ones included (end of a run).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;

  struct Scheduled {
    Ref<Component> component;
    std::string method;
    double due = 0;
    float period = -1;  // < 0: once
    int64_t frame = 0;  // the frame it was scheduled in
    uint64_t order = 0;
    bool cancelled = false;
  };
  struct RunningRoutine {
    RoutineId id = 0;
    Ref<Component> component;
    Routine routine;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };

  // Lifecycle plumbing used by GameObject and Component.
  void Register(Component& component);
  void Wake(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void FlushStarts();
  void Schedule(Component& c, const std::string& method, float delay, float period);
  void Cancel(Component& c, const std::string* method);
  bool HasScheduled(const Component& c, const std::string& method) const;
  RoutineId AddRoutine(Component& c, Routine routine);
  void StopRoutine(Component& c, RoutineId id);
  void StopRoutines(Component& c);

  void RunComponents(void (Component::*hook)(), uint8_t unusedFlag);
  void RunScheduled();
  void PollRoutines(bool physicsStep);
  void ProcessDestroyQueue();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Compact();
  void SwitchScene(const SceneDefinition& def);
  void ProcessPendingLoad();

  static Scene* active_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;   // creation order; null once destroyed
  std::vector<Component*> pendingWake_;  // created inside a batch
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Scheduled> scheduled_;
  std::vector<RunningRoutine> routines_;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<SceneSystem*> systems_;
  int batchDepth_ = 0;
  uint64_t nextObjectId_ = 1;
  uint64_t nextOrder_ = 1;
  RoutineId nextRoutineId_ = 1;
  bool needsCompact_ = false;
  bool inFrame_ = false;  // inside Frame(): the object lists must not shrink
  FrameStats* stats_ = nullptr;

  std::string sceneName_;
  int sceneIndex_ = -1;
  uint64_t loadCount_ = 0;
  const SceneDefinition* pendingLoad_ = nullptr;
  std::shared_ptr<AsyncLoad> asyncLoad_;
};

template <typename T>
T* Scene::FindObjectOfType() const {
  for (Component* c : components_)
    if (c && !c->destroyed() && c->gameObject().activeInHierarchy())
      if (T* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType() const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (c && !c->destroyed() && c->gameObject().activeInHierarchy())
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

}  // namespace sky
