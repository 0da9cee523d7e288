/*
 * Runs text fields that share one focus pointer. Activating a field ends editing in the previous
 * one and begins text entry; at the end of the UI input stage the focused field takes the typed
 * text, applies Backspace, stores the result through setText and stops on Return.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/time/time.h"
#include "engine/ui/utf8.h"

namespace sky {

namespace {
InputField* gFocused = nullptr;
}

InputField* InputField::focused() { return gFocused; }

void InputField::Notify(const std::vector<TextHandler>& handlers) {
  // Works on copies, because a handler may add listeners or change the text during the loop.
  const auto copy = handlers;
  const std::string value = text_;
  for (const auto& h : copy)
    if (h) h(value);
}

void InputField::setText(const std::string& text) {
  std::string next = characterLimit > 0 ? utf8::Truncate(text, static_cast<size_t>(characterLimit)) : text;
  // Compared after the cut, so typing into a full field calls no handlers.
  if (next == text_) return;
  text_ = std::move(next);
  Show();
  Notify(onValueChanged_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  if (gFocused && gFocused != this) gFocused->DeactivateInputField();
  focused_ = true;
  gFocused = this;
  TextEntry::Begin();
  TextEntry::Take();  // typing from before the focus is not ours
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the handlers run, so one that calls this again returns at once.
  focused_ = false;
  if (gFocused == this) {
    gFocused = nullptr;
    TextEntry::End();
  }
  Show();
  Notify(onEndEdit_);
}

InputField::~InputField() {
  if (gFocused == this) gFocused = nullptr;
  UnregisterUiInputListener(this);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnUiInputDone() {
  if (!focused_) {
    Show();
    return;
  }
  std::string typed = TextEntry::Take();
  std::string next = text_;
  // Control characters are dropped; Backspace and Return are read as keys below.
  for (char32_t c : utf8::Decode(typed))
    if (c >= 0x20 && c != 0x7F) utf8::Append(next, c);
  if (Input::GetKeyDown(KeyCode::Backspace)) utf8::PopBack(next);
  setText(next);
  // Comes after setText, so the end-edit handlers get the text including this frame's typing.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent.get()) {
    // A caret blinking twice a second in real time, so it blinks while the game is paused.
    const bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
    t->text = caret ? text_ + "|" : text_;
  }
  if (Graphic* p = placeholder.get()) p->CrossFadeAlpha(text_.empty() && !focused_ ? 1.0f : 0.0f, 0, true);
}

void InputField::OnEnable() {
  RegisterUiInputListener(this);
  Show();
}

void InputField::OnDisable() {
  // Disabling a focused field therefore calls its end-edit handlers too.
  DeactivateInputField();
  UnregisterUiInputListener(this);
  Selectable::OnDisable();
}

}  // namespace sky
