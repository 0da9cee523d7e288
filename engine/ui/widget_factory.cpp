/*
 * Builds ready-made widgets out of scene objects. The widget functions create a child under the
 * parent, make sure it has a RectTransform, add the components and connect their references.
 * CreateImage and CreateText supply the visible parts of the larger controls, which are wired up
 * once those parts exist. The returned references are to components held by their objects, so they
 * last only as long as those do.
 */
#include "engine/ui/widget_factory.h"

#include "engine/ui/shapes.h"

namespace sky::ui {

namespace {

GameObject& Child(GameObject& parent, std::string name) {
  return parent.scene().CreateObject(std::move(name), &parent.transform());
}

constexpr Colour kFace{0.12f, 0.14f, 0.18f, 0.85f};
constexpr Colour kTrack{0.2f, 0.2f, 0.24f, 0.9f};
constexpr Colour kAccent{0.95f, 0.62f, 0.1f, 1};

}  // namespace

RectTransform& RectOf(GameObject& object) {
  // Reuses a RectTransform that is already there, so calling this repeatedly on one object is
  // fine.
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
  GameObject& o = scene.CreateObject(std::move(name));
  Canvas& c = o.AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  return c;
}

RectTransform& CreateWidget(GameObject& parent, std::string name) { return RectOf(Child(parent, std::move(name))); }

Image& CreateImage(GameObject& parent, std::string name, Colour colour, SpritePtr sprite) {
  GameObject& o = Child(parent, std::move(name));
  RectOf(o);
  Image& img = o.AddComponent<Image>();
  img.colour = colour;
  img.sprite = std::move(sprite);
  return img;
}

Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize, TextAnchor alignment) {
  GameObject& o = Child(parent, std::move(name));
  // The box is one and a half font sizes high: size 24 gives 36.
  RectOf(o).sizeDelta = {200, fontSize * 1.5f};
  Text& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  return t;
}

Button& CreateButton(GameObject& parent, std::string name, std::string label, Button::ClickHandler onClick) {
  Image& face = CreateImage(parent, std::move(name), kFace);
  GameObject& o = face.gameObject();
  RectOf(o).sizeDelta = {200, 60};
  Button& b = o.AddComponent<Button>();
  b.targetGraphic = &face;
  if (onClick) b.AddListener(std::move(onClick));
  // The UI system searches upwards from the object hit, so a press landing on the label can still
  // reach the button.
  Text& t = CreateText(o, "Text", std::move(label), 24, TextAnchor::MiddleCenter);
  RectOf(t.gameObject()).Stretch();
  return b;
}

Slider& CreateSlider(GameObject& parent, std::string name, float minValue, float maxValue, float value) {
  GameObject& o = Child(parent, std::move(name));
  RectOf(o).sizeDelta = {240, 24};
  Image& background = CreateImage(o, "Background", kTrack);
  RectOf(background.gameObject()).Stretch();
  RectTransform& fillArea = CreateWidget(o, "Fill Area");
  fillArea.Stretch();
  Image& fill = CreateImage(fillArea.gameObject(), "Fill", kAccent);
  RectOf(fill.gameObject()).sizeDelta = {0, 0};
  RectTransform& handleArea = CreateWidget(o, "Handle Slide Area");
  handleArea.Stretch();
  Image& handle = CreateImage(handleArea.gameObject(), "Handle", Colour::white(), CircleSprite());
  RectOf(handle.gameObject()).sizeDelta = {32, 8};
  Slider& s = o.AddComponent<Slider>();
  s.targetGraphic = &handle;
  // CreateImage has already added these rects, so RectOf only looks them up.
  s.fillRect = &RectOf(fill.gameObject());
  s.handleRect = &RectOf(handle.gameObject());
  // The range goes in before the value, so the value meets the final limits and not the
  // component's defaults.
  s.setMinValue(minValue);
  s.setMaxValue(maxValue);
  s.SetValueWithoutNotify(value);
  return s;
}

Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, bool isOn) {
  GameObject& o = Child(parent, std::move(name));
  RectOf(o).sizeDelta = {200, 40};
  Image& box = CreateImage(o, "Background", kTrack);
  RectOf(box.gameObject()).Anchor({0, 0.5f}, {0, 0}, {40, 40});
  Image& check = CreateImage(box.gameObject(), "Checkmark", kAccent);
  RectOf(check.gameObject()).Stretch(8);
  Text& t = CreateText(o, "Label", std::move(label), 22, TextAnchor::MiddleLeft);
  RectTransform& lr = RectOf(t.gameObject());
  lr.Stretch();
  // The label gives up 50 units of width and moves right by half of that, which frees the room on
  // the left: 40 for the box and a gap of 10. In a 200-wide toggle the label is 150 wide, from 50
  // to 200.
  lr.anchoredPosition = {25, 0};
  lr.sizeDelta = {-50, 0};
  Toggle& tg = o.AddComponent<Toggle>();
  tg.targetGraphic = &box;
  tg.graphic = &check;
  // Has to follow the graphic assignment, because it also shows or hides the check mark; without a
  // graphic, ShowGraphic does nothing.
  tg.SetIsOnWithoutNotify(isOn);
  return tg;
}

InputField& CreateInputField(GameObject& parent, std::string name, std::string placeholder) {
  Image& face = CreateImage(parent, std::move(name), Colour{1, 1, 1, 0.95f});
  GameObject& o = face.gameObject();
  RectOf(o).sizeDelta = {320, 48};
  Text& hint = CreateText(o, "Placeholder", std::move(placeholder), 22, TextAnchor::MiddleLeft);
  hint.colour = {0.2f, 0.2f, 0.2f, 0.5f};
  RectOf(hint.gameObject()).Stretch(10);
  Text& text = CreateText(o, "Text", "", 22, TextAnchor::MiddleLeft);
  text.colour = {0.1f, 0.1f, 0.1f, 1};
  // Lets a long entry run on in one line, as the field is only 48 high.
  text.horizontalOverflow = HorizontalWrapMode::Overflow;
  // Same margin, font size and alignment as the hint, so typed text starts where the hint did.
  RectOf(text.gameObject()).Stretch(10);
  InputField& f = o.AddComponent<InputField>();
  f.targetGraphic = &face;
  f.textComponent = &text;
  f.placeholder = &hint;
  return f;
}

}  // namespace sky::ui
