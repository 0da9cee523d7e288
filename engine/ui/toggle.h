// A toggle: a click flips isOn and tells the handlers; its check graphic shows while on.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/selectable.h"

namespace sky {

class Toggle : public Selectable {
 public:
  using ChangeHandler = std::function<void(bool isOn)>;

  Ref<Graphic> graphic;  // the check mark, shown while on

  bool isOn() const { return isOn_; }
  // Tells the handlers when the value changes.
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void AddListener(ChangeHandler handler) { onValueChanged_.push_back(std::move(handler)); }
  void RemoveAllListeners() { onValueChanged_.clear(); }

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
  std::vector<ChangeHandler> onValueChanged_;
};

}  // namespace sky
