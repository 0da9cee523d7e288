/*
 * Turns pointer events on widgets into Input axis overrides and held buttons. The stick and the
 * look pad each follow one pointer until it lifts, while a button counts its presses. The stick
 * writes its axes straight from the event; the pad gathers motion and writes it in OnUiInputDone.
 * Lifting the pointer or disabling the widget ends the hold, so nothing stays pressed when the set
 * is hidden. BuildTouchControls creates the widgets, and its creation order decides which one lies
 * on top.
 */
#include "engine/touch/touch_controls.h"

#include "engine/input/input.h"
#include "engine/input/touches.h"
#include "engine/ui/canvas.h"
#include "engine/ui/shapes.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/widget_factory.h"

namespace sky {

TouchControls* TouchControls::instance_ = nullptr;

namespace {

// Pointer positions have y up from the bottom, while ScreenToLocal is given y down. On a 720-high
// screen y 100 becomes 620.
Vec2 ScreenYDown(Vec2 yUp) { return {yUp.x, static_cast<float>(UiScreen::height()) - yUp.y}; }

float CanvasScale(const Component& c) {
  const Canvas* canvas = c.gameObject().GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- stick

void TouchJoystick::OnPointerDown(const PointerEventData& e) {
  // Were it to take over, the first finger's drags and release would no longer match pointer_.
  if (held()) return;  // a second finger on the stick does nothing
  pointer_ = e.pointerId;
  Follow(e.position);
}

void TouchJoystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId == pointer_) Follow(e.position);
}

void TouchJoystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Release();
}

void TouchJoystick::Follow(Vec2 pointerPosition) {
  const RectTransform* base = GetComponent<RectTransform>();
  if (!base) return;
  const Vec2 size = base->size();
  const float radius = 0.5f * (size.x < size.y ? size.x : size.y);
  if (radius <= 0) return;
  // Subtracting half the size moves the origin from the rectangle's corner to its centre, so a
  // centred pointer reads zero.
  const Vec2 offset = base->ScreenToLocal(ScreenYDown(pointerPosition)) - size * 0.5f;
  // With a 270-unit base the radius is 135: a pointer 270 units to the right gives 2, clamped to
  // 1, and one 10 units away gives 0.074, which the default dead zone turns into 0.
  Vec2 v = (offset / radius).clampedLength(1);
  if (v.magnitude() < deadZone) v = {};
  value_ = v;
  // Uses the clamped value rather than the pointer, so the knob's centre stays within the radius
  // and rests in the middle inside the dead zone.
  if (RectTransform* k = knob.get()) k->anchoredPosition = v * radius;
  Input::SetAxis(horizontalAxis, v.x);
  Input::SetAxis(verticalAxis, v.y);
}

void TouchJoystick::Release() {
  // OnDisable calls this on an idle stick too; without the check that would clear overrides the
  // stick had not set.
  if (!held()) return;
  pointer_ = kNoPointer;
  value_ = {};
  if (RectTransform* k = knob.get()) k->anchoredPosition = {};
  Input::ClearAxisOverride(horizontalAxis);
  Input::ClearAxisOverride(verticalAxis);
}

// ---------------------------------------------------------------- look pad

void TouchLookPad::OnPointerDown(const PointerEventData& e) {
  if (held()) return;
  pointer_ = e.pointerId;
  motion_ = {};
}

void TouchLookPad::OnDrag(const PointerEventData& e) {
  // Several drags between two OnUiInputDone calls add up. Dividing by the scale makes the same
  // canvas distance turn the view equally on any resolution: 20 screen units at scale 2 are 10
  // canvas units, which read 0.6 at the default sensitivity.
  if (e.pointerId == pointer_) motion_ += e.delta / CanvasScale(*this);
}

void TouchLookPad::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Release();
}

void TouchLookPad::OnUiInputDone() {
  if (!held()) return;
  // Written even without motion, so a resting finger reads 0 instead of repeating the last drag.
  Input::SetAxis(xAxis, motion_.x * sensitivity);
  Input::SetAxis(yAxis, motion_.y * sensitivity);
  motion_ = {};
}

