// Builders for the usual widgets, so scene builders read as layouts: each makes an object
// (with a RectTransform, centred, a sensible size) under a parent and returns its main
// component; callers then place it with the RectTransform. Main thread only.
#pragma once

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace sky::ui {

// A screen-overlay canvas scaled from the 1280 x 720 reference layout.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// An empty widget object (a panel or container).
RectTransform& CreateWidget(GameObject& parent, std::string name);
Image& CreateImage(GameObject& parent, std::string name, Colour colour = Colour::white(), SpritePtr sprite = nullptr);
Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize = 24,
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a dark face and a white label child named "Text".
Button& CreateButton(GameObject& parent, std::string name, std::string label, Button::ClickHandler onClick = {});
// A horizontal slider with children "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider& CreateSlider(GameObject& parent, std::string name, float minValue = 0, float maxValue = 1, float value = 0);
// A check box with a label.
Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, bool isOn = true);
// A text field with "Placeholder" and "Text" children.
InputField& CreateInputField(GameObject& parent, std::string name, std::string placeholder = "Enter text...");

// The object's RectTransform (added when missing).
RectTransform& RectOf(GameObject& object);

}  // namespace sky::ui
