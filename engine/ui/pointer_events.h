// Pointer events on widgets: components on a widget object implement IPointerHandler
// (alongside Component) to hear presses, releases, clicks, drags and hovering. A press
// goes to the nearest object, from the widget hit up to its canvas, that has a running
// handler; every running handler on that object gets it. The mouse is pointer -1, each
// finger its own id, so several touches press several widgets at once. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/ref.h"

namespace sky {

class GameObject;

inline constexpr int kMousePointerId = -1;
// The pointer an input script's `click` uses.
inline constexpr int kScriptPointerId = -2;

struct PointerEventData {
  int pointerId = kMousePointerId;  // -1 mouse, -2 script click, finger ids from 0
  Vec2 position;       // screen units, y up from the bottom left (as Input::mousePosition)
  Vec2 delta;          // motion since the previous event of this pointer
  Vec2 pressPosition;  // where the press began
  Ref<GameObject> pressed;  // the object that took the press
  bool dragging = false;
  bool isTouch() const { return pointerId >= 0; }
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  // Released over the object that took the press.
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}
  // The mouse moved onto / off the object (no button needed).
  virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
  virtual void OnPointerExit(const PointerEventData& /*e*/) {}
  // Drags that begin at the press, not after the pointer moved a little (sliders, sticks).
  virtual bool dragsAtOnce() const { return false; }
};

// Components that need a word at the end of the UI input stage, once every pointer event
// of the frame was delivered (a look pad turning its motion into an axis, a text field
// reading typed text). They register while running.
class IUiInputListener {
 public:
  virtual ~IUiInputListener() = default;
  virtual void OnUiInputDone() = 0;
};
void RegisterUiInputListener(IUiInputListener* listener);
void UnregisterUiInputListener(IUiInputListener* listener);

}  // namespace sky