void TouchLookPad::Release() {
  if (!held()) return;
  pointer_ = kNoPointer;
  motion_ = {};
  Input::ClearAxisOverride(xAxis);
  Input::ClearAxisOverride(yAxis);
}

void TouchLookPad::OnEnable() { RegisterUiInputListener(this); }
void TouchLookPad::OnDisable() {
  Release();
  UnregisterUiInputListener(this);
}
// Unregisters again in case the pad is destroyed without being disabled, so that no listener
// pointer outlives it.
TouchLookPad::~TouchLookPad() { UnregisterUiInputListener(this); }

// ---------------------------------------------------------------- buttons

void TouchButton::OnPointerDown(const PointerEventData&) {
  // Only the first pointer presses the button and only the last one to lift releases it, so two
  // fingers make one long hold.
  if (presses_++ == 0) {
    Input::SetButton(buttonName, true);
    if (Image* f = face.get()) f->colour = pressedColour;
  }
}

void TouchButton::OnPointerUp(const PointerEventData&) {
  // OnDisable zeroes the count while a finger may still be down; the late release must not take it
  // below zero.
  if (presses_ == 0) return;
  if (--presses_ == 0) {
    Input::SetButton(buttonName, false);
    if (Image* f = face.get()) f->colour = normalColour;
  }
}

void TouchButton::OnDisable() {
  if (presses_ > 0) Input::SetButton(buttonName, false);
  presses_ = 0;
  if (Image* f = face.get()) f->colour = normalColour;
}

// ---------------------------------------------------------------- the set

TouchButton* TouchControls::FindButton(std::string_view name) const {
  for (const auto& b : buttons)
    if (b && b->buttonName == name) return b.get();
  return nullptr;
}

void TouchControls::OnDestroy() {
  // A replacement set may already have registered itself by the time the old one is destroyed, and
  // its pointer must survive.
  if (instance_ == this) instance_ = nullptr;
}

const std::vector<std::string>& TouchButtonNames() {
  // The same names appear in kSpots, so a button added or renamed there needs the change here too.
  static const std::vector<std::string> names = {"Fire1", "Jump", "Run", "punch", "kick", "switchGun",
                                                 "MissileFire", "SwichControlShoot", "SwichControlFight"};
  return names;
}

namespace {

struct ButtonSpot {
  const char* name;
  const char* label;
  Vec2 corner;    // anchor of the screen corner it sits in
  Vec2 position;  // centre from that corner, reference units
  float diameter;
  Colour accent;  // ring and label colour
};

// Thumb reach on a phone held sideways: the fire button under the right thumb with the
// moves around it, sprint over the stick, the switches up in the top right corner.
constexpr Colour kWhite{1, 1, 1, 0.9f};
constexpr Colour kRed{1, 0.42f, 0.36f, 0.95f};
constexpr Colour kAmber{1, 0.78f, 0.3f, 0.95f};
constexpr Colour kBlue{0.5f, 0.8f, 1, 0.95f};
// Offsets run from the anchor corner with y up, so right-hand and top spots use negative values to
// point inward. FIRE, 165 units in with a radius of 85, leaves 80 units to the screen edge.
const ButtonSpot kSpots[] = {
    {"Fire1", "FIRE", {1, 0}, {-165, 165}, 170, kRed},
    {"Jump", "JUMP", {1, 0}, {-360, 95}, 116, kWhite},
    {"punch", "PUNCH", {1, 0}, {-335, 250}, 106, kAmber},
    {"kick", "KICK", {1, 0}, {-205, 355}, 106, kAmber},
    {"MissileFire", "MISSILE", {1, 0}, {-75, 360}, 96, kRed},
    {"Run", "RUN", {0, 0}, {200, 420}, 104, kWhite},
    {"switchGun", "GUN", {1, 1}, {-80, -230}, 100, kBlue},
    {"SwichControlShoot", "SHOOT", {1, 1}, {-80, -95}, 96, kBlue},
    {"SwichControlFight", "FIGHT", {1, 1}, {-200, -95}, 96, kBlue},
};

TouchButton& MakeButton(GameObject& parent, const ButtonSpot& spot) {
  Image& face = ui::CreateImage(parent, spot.name, {}, ui::CircleSprite());
  GameObject& o = face.gameObject();
  ui::RectOf(o).Anchor(spot.corner, spot.position, {spot.diameter, spot.diameter});
  ui::RectOf(o).pivot = {0.5f, 0.5f};
  Image& ring = ui::CreateImage(o, "Ring", spot.accent, ui::RingSprite(0.08f));
  // Keeps the ring from taking the press, which must land on the face that carries the
  // TouchButton.
  ring.raycastTarget = false;
  ui::RectOf(ring.gameObject()).Stretch();
  Text& label = ui::CreateText(o, "Label", spot.label, spot.diameter >= 150 ? 30.0f : 21.0f, TextAnchor::MiddleCenter);
  label.fontStyle = FontStyle::Bold;
  // Long words shrink to stay inside the circle.
  const float width = label.preferredWidth();
  const float room = spot.diameter * 0.74f;
  // A 96-unit button has about 71 units of room, so a label 100 units wide drops from size 21 to
  // about 14.9.
  if (width > room) label.fontSize *= room / width;
  label.colour = spot.accent;
  label.shadow = true;
  label.horizontalOverflow = HorizontalWrapMode::Overflow;
  ui::RectOf(label.gameObject()).Stretch();
  TouchButton& b = o.AddComponent<TouchButton>();
  b.buttonName = spot.name;
  b.face = &face;
  // The face was created with a placeholder colour; taking the component's own makes the idle look
  // match what a release restores.
  face.colour = b.normalColour;
  return b;
}

}  // namespace

