// Weak references to scene objects and components. A Ref reads as empty once its target
// is destroyed, so it never dangles; store Refs, never raw pointers, across frames.
#pragma once

#include <memory>

namespace sky {

// Shared between an object (or component) and every Ref to it; cleared on destruction.
struct Lifetime {
  void* target = nullptr;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Refs are made from live targets: every GameObject and Component hands out its token.
  Ref(T* target) {
    if (target) life_ = target->lifetime();
  }
  template <typename U>
  Ref(const Ref<U>& other) : life_(other.lifetime()) {
    // Only upcasts compile: U* must convert to T*.
    [[maybe_unused]] T* check = static_cast<U*>(nullptr);
  }

  T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

 private:
  std::shared_ptr<Lifetime> life_;
};

}  // namespace sky
