#pragma once
// Ref<T>: a weak handle to a GameObject or a Component. Reads empty as soon as
// its target is destroyed; dereferencing an empty Ref throws MissingReference
// (caught by the engine around the component call), it never crashes.
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/handle.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
  Ref(T& target) : handle_(target.handle()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The target, or nullptr once it is destroyed.
  T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return get() != nullptr; }

  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& deref() const {
    T* target = get();
    if (!target) throw MissingReference(this);
    return *target;
  }

  Handle handle_;
};

}  // namespace engine
