/*
 * Gives a component access to its object and scene, its named methods and its message handlers.
 * Timed calls and routines are not run here but handed to the scene with the component as their
 * owner. SendMessageTo goes the other way, from an object to the handlers its components
 * registered with OnMessage. The accessors for scene, transform, name and tag use object_
 * unchecked, so the component must be attached before they, or the calls that go through scene(),
 * are used.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace sky {

Component::Component() : life_(std::make_shared<Lifetime>()) { life_->target = this; }

// The Lifetime record is shared, so whoever still holds it can see from the null target that the
// component is gone.
Component::~Component() { life_->target = nullptr; }

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // On an inactive object, or before creation, only the flag changes and the scene is not told.
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (enabled)
    scene().Activate(*this);
  else
    scene().Deactivate(*this);
}

std::string Component::typeName() const {
  // Through *this, typeid gives the derived class rather than Component.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Copied before the free, as __cxa_demangle returns a malloc'd buffer; if it fails, the raw name
  // is used.
  std::string out = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return out;
}

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
  methods_[name] = std::move(method);
}

const std::function<void()>* Component::FindMethod(const std::string& name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

void Component::OnMessage(const std::string& name, std::function<void()> handler) {
  // typeid(void) marks a handler without an argument; the wrapper drops the pointer so that it can
  // be called like the others.
  messages_.emplace(name, MessageHandler{std::type_index(typeid(void)), [h = std::move(handler)](const void*) { h(); }});
}

// A period of -1 marks a single call; InvokeRepeating lifts negative periods to 0, so none can be
// taken for it.
void Component::Invoke(const std::string& method, float delay) { scene().Schedule(*this, method, delay, -1); }

void Component::InvokeRepeating(const std::string& method, float delay, float period) {
  scene().Schedule(*this, method, delay, period < 0 ? 0 : period);
}

void Component::CancelInvoke() { scene().Cancel(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { scene().Cancel(*this, &method); }
bool Component::IsInvoking(const std::string& method) const { return scene().HasScheduled(*this, method); }

bool Component::CallMethod(const std::string& method) {
  const std::function<void()>* fn = FindMethod(method);
  if (!fn) return false;
  (*fn)();
  return true;
}

RoutineId Component::StartRoutine(Routine routine) { return scene().AddRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(*this, id); }
void Component::StopAllRoutines() { scene().StopRoutines(*this); }

namespace {
std::string ReadableTypeName(std::type_index type) {
  if (type == std::type_index(typeid(void))) return "no argument";
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return out;
}
}  // namespace

void SendMessageTo(GameObject& target, const std::string& name, std::type_index type, const void* arg) {
  if (target.destroyed() || !target.activeInHierarchy()) return;
  // Copy the list: a handler may add components to the object.
  std::vector<Component*> receivers;
  for (const auto& c : target.components()) receivers.push_back(c.get());
  const std::type_index any(typeid(void));
  // Argument types of the handlers of components that answer the name, but not this type:
  // an int sent where a float is taken would otherwise vanish without a trace.
  std::vector<std::type_index> missedTypes;
  for (Component* c : receivers) {
    // A handler called earlier in this loop may have destroyed this component.
    if (c->destroyed_) continue;
    auto [begin, end] = c->messages_.equal_range(name);
    // The handler whose argument type matches wins; one taking any argument answers otherwise.
    const Component::MessageHandler* chosen = nullptr;
    for (auto it = begin; it != end; ++it) {
      if (it->second.type == type) {
        chosen = &it->second;
        break;
      }
      // The search goes on after this, since an exact match may still follow.
      if (it->second.type == any && !chosen) chosen = &it->second;
    }
    if (chosen) {
      chosen->call(chosen->type == any ? nullptr : arg);
      continue;
    }
    // For an int sent to a component with only a float handler, float joins the list and the
    // warning below names it. A name without handlers adds nothing, so it passes silently.
    for (auto it = begin; it != end; ++it)
      if (std::find(missedTypes.begin(), missedTypes.end(), it->second.type) == missedTypes.end())
        missedTypes.push_back(it->second.type);
  }
  if (missedTypes.empty()) return;
  std::string taken;
  for (std::type_index t : missedTypes) taken += (taken.empty() ? "" : ", ") + ReadableTypeName(t);
  log::Warning("SendMessage \"" + name + "\" to \"" + target.name() + "\": no handler takes " +
               ReadableTypeName(type) + " (handlers take " + taken + ")");
}

}  // namespace sky
