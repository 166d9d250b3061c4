#include "engine/core/handle.h"

namespace engine {

Handle HandleTable::acquire(Object* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(HandleSlot{});
  }
  slots_[index].target = target;
  return Handle{index, slots_[index].generation};
}

void HandleTable::release(Handle handle) {
  HandleSlot& slot = slots_[handle.index];
  if (slot.generation != handle.generation) return;
  slot.target = nullptr;
  ++slot.generation;
  free_.push_back(handle.index);
}

}  // namespace engine
