// A list of the running components of one kind (mesh renderers, cameras, lights ...), so
// the render system gathers a frame without searching the scene. A component joins in its
// enable hook and leaves in its disable hook (and, to be safe, its destructor); it keeps
// its own slot number so leaving costs nothing. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace sky {

template <typename T>
class ComponentRegistry {
 public:
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  // keepOrder: members stay in the order they joined ("the first enabled camera");
  // otherwise a leaver's slot is filled by the last member (thousands of mesh renderers).
  explicit ComponentRegistry(bool keepOrder) : keepOrder_(keepOrder) {}

  // `slot` lives in the member and must stay put while it is a member.
  void Join(T* member, size_t& slot) {
    if (slot != kNoSlot) return;
    slot = members_.size();
    members_.push_back(member);
    slots_.push_back(&slot);
  }

  void Leave(size_t& slot) {
    if (slot == kNoSlot || slot >= members_.size() || slots_[slot] != &slot) {
      slot = kNoSlot;
      return;
    }
    const size_t i = slot;
    if (keepOrder_) {
      members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
      slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
      for (size_t k = i; k < slots_.size(); ++k) *slots_[k] = k;
    } else {
      members_[i] = members_.back();
      slots_[i] = slots_.back();
      *slots_[i] = i;
      members_.pop_back();
      slots_.pop_back();
    }
    slot = kNoSlot;
  }

  const std::vector<T*>& members() const { return members_; }

 private:
  bool keepOrder_;
  std::vector<T*> members_;
  std::vector<size_t*> slots_;  // where each member keeps its slot number
};

}  // namespace sky
