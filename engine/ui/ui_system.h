// The interface's part of the frame. In the input stage (added to the Scene after the
// InputSystem, so it reads this frame's latched mouse and touches) it turns the mouse
// (pointer -1) and every touch (its finger id) into presses, drags and releases on the
// topmost widget under each, independently, so several fingers hold several buttons; a
// press released off its widget releases it without a click. In the overlay stage it
// builds the frame's draw list: every running canvas in order, then the immediate overlay.
// The app draws that list with UiDrawer after the 3D frame. Input scripts' `click NAME`
// arrive through Click. Main thread only.
#pragma once

#include <map>
#include <string_view>

#include "engine/scene/ref.h"
#include "engine/scene/scene_system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer_events.h"

namespace sky {

class InputSystem;
class GameObject;

class UiSystem : public SceneSystem {
 public:
  UiSystem() = default;
  ~UiSystem() override = default;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The window's size in screen units (pointer units); feed it every frame or on resize.
  void SetScreenSize(int width, int height);
  // Routes the input script's `click NAME` lines to Click.
  void ConnectClicks(InputSystem& input);

  // Presses and releases (a click) the topmost running widget of that object name that
  // takes pointer events: an interactable button, toggle, slider or field, or any object
  // with a pointer handler. False when there is none.
  bool Click(std::string_view name);
  // The topmost object whose graphic catches presses at a screen point (units, y down).
  GameObject* Raycast(Vec2 screenPoint) const;
  // Whether a widget catches presses at a pointer position (units, y up).
  bool IsPointerOverWidget(Vec2 pointerPosition) const;

  // Pointer transitions, positions in screen units y up. The input stage makes them from
  // the mouse and the touches; tools may send their own.
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  // Ends a press without a click (a cancelled touch).
  void PointerCancel(int pointerId);
  // Pointers pressing something now.
  size_t activePointerCount() const { return pointers_.size(); }

  // The draw list of the last overlay stage.
  const UiDrawList& drawList() const { return drawList_; }
  // Rebuilds the draw list now (the overlay stage does it every frame).
  void BuildDrawList();

  void OnInput() override;
  void OnOverlay() override;
  void OnSceneUnloading() override;

 private:
  struct Pointer {
    Ref<GameObject> target;  // the object that took the press (may be empty)
    Vec2 position, pressPosition;
    bool dragging = false;
  };
  void ReadMouse();
  void ReadTouches();
  void UpdateHover();
  void Release(int pointerId, Vec2 position, bool cancelled);

  std::map<int, Pointer> pointers_;
  Ref<GameObject> hover_;
  UiDrawList drawList_;
};

}  // namespace sky
