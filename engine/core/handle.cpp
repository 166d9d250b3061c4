#include "engine/core/handle.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "engine: %s\n", what);
  std::abort();
}
}  // namespace

HandleTable::HandleTable() {
  uint32_t place = 0;
  while (place < kMaxTables && tables_[place]) ++place;
  if (place == kMaxTables) fail("more than HandleTable::kMaxTables worlds alive at once");
  place_ = place;
  tables_[place_] = this;
  first_generation_ = top_generation_ = next_generation_[place_] + 1;
  slots_.reserve(1024);
  slots_.push_back(HandleSlot{nullptr, first_generation_});  // slot 0: never live
  publish();
}

HandleTable::~HandleTable() {
  // Handles of this world read empty from now on, and stay so when another
  // table takes the place: its slots start above every generation used here.
  next_generation_[place_] = top_generation_;
  views_[place_] = View{};
  tables_[place_] = nullptr;
}

Handle HandleTable::acquire(Object* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (slots_.size() > kMaxSlots) fail("more than HandleTable::kMaxSlots objects and components in one world");
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(HandleSlot{nullptr, first_generation_});
    publish();
  }
  slots_[index].target = target;
  Handle handle;
  handle.index = index;
  handle.table = place_;
  handle.generation = slots_[index].generation;
  return handle;
}

void HandleTable::release(Handle handle) {
  if (HandleTable* table = tables_[handle.table]) table->free_slot(handle);
}

void HandleTable::free_slot(Handle handle) {
  if (handle.index == 0 || handle.index >= slots_.size()) return;
  HandleSlot& slot = slots_[handle.index];
  if (slot.generation != handle.generation) return;
  slot.target = nullptr;
  ++slot.generation;
  if (slot.generation > top_generation_) top_generation_ = slot.generation;
  free_.push_back(handle.index);
}

}  // namespace engine
