// The base of every behaviour attached to a scene object. The scene calls the lifecycle
// hooks (creation, enable, start, physics step, frame, late frame, overlay, disable,
// destroy) and the trigger and contact hooks; components schedule calls by method name,
// run timed routines and answer named messages. Main thread only.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace sky {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

using RoutineId = uint64_t;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The component's own switch; it runs only while enabled and its object is active.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return running_; }
  bool destroyed() const { return destroyed_; }

  template <typename T>
  T* GetComponent() const;

  // --- scheduled calls by method name (game time) ---
  // The method must have been registered with RegisterMethod; unknown names log a warning.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float period);
  void CancelInvoke();                           // every pending call of this component
  void CancelInvoke(const std::string& method);  // every pending call of that method
  bool IsInvoking(const std::string& method) const;
  // Calls a registered method now (animation events, bindings); false when there is none.
  bool CallMethod(const std::string& method);

  // --- timed routines ---
  // Runs the routine at once up to its first wait; the scene resumes it from then on.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Readable type name for log lines.
  std::string typeName() const;
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

  // --- hooks the scene calls; override what the behaviour needs ---
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame's per-component hooks. Left as they are here, the first call notes it, and
  // the frame passes the component by from then on (thousands of bones, shapes and bodies
  // have none of them).
  virtual void FixedUpdate() { unusedHooks_ |= kNoFixedUpdate; }
  virtual void Update() { unusedHooks_ |= kNoUpdate; }
  virtual void LateUpdate() { unusedHooks_ |= kNoLateUpdate; }
  virtual void OnGUI() { unusedHooks_ |= kNoOnGUI; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // Trigger and contact events reach disabled components too; they check their own state.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnContactEnter(const Collision& /*contact*/) {}
  virtual void OnContactStay(const Collision& /*contact*/) {}
  virtual void OnContactExit(const Collision& /*contact*/) {}

 protected:
  // Names a method for Invoke and InvokeRepeating.
  void RegisterMethod(const std::string& name, std::function<void()> method);
  // Answers the named message when it is sent with an argument of type T.
  template <typename T>
  void OnMessage(const std::string& name, std::function<void(const T&)> handler);
  // Answers the named message whatever its argument (or none).
  void OnMessage(const std::string& name, std::function<void()> handler);

 private:
  friend class GameObject;
  friend class Scene;
  friend void SendMessageTo(GameObject&, const std::string&, std::type_index, const void*);

  struct MessageHandler {
    std::type_index type;  // typeid(void) answers any argument
    std::function<void(const void*)> call;
  };
  const std::function<void()>* FindMethod(const std::string& name) const;

  GameObject* object_ = nullptr;
  std::shared_ptr<Lifetime> life_;
  std::unordered_map<std::string, std::function<void()>> methods_;
  std::unordered_multimap<std::string, MessageHandler> messages_;
  bool enabled_ = true;   // the component's own switch
  bool created_ = false;  // OnCreate has run
  bool running_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
  static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoOnGUI = 8;
  uint8_t unusedHooks_ = 0;  // hooks this component's class leaves as the base has them
};

template <typename T>
void Component::OnMessage(const std::string& name, std::function<void(const T&)> handler) {
  messages_.emplace(name, MessageHandler{std::type_index(typeid(T)), [h = std::move(handler)](const void* arg) {
                                           h(*static_cast<const T*>(arg));
                                         }});
}

// Sends the named message with its argument to every component of `target` that answers
// it; nothing happens when none does, or when the object is hidden. A component that
// answers the name, but neither for this argument's type nor for any argument, gets a
// warning naming the message, the object and both types.
void SendMessageTo(GameObject& target, const std::string& name, std::type_index type, const void* arg);
template <typename T>
void SendMessage(GameObject& target, const std::string& name, const T& arg) {
  SendMessageTo(target, name, std::type_index(typeid(T)), &arg);
}
inline void SendMessage(GameObject& target, const std::string& name) {
  SendMessageTo(target, name, std::type_index(typeid(void)), nullptr);
}

}  // namespace sky

#include "engine/scene/game_object.h"

template <typename T>
T* sky::Component::GetComponent() const {
  return object_->GetComponent<T>();
}
