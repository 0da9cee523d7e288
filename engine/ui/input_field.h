// A one-line text field: a click gives it focus, and while focused it takes typed text
// (platform text input; Backspace deletes, Return ends editing) up to a character limit.
// Its text shows in its text child, or the placeholder while empty. A press anywhere
// else ends editing. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace sky {

class InputField : public Selectable, public IUiInputListener {
 public:
  using TextHandler = std::function<void(const std::string& text)>;

  Ref<Text> textComponent;  // shows the text
  Ref<Graphic> placeholder; // shown while the text is empty
  int characterLimit = 0;   // code points; 0 means no limit

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit); tells the change handlers when it differs.
  void setText(const std::string& text);
  void Clear() { setText(""); }
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void AddChangeListener(TextHandler handler) { onValueChanged_.push_back(std::move(handler)); }
  void AddEndEditListener(TextHandler handler) { onEndEdit_.push_back(std::move(handler)); }

  ~InputField() override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnUiInputDone() override;
  void OnEnable() override;
  void OnDisable() override;

  // The field with focus, if any.
  static InputField* focused();

 private:
  void Show();
  void Notify(const std::vector<TextHandler>& handlers);

  std::string text_;
  bool focused_ = false;
  std::vector<TextHandler> onValueChanged_, onEndEdit_;
};

}  // namespace sky
