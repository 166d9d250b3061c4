#pragma once
// Generational handles. Every GameObject and Component owns one slot in the
// process-wide table; destroying it bumps the slot's generation, so every
// handle to it reads empty at once, long before its memory is freed.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct Handle {
  uint32_t index = 0;       // 0 is never a live slot: a default handle is empty
  uint32_t generation = 0;

  friend bool operator==(const Handle&, const Handle&) = default;
};

struct HandleSlot {
  Object* target = nullptr;
  uint32_t generation = 1;
};

class HandleTable {
 public:
  static Handle acquire(Object* target);
  static void release(Handle handle);
  static Object* resolve(Handle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
    const HandleSlot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
  }

 private:
  static inline std::vector<HandleSlot> slots_{HandleSlot{}};
  static inline std::vector<uint32_t> free_;
};

// Common base of everything a handle can point at.
class Object {
 public:
  Object() : handle_(HandleTable::acquire(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { release_handle(); }

  Handle handle() const { return handle_; }
  // True until the object is destroyed (its handle released).
  bool alive() const { return handle_.index != 0; }

 protected:
  void release_handle() {
    if (handle_.index != 0) HandleTable::release(handle_);
    handle_ = {};
  }

 private:
  Handle handle_;
};

}  // namespace engine
