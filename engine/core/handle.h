#pragma once
// Generational handles. Every GameObject and Component owns one slot in the
// handle table of its World; destroying it bumps the slot's generation, so
// every handle to it reads empty at once, long before its memory is freed.
//
// A handle also names its table: the place its world's table holds among
// the live ones. Resolving reads that place's slots straight from a fixed
// array, so a Ref stays eight bytes and one bounds check and one generation
// check away from its target. Two worlds alive at once never confuse their
// objects, and a handle of a world that has been destroyed reads empty: its
// place reads as no slots at all, and a table that takes the place later
// starts its generations past every one the old table handed out.
//
// Worlds are made, used and destroyed on one thread.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct Handle {
  uint32_t index : 24 = 0;  // slot in its table; 0 is never a live slot: a default handle is empty
  uint32_t table : 8 = 0;   // the table's place among the live ones (HandleTable::kMaxTables)
  uint32_t generation = 0;

  friend bool operator==(const Handle&, const Handle&) = default;
};
// Refs are copied and resolved in every frame's hot paths: one word each.
static_assert(sizeof(Handle) == 8);

struct HandleSlot {
  Object* target = nullptr;
  uint32_t generation = 1;
};

// What resolving reads for each place among the tables: the slots of the
// table there, none for a free place.
struct HandleTableView {
  const HandleSlot* slots = nullptr;
  uint32_t size = 0;
};

// One World's handles. Takes a free place among the live tables when it is
// made and gives it back when it is destroyed.
class HandleTable {
 public:
  static constexpr uint32_t kMaxTables = 256;            // worlds alive at once
  static constexpr uint32_t kMaxSlots = (1u << 24) - 1;  // objects and components alive at once in one world

  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  Handle acquire(Object* target);
  // Frees the slot the handle names, in whichever table it came from; a stale
  // handle, or one of a destroyed world, does nothing.
  static void release(Handle handle);
  // The handle's target, or nullptr once it (or its world) is destroyed.
  static Object* resolve(Handle handle) {
    const View& view = views_[handle.table];
    if (handle.index >= view.size) return nullptr;
    const HandleSlot& slot = view.slots[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
  }

 private:
  using View = HandleTableView;
  void free_slot(Handle handle);
  void publish() { views_[place_] = View{slots_.data(), static_cast<uint32_t>(slots_.size())}; }

  static inline View views_[kMaxTables];
  static inline HandleTable* tables_[kMaxTables];
  // Per place: the highest generation a table there has reached; the next
  // table there starts above it.
  static inline uint32_t next_generation_[kMaxTables];

  uint32_t place_ = 0;
  uint32_t first_generation_ = 1;  // of this table's slots
  uint32_t top_generation_ = 1;    // the highest a slot of this table has reached
  std::vector<HandleSlot> slots_;
  std::vector<uint32_t> free_;
};

// Common base of everything a handle can point at. Its handle comes from the
// table of the world it belongs to: a GameObject takes it when it is made, a
// Component when it is added to its object.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { release_handle(); }

  Handle handle() const { return handle_; }
  // True from joining its world until it is destroyed (its handle released).
  bool alive() const { return handle_.index != 0; }

 protected:
  Object() = default;
  explicit Object(HandleTable& table) : handle_(table.acquire(this)) {}
  void take_handle(HandleTable& table) { handle_ = table.acquire(this); }
  void release_handle() {
    if (handle_.index != 0) HandleTable::release(handle_);
    handle_ = {};
  }

 private:
  Handle handle_;
};

}  // namespace engine
