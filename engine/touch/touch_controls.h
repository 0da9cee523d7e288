// The on-screen touch controls: a stick bottom left feeding the "Horizontal" and
// "Vertical" axes, a look pad over the right half of the screen feeding "Mouse X" and
// "Mouse Y" while dragged, and round buttons holding named Input buttons ("Fire1", "Jump",
// "Run", "punch", "kick", "switchGun", "MissileFire", "SwichControlShoot",
// "SwichControlFight"). They are widgets on their own canvas, so they work with fingers
// (several at once) and with the mouse, and `click NAME` in an input script presses them.
// Released controls hand the axes back to the keyboard and mouse. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sky {

// A stick: while pressed, the knob follows the pointer within the base's radius and the
// axes read the offset, each -1..1 (the length at most 1).
class TouchJoystick : public Component, public IPointerHandler {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Ref<RectTransform> knob;  // moved with the pointer, centred when released
  float deadZone = 0.08f;   // offsets shorter than this fraction of the radius read 0

  Vec2 value() const { return value_; }
  bool held() const { return pointer_ != kNoPointer; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool dragsAtOnce() const override { return true; }
  void OnDisable() override { Release(); }

 private:
  static constexpr int kNoPointer = -1000;
  void Follow(Vec2 pointerPosition);
  void Release();
  int pointer_ = kNoPointer;
  Vec2 value_;
};

// A drag area: each frame it is dragged, "Mouse X" and "Mouse Y" read the motion of that
// frame (reference units times `sensitivity`), 0 when the finger rests.
class TouchLookPad : public Component, public IPointerHandler, public IUiInputListener {
 public:
  std::string xAxis = "Mouse X";
  std::string yAxis = "Mouse Y";
  float sensitivity = 0.06f;  // axis value per canvas unit of motion in one frame

  bool held() const { return pointer_ != kNoPointer; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool dragsAtOnce() const override { return true; }
  void OnUiInputDone() override;
  void OnEnable() override;
  void OnDisable() override;
  ~TouchLookPad() override;

 private:
  static constexpr int kNoPointer = -1000;
  void Release();
  int pointer_ = kNoPointer;
  Vec2 motion_;  // canvas units since the last frame
};

// A hold button: Input's button of that name is held while any pointer presses it.
class TouchButton : public Component, public IPointerHandler {
 public:
  std::string buttonName;
  Ref<Image> face;                    // recoloured while held
  Colour normalColour{0.08f, 0.09f, 0.12f, 0.45f};
  Colour pressedColour{1, 1, 1, 0.45f};

  bool held() const { return presses_ > 0; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  int presses_ = 0;
};

// The package on its canvas object; one at a time.
class TouchControls : public Component {
 public:
  static TouchControls* instance() { return instance_; }

  Ref<TouchJoystick> joystick;
  Ref<TouchLookPad> lookPad;
  std::vector<Ref<TouchButton>> buttons;

  TouchButton* FindButton(std::string_view name) const;
  // Shows or hides the whole set (hiding releases everything held).
  void SetVisible(bool visible) { gameObject().SetActive(visible); }

  void OnCreate() override { instance_ = this; }
  void OnDestroy() override;

 private:
  static TouchControls* instance_;
};

// The button names the set provides, in layout order.
const std::vector<std::string>& TouchButtonNames();

// Builds the controls on their own overlay canvas ("TouchControls", above the HUD).
TouchControls& BuildTouchControls(Scene& scene);

// Whether the primary pointer is down: mouse button 0 or any finger (a runner's "press
// anywhere to speed up").
bool PrimaryPointerHeld();

}  // namespace sky