TouchControls& BuildTouchControls(Scene& scene) {
  // Only one set may exist, since instance() and the Input names are shared.
  if (TouchControls* old = TouchControls::instance()) scene.Destroy(old->gameObject());
  Canvas& canvas = ui::CreateCanvas(scene, "TouchControls", 100);
  GameObject& root = canvas.gameObject();
  TouchControls& controls = root.AddComponent<TouchControls>();

  // The look pad first, so every other control sits above it.
  Image& pad = ui::CreateImage(root, "LookPad", Colour::clear());
  RectTransform& padRect = ui::RectOf(pad.gameObject());
  padRect.Stretch();
  // Moves the pad's left edge to 40% of the width. On a 1280-unit canvas that is 512, clear of the
  // stick, which ends at 200 + 135 = 335.
  padRect.anchorMin = {0.4f, 0};
  controls.lookPad = &pad.gameObject().AddComponent<TouchLookPad>();

  Image& base = ui::CreateImage(root, "Joystick", {0.08f, 0.09f, 0.12f, 0.35f}, ui::CircleSprite());
  ui::RectOf(base.gameObject()).Anchor({0, 0}, {200, 200}, {270, 270});
  ui::RectOf(base.gameObject()).pivot = {0.5f, 0.5f};
  Image& baseRing = ui::CreateImage(base.gameObject(), "Ring", {1, 1, 1, 0.55f}, ui::RingSprite(0.05f));
  baseRing.raycastTarget = false;
  ui::RectOf(baseRing.gameObject()).Stretch();
  Image& knob = ui::CreateImage(base.gameObject(), "Knob", {1, 1, 1, 0.6f}, ui::CircleSprite());
  knob.raycastTarget = false;
  ui::RectOf(knob.gameObject()).sizeDelta = {115, 115};
  TouchJoystick& stick = base.gameObject().AddComponent<TouchJoystick>();
  stick.knob = &ui::RectOf(knob.gameObject());
  controls.joystick = &stick;

  for (const ButtonSpot& spot : kSpots) controls.buttons.emplace_back(&MakeButton(root, spot));
  return controls;
}

bool PrimaryPointerHeld() {
  if (Input::GetMouseButton(0)) return true;
  for (int i = 0; i < Touches::count(); ++i) {
    const TouchPhase p = Touches::Get(i).phase;
    // A finger that has just lifted can still be listed with an end phase, and must not count as
    // held.
    if (p != TouchPhase::Ended && p != TouchPhase::Canceled) return true;
  }
  return false;
}

}  // namespace sky
