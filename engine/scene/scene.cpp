/*
 * Owns the scene's objects and drives their components through creation, the stages of a frame and
 * destruction. Components enter through Register and Activate, get OnCreate and OnEnable from
 * Wake, and get Start from FlushStarts before the next stage. Frame runs input, physics steps,
 * updates, scheduled calls, routines, late updates, rendering and overlay in that order.
 * Destruction and scene loads requested meanwhile are queued and carried out at its end, so the
 * stage loops can walk their lists by index. Destroyed components leave null slots, which Compact
 * removes together with destroyed objects.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <deque>

#include "engine/core/log.h"
#include "engine/time/time.h"

namespace sky {

Scene* Scene::active_ = nullptr;

namespace {
// A deque: pointers to definitions (a pending load) stay valid while more are registered.
std::deque<SceneDefinition>& Definitions() {
  static std::deque<SceneDefinition> defs;
  return defs;
}
}  // namespace

Scene::Scene() {
  if (active_) log::Warning("a second Scene was made; the newest one is now the active scene");
  active_ = this;
}

Scene::~Scene() {
  Clear();
  // An older scene that goes away after a newer one was made must leave the newer one active.
  if (active_ == this) active_ = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject& obj = *objects_.back();
  obj.id_ = nextObjectId_++;
  // The parent comes first, so that the refresh below already takes its visibility into account
  // and an object made under a hidden parent wakes nothing.
  if (parent) obj.transform_.SetParent(parent, false);
  obj.RefreshActiveInHierarchy();
  return obj;
}

GameObject& Scene::Spawn(const Template& t, Vec3 position, const Quat& rotation, Transform* parent) {
  // The batch holds back the creation and enable hooks until placement, scale and components are
  // set, so OnCreate sees the finished object. Inside an outer batch they wait until that one
  // ends.
  BeginBatch();
  GameObject& obj = CreateObject(t.name, parent);
  obj.template_ = &t;
  obj.transform().setPosition(position);
  obj.transform().setRotation(rotation);
  obj.transform().setLocalScale(t.scale);
  if (t.build) t.build(obj);
  EndBatch();
  return obj;
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay <= 0) object.pendingDestroy_ = true;
  // Asking twice queues two entries, which does no harm: the first one carried out empties the Ref
  // in the second. With a delay, pendingDestroy_ stays false until the object is really destroyed.
  destroyQueue_.push_back({Ref<GameObject>(&object), {}, Time::time() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component& component, float delay) {
  if (component.destroyed_) return;
  destroyQueue_.push_back({{}, Ref<Component>(&component), Time::time() + std::max(0.0f, delay)});
}

void Scene::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

void Scene::EndBatch() {
  if (batchDepth_ == 0) return;
  // Batches nest, and only the outermost end wakes anything. A Spawn inside a scene's builder
  // takes the depth from 1 to 2 and back to 1, so its components wait for the whole scene.
  if (--batchDepth_ > 0) return;
  // Creation and enable hooks of the whole batch, in creation order; hooks may start
  // new batches of their own, which wake at once.
  std::vector<Component*> wake;
  wake.swap(pendingWake_);
  // Held as Refs, so a component that is destroyed by the hooks of an earlier one is skipped.
  std::vector<Ref<Component>> refs(wake.begin(), wake.end());
  for (auto& r : refs)
    if (Component* c = r.get()) Wake(*c);
}

// ---------------------------------------------------------------- lifecycle

void Scene::Register(Component& c) {
  components_.push_back(&c);
  // On a hidden object the component is just listed; its hooks come when the object is first
  // shown.
  if (c.object_->activeInHierarchy()) Activate(c);
}

void Scene::Activate(Component& c) {
  // Only the first waking is put off by a batch. A component that was created before and is shown
  // again runs its enable hook at once.
  if (batchDepth_ > 0 && !c.created_) {
    pendingWake_.push_back(&c);
    return;
  }
  Wake(c);
}

// Creates the component once, then enables it if its own switch is on. A disabled component on a
// visible object therefore gets OnCreate but not OnEnable, and calling this again on a running
// component does nothing.
void Scene::Wake(Component& c) {
  if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have hidden its own object, in which case enabling waits until it is shown
    // again.
    if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.running_) {
    // Set before OnEnable runs, so that a nested Wake from inside the hook doesn't enable the
    // component a second time.
    c.running_ = true;
    // A component switched off and on before its first Start is queued twice; FlushStarts skips
    // the second entry because started_ is set by then.
    if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
    c.OnEnable();
  }
}

void Scene::Deactivate(Component& c) {
  if (c.running_) {
    c.running_ = false;
    c.OnDisable();
  }
  // Routines stop with their object; they don't survive being hidden.
  if (!c.object_->activeInHierarchy()) StopRoutines(c);
}

void Scene::FlushStarts() {
  // The size is read again on each round, because a Start may add components; those woken on the
  // way get their own Start in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->running_) continue;  // starts when it is next enabled
    c->started_ = true;
    c->Start();
  }
  // Keep the ones still waiting (disabled before their start).
  std::vector<Ref<Component>> waiting;
  for (auto& r : pendingStart_)
    if (Component* c = r.get(); c && !c->started_ && !c->destroyed_) waiting.push_back(r);
  pendingStart_.swap(waiting);
}

void Scene::RunComponents(void (Component::*hook)(), uint8_t unusedFlag) {
  // Components added during the stage wait for the next stage (they have not started).
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    // Destroying a component nulls its slot instead of erasing it, so indices stay valid during
    // the walk and null has to be expected here.
    Component* c = components_[i];
    if (c && c->running_ && c->started_ && !c->destroyed_ && !(c->unusedHooks_ & unusedFlag)) (c->*hook)();
  }
}

void Scene::NotifyApplicationFocus(bool focused) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Unlike the frame hooks, this one doesn't wait for Start: an enabled component can hear of a
    // focus change before it has started.
    if (c && c->running_ && !c->destroyed_) c->OnApplicationFocus(focused);
  }
}

// ---------------------------------------------------------------- scheduled calls

void Scene::Schedule(Component& c, const std::string& method, float delay, float period) {
  if (!c.FindMethod(method)) {
    log::Warning("Invoke: " + c.typeName() + " has no method named \"" + method + "\"");
    return;
  }
  scheduled_.push_back({Ref<Component>(&c), method, Time::time() + std::max(0.0f, delay), period, Time::frameCount(),
                        nextOrder_++, false});
}

void Scene::Cancel(Component& c, const std::string* method) {
  // Entries are marked here and erased at the end of RunScheduled, so a call may cancel itself or
  // others while that pass is running.
  for (auto& s : scheduled_)
    if (s.component.get() == &c && (!method || s.method == *method)) s.cancelled = true;
}

bool Scene::HasScheduled(const Component& c, const std::string& method) const {
  for (const auto& s : scheduled_)
    if (!s.cancelled && s.component.get() == &c && s.method == method) return true;
  return false;
}

void Scene::RunScheduled() {
  const double now = Time::time();
  const int64_t frame = Time::frameCount();
  // Due calls, earliest first; ties in the order they were scheduled.
  std::vector<size_t> due;
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    const Scheduled& s = scheduled_[i];
    if (s.cancelled || !s.component) continue;
    // The second half keeps a zero-delay call from running at the clock time and in the frame that
    // scheduled it: with due equal to now and the same frame number it waits for the next frame.
    if (now + Time::kDueTolerance >= s.due && (frame > s.frame || now > s.due)) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    if (scheduled_[a].due != scheduled_[b].due) return scheduled_[a].due < scheduled_[b].due;
    return scheduled_[a].order < scheduled_[b].order;
  });
  // Order numbers stay with their entries, whereas indices and iterators may not survive the calls
  // made below.
  std::vector<uint64_t> orders;
  for (size_t i : due) orders.push_back(scheduled_[i].order);

  for (uint64_t order : orders) {
    // Find it again: calls may schedule more (the vector can grow).
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) { return s.order == order; });
    if (it == scheduled_.end() || it->cancelled) continue;
    Component* c = it->component.get();
    if (!c || c->destroyed_) {
      it->cancelled = true;
      continue;
    }
    std::string method = it->method;
    // A negative period marks a single call. It is cancelled before it runs, so HasScheduled no
    // longer counts it from inside the method, which may then schedule itself anew.
    if (it->period < 0) {
      it->cancelled = true;
    } else {
      // Counting from the due time rather than from now keeps the rhythm: due at 1.0 with period
      // 0.5 and run at 1.1, the next call is due at 1.5. After a long stall the missed calls are
      // made up one per pass. A period of zero leaves the due time alone, so the call runs every
      // frame.
      it->due += it->period > 0 ? it->period : 0;
      it->frame = frame;
    }
    if (const auto* fn = c->FindMethod(method)) (*fn)();
  }
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [](const Scheduled& s) { return s.cancelled || !s.component; }),
                   scheduled_.end());
}

// ---------------------------------------------------------------- routines

RoutineId Scene::AddRoutine(Component& c, Routine routine) {
  if (!routine.valid()) return 0;
  if (!c.object_->activeInHierarchy() || c.destroyed_) {
    log::Warning("StartRoutine on " + c.typeName() + " of hidden object \"" + c.name() + "\" ignored");
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  routine.Resume();
  // A routine that ends without waiting is never listed; its id is still returned but matches
  // nothing later.
  if (routine.done()) return id;
  routines_.push_back({id, Ref<Component>(&c), std::move(routine)});
  return id;
}

void Scene::StopRoutine(Component& c, RoutineId id) {
  // Emptying the owner reference marks the entry for removal by PollRoutines. Erasing it here
  // would shift the entries under that loop when a routine stops itself or another one.
  for (auto& r : routines_)
    if (r.id == id && r.component.get() == &c) r.component = {};
}

void Scene::StopRoutines(Component& c) {
  for (auto& r : routines_)
    if (r.component.get() == &c) r.component = {};
}

void Scene::PollRoutines(bool physicsStep) {
  const int64_t frame = Time::frameCount();
  const double gameTime = Time::time(), realTime = Time::unscaledTime();
  const int64_t step = Time::physicsStepCount();
  // Routines started while others are resumed lie beyond this count and are first polled in a
  // later pass.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // Resuming may start routines (the vector grows): index, and re-read the entry.
    if (!routines_[i].component) continue;
    const RoutineWait& w = routines_[i].routine.wait();
    bool ready;
    // For a physics wait, `until` is a step count, not a time: a wait begun at count 7 is over
    // once the count is 8.
    if (physicsStep)
      ready = w.kind == RoutineWait::Kind::PhysicsStep && step > static_cast<int64_t>(w.until);
    else
      ready = routines_[i].routine.ReadyToResume(frame, gameTime, realTime);
    if (!ready) continue;
    // The routine runs from a local, because StartRoutine inside it may reallocate the vector. If
    // it was stopped meanwhile, the local destroys the coroutine after it has suspended, not while
    // its body is running.
    Routine running = std::move(routines_[i].routine);
    running.Resume();
    // The routine may have stopped itself or its component may be gone by now.
    if (!running.done() && routines_[i].component)
      routines_[i].routine = std::move(running);
    else
      routines_[i].component = {};
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.component; }),
                  routines_.end());
}

// ---------------------------------------------------------------- destruction

void Scene::ProcessDestroyQueue() {
  const double now = Time::time();
  // Destroy hooks may ask for more destruction; that happens in this frame too. The pass
  // limit only guards against hooks that keep making and destroying objects.
  for (int pass = 0; pass < 16; ++pass) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroyQueue_) (now + Time::kDueTolerance >= d.due ? due : later).push_back(d);
    // The queue now holds just the requests that aren't due yet, so whatever the hooks add during
    // this pass is picked up by the next one.
    destroyQueue_.swap(later);
    if (due.empty()) break;
    for (auto& d : due) {
      if (GameObject* o = d.object.get()) DestroyNow(*o);
      if (Component* c = d.component.get()) DestroyComponentNow(*c);
    }
    if (pass == 15) log::Warning("destroy hooks kept destroying for 16 passes; the rest waits for the next frame");
  }
  if (needsCompact_) Compact();
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.running_) {
    c.running_ = false;
    c.OnDisable();
  }
  // OnDestroy is the counterpart of OnCreate: a component whose object was never shown gets
  // neither.
  bool created = c.created_;
  c.destroyed_ = true;
  StopRoutines(c);
  Cancel(c, nullptr);
  if (created) c.OnDestroy();
  // Cleared after the hook, so Refs to the component still resolve while its OnDestroy runs.
  c.life_->target = nullptr;
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it != components_.end()) *it = nullptr;
  needsCompact_ = true;
  GameObject& owner = *c.object_;
  auto& list = owner.components_;
  auto own = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  // This frees the component, so nothing may touch `c` afterwards.
  if (own != list.end()) list.erase(own);
}

void Scene::DestroyNow(GameObject& object) {
  if (object.destroyed_) return;
  // Children first, so that each object's hooks still see its parent.
  std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) DestroyNow(child->gameObject());
  object.pendingDestroy_ = true;
  // Two walks: all components of the object are disabled before the first of them is destroyed, so
  // an OnDisable hook still finds its siblings through GetComponent.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (c.running_) {
      c.running_ = false;
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    bool created = c.created_;
    c.destroyed_ = true;
    StopRoutines(c);
    Cancel(c, nullptr);
    if (created) c.OnDestroy();
  }
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  object.life_->target = nullptr;
  // The components themselves stay in memory until Compact frees the object; from here on Refs
  // read empty and the stage loops see null.
  for (auto& c : object.components_) {
    c->life_->target = nullptr;
    auto it = std::find(components_.begin(), components_.end(), c.get());
    if (it != components_.end()) *it = nullptr;
  }
  // Any children a hook added in the meantime go too.
  std::vector<Transform*> late = object.transform_.children();
  for (Transform* child : late) DestroyNow(child->gameObject());
  object.transform_.DetachFromParent();
  needsCompact_ = true;
}

// Frees destroyed objects with their components. Raw pointers to them end here, so it runs after
// the frame's stages or while a scene is switched or cleared, not from within a stage loop.
void Scene::Compact() {
  needsCompact_ = false;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
}

// ---------------------------------------------------------------- search

GameObject* Scene::FindWithTag(std::string_view tag) const {
  // Walks in creation order, so the oldest visible match wins; hidden objects are not found.
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

GameObject* Scene::FindObjectByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  // Hidden objects are included here, unlike in the searches by tag and name.
  for (const auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- the frame

void Scene::AddSystem(SceneSystem* system) {
  // Null and repeated systems are ignored. Systems are called in the order in which they were
  // added.
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Scene::RemoveSystem(SceneSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Scene::Frame(double realDeltaSeconds) {
  const auto frameStart = std::chrono::steady_clock::now();
  if (stats_) stats_->BeginFrame();
  const int steps = Time::BeginFrame(realDeltaSeconds);
  inFrame_ = true;
  {
    StageTimer timer(stats_, FrameStage::Update);
    // Here and below the loop walks a copy, so a system may add or remove systems from its
    // callback; the change shows from the next loop on.
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnInput();
  }
  {
    StageTimer timer(stats_, FrameStage::Physics);
    for (int i = 0; i < steps; ++i) {
      Time::SetInPhysicsStep(true);
      // Repeated for each step, so a component enabled during one step gets its Start before its
      // first FixedUpdate in the next.
      FlushStarts();
      RunComponents(&Component::FixedUpdate, Component::kNoFixedUpdate);
      for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnPhysicsStep(Time::fixedDeltaTime());
      PollRoutines(true);
      Time::SetInPhysicsStep(false);
    }
  }
  {
    StageTimer timer(stats_, FrameStage::Update);
    FlushStarts();
    RunComponents(&Component::Update, Component::kNoUpdate);
    RunScheduled();
    PollRoutines(false);
    // Updates, scheduled calls and routines may have enabled new components; this gives them their
    // Start before their first LateUpdate.
    FlushStarts();
    RunComponents(&Component::LateUpdate, Component::kNoLateUpdate);
  }
  {
    StageTimer timer(stats_, FrameStage::Render);
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnAnimate(Time::deltaTime());
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnEffects(Time::deltaTime());
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnRender();
    RunComponents(&Component::OnGUI, Component::kNoOnGUI);
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnOverlay();
  }
  {
    StageTimer timer(stats_, FrameStage::Update);
    ProcessDestroyQueue();
    // Until this point LoadNow just leaves a request. The call below carries it out in the same
    // frame, once the objects due for destruction are gone.
    inFrame_ = false;
    ProcessPendingLoad();
  }
  if (stats_) stats_->EndFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
}

// ---------------------------------------------------------------- scenes

void Scene::Register(SceneDefinition definition) {
  auto& defs = Definitions();
  for (auto& d : defs)
    if (d.name == definition.name) {
      // Assigned in place, so a pending load that points at this entry will use the new
      // definition.
      d = std::move(definition);
      return;
    }
  defs.push_back(std::move(definition));
}

const SceneDefinition* Scene::FindDefinition(std::string_view name) {
  for (const auto& d : Definitions())
    if (d.name == name) return &d;
  return nullptr;
}

const SceneDefinition* Scene::FindDefinition(int buildIndex) {
  for (const auto& d : Definitions())
    if (d.buildIndex == buildIndex) return &d;
  return nullptr;
}

bool Scene::LoadNow(std::string_view name) {
  const SceneDefinition* def = FindDefinition(name);
  if (!def) {
    log::Error("no scene named \"" + std::string(name) + "\" is registered");
    return false;
  }
  if (inFrame_) {
    // Switching now would pull objects out from under the stage that is running.
    pendingLoad_ = def;
    return true;
  }
  SwitchScene(*def);
  return true;
}

// Leaves a request that is taken up at the end of a frame; a later call before then replaces it.
void Scene::LoadScene(std::string_view name) {
  if (const SceneDefinition* def = FindDefinition(name))
    pendingLoad_ = def;
  else
    log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
}

void Scene::LoadScene(int buildIndex) {
  if (const SceneDefinition* def = FindDefinition(buildIndex))
    pendingLoad_ = def;
  else
    log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncLoad> Scene::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = std::string(name);
  if (!FindDefinition(name)) {
    log::Error("LoadSceneAsync: no scene named \"" + op->sceneName + "\"");
    // An unknown name yields a finished handle rather than null, so code that waits for isDone
    // goes on.
    op->isDone = true;
    return op;
  }
  asyncLoad_ = op;
  return op;
}

std::shared_ptr<AsyncLoad> Scene::LoadSceneAsync(int buildIndex) {
  if (const SceneDefinition* def = FindDefinition(buildIndex)) return LoadSceneAsync(def->name);
  log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
  auto op = std::make_shared<AsyncLoad>();
  op->isDone = true;
  return op;
}

void Scene::ProcessPendingLoad() {
  if (asyncLoad_ && !pendingLoad_) {
    // A background load readies over a frame, then waits for activation.
    auto op = asyncLoad_;
    // The first frame end raises progress to 0.9 and a later one switches scenes, so activation
    // comes at least one frame after that. With allowSceneActivation off, the load stays at 0.9.
    if (op->progress < 0.9f) {
      op->progress = 0.9f;
    } else if (op->allowSceneActivation) {
      // Released before the switch, so that a background load requested by the new scene's builder
      // isn't dropped.
      asyncLoad_.reset();
      if (const SceneDefinition* def = FindDefinition(op->sceneName)) SwitchScene(*def);
      op->progress = 1.0f;
      op->isDone = true;
    }
    return;
  }
  if (!pendingLoad_) return;
  const SceneDefinition* def = pendingLoad_;
  // Cleared before the switch, so that a LoadScene call made by the builder is kept for the next
  // frame. A plain load also drops a background load in progress.
  pendingLoad_ = nullptr;
  asyncLoad_.reset();
  SwitchScene(*def);
}

void Scene::SwitchScene(const SceneDefinition& registered) {
  // A copy: the builder may register scenes, even replace this one, while it runs.
  const SceneDefinition def = registered;
  for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnSceneUnloading();
  // Gathered first, because destroy hooks may create objects and so change objects_. Persistence
  // is read on roots alone, and a persistent root keeps its whole subtree.
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent() && !o->persistent_) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyNow(*r);
  // Delayed requests for surviving persistent objects stay queued; those whose target has just
  // been destroyed are dropped.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [](const PendingDestroy& d) { return !d.object && !d.component; }),
                      destroyQueue_.end());
  Compact();
  sceneName_ = def.name;
  sceneIndex_ = def.buildIndex;
  ++loadCount_;
  Time::MarkLevelLoaded();
  log::Info("loading scene \"" + def.name + "\"");
  // With the whole build in one batch, OnCreate hooks run after the builder has finished and can
  // find the scene's other objects.
  BeginBatch();
  if (def.build) def.build(*this);
  EndBatch();
}

// Unlike SwitchScene, this destroys persistent objects too and drops all queued work, including
// what the destroy hooks asked for.
void Scene::Clear() {
  for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnSceneUnloading();
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyNow(*r);
  Compact();
  destroyQueue_.clear();
  scheduled_.clear();
  routines_.clear();
  pendingStart_.clear();
  pendingWake_.clear();
}

}  // namespace sky
