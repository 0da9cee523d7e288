/*
 * Turns mouse and touch input into pointer events on widgets, and walks the widgets to build the
 * draw list. OnInput feeds the raw states into the Pointer methods, which keep one entry in
 * pointers_ per held pointer from press to release. Raycast and HandlerTarget pick the object, and
 * Send delivers the event to its handlers. Handlers may destroy or disable things, so targets are
 * kept as Ref and rechecked with Live between events. Pointer positions are y up and widget
 * geometry is y down; ToScreen converts.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/touches.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/widget_tree.h"

namespace sky {

namespace {

// A press turns into a drag once the pointer moved this far, screen units.
constexpr float kDragThreshold = 6;

std::vector<IUiInputListener*>& Listeners() {
  static std::vector<IUiInputListener*> listeners;
  return listeners;
}

// The running pointer handlers of an object, as references that survive handlers
// destroying things.
std::vector<Ref<Component>> HandlersOf(GameObject* object) {
  std::vector<Ref<Component>> out;
  if (!object) return out;
  for (const auto& c : object->components())
    if (!c->destroyed() && c->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) out.emplace_back(c.get());
  return out;
}

// Collects the handlers before the first call and rechecks each just before its turn, so one
// destroyed or disabled by an earlier handler is skipped. A handler added meanwhile waits for the
// next event.
template <typename Call>
void Send(GameObject* object, Call call) {
  for (const Ref<Component>& r : HandlersOf(object))
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<IPointerHandler*>(c));
}

// The object that takes a press landing on `hit`: the nearest one upwards, up to its
// canvas, with a running pointer handler.
GameObject* HandlerTarget(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (!HandlersOf(o).empty()) return o;
    // The canvas object has already been tested when the walk stops here, so a handler on the
    // canvas itself still counts.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool Live(const Ref<GameObject>& r) { return r && r->activeInHierarchy(); }

// Flips y: on a 720-high screen, 100 up from the bottom becomes 620 down from the top. The same
// sum converts back.
Vec2 ToScreen(Vec2 yUp) { return {yUp.x, static_cast<float>(UiScreen::height()) - yUp.y}; }

}  // namespace

void RegisterUiInputListener(IUiInputListener* listener) {
  auto& all = Listeners();
  if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void UnregisterUiInputListener(IUiInputListener* listener) {
  auto& all = Listeners();
  all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

void UiSystem::SetScreenSize(int width, int height) { UiScreen::SetSize(width, height); }

void UiSystem::ConnectClicks(InputSystem& input) {
  // The handler captures this, so it must not be called once the UiSystem is gone.
  input.SetClickHandler([this](std::string_view name) { return Click(name); });
}

GameObject* UiSystem::Raycast(Vec2 p) const {
  GameObject* top = nullptr;
  ForEachWidget([&](GameObject& object, const WidgetGeometry& g, Canvas&) {
    bool catches = false;
    for (Graphic* graphic : object.GetComponents<Graphic>())
      if (graphic->raycastTarget && graphic->isActiveAndEnabled()) catches = true;
    if (!catches) return;
    // Testing in the widget's own space turns any toScreen transform into a plain check against 0
    // to size, edges included. Later hits overwrite earlier ones, so the last widget visited wins.
    const Vec2 local = g.toScreen.inverse().Apply(p);
    if (local.x >= 0 && local.y >= 0 && local.x <= g.size.x && local.y <= g.size.y) top = &object;
  });
  return top;
}

bool UiSystem::IsPointerOverWidget(Vec2 pointerPosition) const { return Raycast(ToScreen(pointerPosition)) != nullptr; }

void UiSystem::PointerDown(int id, Vec2 position) {
  // A second press on an id still held ends the first as cancelled: its target gets OnPointerUp
  // but no click.
  if (pointers_.count(id)) Release(id, position, true);
  GameObject* target = HandlerTarget(Raycast(ToScreen(position)));
  // A press anywhere but on the field being edited ends the editing.
  if (InputField* field = InputField::focused(); field && (!target || &field->gameObject() != target))
    field->DeactivateInputField();
  // An entry is made even when nothing was hit, so a press that began on empty space stays without
  // a target until its release, even if it moves over a widget.
  Pointer& p = pointers_[id];
  p.target = target;
  p.position = p.pressPosition = position;
  if (!target) return;
  PointerEventData e;
  e.pointerId = id;
  e.position = e.pressPosition = position;
  e.pressed = target;
  Send(target, [&](IPointerHandler& h) { h.OnPointerDown(e); });
  bool atOnce = false;
  Send(target, [&](IPointerHandler& h) { atOnce = atOnce || h.dragsAtOnce(); });
  if (atOnce && Live(p.target)) {
    p.dragging = e.dragging = true;
    Send(target, [&](IPointerHandler& h) { h.OnBeginDrag(e); });
  }
}

void UiSystem::PointerMove(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  const Vec2 delta = position - p.position;
  if (delta == Vec2{}) return;
  p.position = position;
  if (!Live(p.target)) return;
  GameObject* target = p.target.get();
  PointerEventData e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pressed = p.target;
  // Measured from the press, not from the last position, so slow movement adds up. From (100,
  // 100), a move to (103, 104) is 5 units away and stays a press; (106, 100) is 6 away and starts
  // the drag. Moving back does not end it.
  if (!p.dragging && Distance(position, p.pressPosition) >= kDragThreshold) {
    p.dragging = true;
    e.dragging = true;
    Send(target, [&](IPointerHandler& h) { h.OnBeginDrag(e); });
  }
  e.dragging = p.dragging;
  if (p.dragging) Send(target, [&](IPointerHandler& h) { h.OnDrag(e); });
}

void UiSystem::PointerUp(int id, Vec2 position) { Release(id, position, false); }
void UiSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it != pointers_.end()) Release(id, it->second.position, true);
}

// Ends a press in a fixed order: OnPointerUp, OnEndDrag if it was dragging, then OnPointerClick.
// Having dragged does not rule out the click.
void UiSystem::Release(int id, Vec2 position, bool cancelled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so a handler that calls back into the pointer
  // methods finds this press already over and cannot end it twice.
  Pointer p = it->second;
  pointers_.erase(it);
  if (!Live(p.target)) return;
  GameObject* target = p.target.get();
  PointerEventData e;
  e.pointerId = id;
  e.position = position;
  e.delta = position - p.position;
  e.pressPosition = p.pressPosition;
  e.pressed = p.target;
  e.dragging = p.dragging;
  Send(target, [&](IPointerHandler& h) { h.OnPointerUp(e); });
  if (p.dragging && Live(p.target)) Send(target, [&](IPointerHandler& h) { h.OnEndDrag(e); });
  // A click only when released over the widget that took the press.
  if (!cancelled && Live(p.target) && HandlerTarget(Raycast(ToScreen(position))) == target)
    Send(target, [&](IPointerHandler& h) { h.OnPointerClick(e); });
}

// Finds the widget by name without a hit test, so one covered by another still takes the click.
// The events go out directly, with no entry made in pointers_.
bool UiSystem::Click(std::string_view name) {
  GameObject* found = nullptr;
  WidgetGeometry where;
  ForEachWidget([&](GameObject& object, const WidgetGeometry& g, Canvas&) {
    if (object.name() != name || HandlersOf(&object).empty()) return;
    if (Selectable* s = object.GetComponent<Selectable>(); s && !s->IsInteractable()) return;
    found = &object;  // later ones draw on top: the last match is the topmost
    where = g;
  });
  if (!found) return false;
  const Vec2 centre = where.toScreen.Apply(where.size * 0.5f);
  const Vec2 position{centre.x, static_cast<float>(UiScreen::height()) - centre.y};
  if (InputField* field = InputField::focused(); field && &field->gameObject() != found) field->DeactivateInputField();
  PointerEventData e;
  e.pointerId = kScriptPointerId;
  e.position = e.pressPosition = position;
  e.pressed = found;
  Ref<GameObject> target(found);
  Send(found, [&](IPointerHandler& h) { h.OnPointerDown(e); });
  if (Live(target)) Send(found, [&](IPointerHandler& h) { h.OnPointerUp(e); });
  if (Live(target)) Send(found, [&](IPointerHandler& h) { h.OnPointerClick(e); });
  // True means a target was found, even if a handler destroyed it before the click was sent.
  return true;
}

void UiSystem::ReadMouse() {
  const Vec2 m = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) PointerDown(kMousePointerId, m);
  else if (Input::GetMouseButton(0)) PointerMove(kMousePointerId, m);
  // Not an else: a press and a release latched in the same frame both arrive, in that order.
  if (Input::GetMouseButtonUp(0)) PointerUp(kMousePointerId, m);
}

void UiSystem::ReadTouches() {
  for (int i = 0; i < Touches::count(); ++i) {
    const Touch t = Touches::Get(i);
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
    }
  }
}

void UiSystem::UpdateHover() {
  // Hovering is a mouse thing: none while the mouse button is down or fingers are on the screen.
  GameObject* now = nullptr;
  if (!Input::GetMouseButton(0) && Touches::count() == 0) now = HandlerTarget(Raycast(ToScreen(Input::mousePosition())));
  if (hover_.get() == now) return;
  PointerEventData e;
  e.position = Input::mousePosition();
  if (Live(hover_)) Send(hover_.get(), [&](IPointerHandler& h) { h.OnPointerExit(e); });
  hover_ = now;
  if (now) Send(now, [&](IPointerHandler& h) { h.OnPointerEnter(e); });
}

void UiSystem::OnInput() {
  // Requests from a frame whose overlay stage never ran are stale.
  gui::DiscardOverlay();
  ReadMouse();
  ReadTouches();
  UpdateHover();
  // Walks a copy, so callbacks may register and unregister freely. The lookup in the live list
  // skips a listener that an earlier callback has just removed.
  const std::vector<IUiInputListener*> listeners = Listeners();
  for (IUiInputListener* l : listeners)
    if (std::find(Listeners().begin(), Listeners().end(), l) != Listeners().end()) l->OnUiInputDone();
}

void UiSystem::BuildDrawList() {
  // Text may empty a full glyph atlas halfway through; then the frame is built again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint32_t resets = Font::atlasResets();
    drawList_.Clear(UiScreen::width(), UiScreen::height());
    ForEachWidget([&](GameObject& object, const WidgetGeometry& g, Canvas&) {
      for (Selectable* s : object.GetComponents<Selectable>()) s->RefreshTint();
      for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) graphic->Populate(drawList_, g);
    });
    gui::FlushOverlay(drawList_);
    // An unchanged count means the atlas was not emptied during this pass, so glyphs added early
    // still match it. Otherwise the list is cleared and built once more, and the second result is
    // kept.
    if (Font::atlasResets() == resets) break;
  }
}

void UiSystem::OnOverlay() {
  BuildDrawList();
  // Dropped only once the list is final, since BuildDrawList may flush the overlay twice.
  gui::DiscardOverlay();
}

// Held presses and the hover are forgotten silently: no release, end of drag or exit event is
// sent.
void UiSystem::OnSceneUnloading() {
  pointers_.clear();
  hover_ = nullptr;
  gui::DiscardOverlay();
}

}  // namespace sky
