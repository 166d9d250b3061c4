/*
 * Drives the live game: it advances time one frame at a time, calls component hooks in a fixed
 * order, and manages the lifetime of objects from creation to destruction. Placing a tree sets its
 * activity flags, wakes its components and makes them live. A component's first enable queues its
 * start, and only after that does it join the per-frame lists its hooks ask for. Delayed calls and
 * sleeping coroutines sit in two heaps ordered by game time, and epoch counters cancel them
 * without a search. Destroyed objects stay in graveyards until the frame ends, so pointers still
 * in use higher up the stack stay valid.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-7;  // absorbs float drift of 1/60 s frames
}

World::World(WorldSettings settings) : random_(settings.seed) {
  time_.fixed_delta = settings.fixed_delta;
  updaters_.reserve(1024);
  late_updaters_.reserve(256);
  fixed_updaters_.reserve(256);
  calls_.reserve(1024);
  waits_.reserve(256);
  scratch_.reserve(256);
  walk_stack_.reserve(256);
}

// Waits hold bare coroutine handles, which free nothing by themselves, so each suspended frame is
// destroyed by hand. This comes before the objects are cleared, because a frame's locals may refer
// to them.
World::~World() {
  // Tear down without hooks: the game is over, nothing may run any more.
  for (auto& w : waits_) w.coroutine.destroy();
  for (auto& w : waits_deferred_) w.coroutine.destroy();
  waits_.clear();
  objects_.clear();
  graveyard_.clear();
  component_graveyard_.clear();
}

Services& World::services() const {
  assert(services_ && "World has no services");
  return *services_;
}

// Removing a system that is not registered changes nothing. The frame loops iterate over systems_
// directly, so a system must not be removed from inside one of its own frame callbacks.
void World::remove_system(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---------------------------------------------------------------------------
// Frame

void World::step_frame(float real_seconds) {
  // Only delta and game_time follow the time scale: a 0.02 s frame at scale 0.5 adds 0.02 to
  // real_time and 0.01 to game_time. At scale 0 game time stands still, but updates and rendering
  // still run.
  time_.unscaled_delta = real_seconds;
  time_.delta = real_seconds * time_.time_scale;
  time_.real_time += real_seconds;
  time_.game_time += time_.delta;
  ++time_.frame;

  // Starts come first, so a component queued before this frame gets on_start ahead of its first
  // update. Late updates follow delayed calls, sequences and animation, and so see the results of
  // all three before rendering.
  run_start_point();
  run_fixed_steps();
  run_pass(updaters_, &Component::update, "update", &Component::update_slot_);
  run_delayed_calls();
  run_sequences();
  for (WorldSystem* s : systems_) s->animate(*this, time_.delta);
  run_pass(late_updaters_, &Component::late_update, "late_update", &Component::late_update_slot_);
  for (WorldSystem* s : systems_) s->render(*this);
  end_frame();
}

void World::run_for(float real_seconds, float frame_seconds) {
  // Adding 0.5 before the cut rounds to the nearest whole frame, so a quotient such as 59.9999
  // still gives 60 frames. A run of 1 s in 0.3 s frames makes 3 steps. frame_seconds must be above
  // zero.
  const auto frames = static_cast<long>(real_seconds / frame_seconds + 0.5f);
  for (long i = 0; i < frames; ++i) step_frame(frame_seconds);
}

void World::run_start_point() {
  // Starts that make more components live append to the queue: drained here.
  for (size_t i = 0; i < start_queue_.size(); ++i) {
    // The queue holds handles, not pointers, so a component destroyed while waiting resolves to
    // null and is skipped.
    auto* c = static_cast<Component*>(HandleTable::resolve(start_queue_[i]));
    if (!c) continue;
    // Cleared even when the start is skipped below: a component disabled before its start can then
    // be queued again by refresh_live when it is next enabled.
    c->queued_for_start_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    guarded(*c, "on_start", [c] { c->on_start(); });
    // on_start may have disabled the component, hence the second check. If it was disabled and
    // enabled again in there, refresh_live has already listed it, and the slot test in
    // add_to_lists makes this call do nothing.
    if (c->live_) add_to_lists(*c);
  }
  start_queue_.clear();
}

void World::run_fixed_steps() {
  // Unused time carries over to the next frame. With a fixed step of 0.02, a 0.05 s frame runs two
  // steps and leaves 0.01. The step length must be positive or the loop would not end.
  fixed_accumulator_ += time_.delta;
  const float frame_delta = time_.delta;
  while (fixed_accumulator_ + kTimeEpsilon >= time_.fixed_delta) {
    fixed_accumulator_ -= time_.fixed_delta;
    // Hooks that read time_.delta during a physics step get the fixed step. The frame's own delta
    // is put back after the loop for the passes that follow.
    time_.delta = time_.fixed_delta;
    run_pass(fixed_updaters_, &Component::fixed_update, "fixed_update", &Component::fixed_update_slot_);
    for (WorldSystem* s : systems_) s->fixed_step(*this, time_.fixed_delta);
  }
  time_.delta = frame_delta;
}

void World::run_pass(std::vector<Component*>& list, void (Component::*hook)(), std::string_view name,
                     int32_t Component::*slot) {
  // Components added during the pass wait for the next one; removed ones
  // leave a hole that is closed after it.
  const size_t count = list.size();
  // Indexing is required here: a hook may append to the list and reallocate it, which would
  // invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    // Caught per component, so one failing hook does not keep the rest of the list from running.
    // The component stays listed and is called again in the next pass.
    try {
      (c->*hook)();
    } catch (const std::exception& error) {
      report(*c, name, error);
    }
  }
  compact(list, slot);
}

void World::compact(std::vector<Component*>& list, int32_t Component::*slot) {
  // The list's address picks its dirty flag, so this works only for the three member lists.
  // Closing holes keeps the order and rewrites the slots: [A, null, C] becomes [A, C], with C's
  // slot going from 2 to 1.
  bool& dirty = &list == &updaters_ ? updaters_dirty_ : &list == &late_updaters_ ? late_dirty_ : fixed_dirty_;
  if (!dirty) return;
  dirty = false;
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->*slot = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void World::run_delayed_calls() {
  // Without this limit, a method that schedules itself with zero delay would be due again at once
  // and the loop would never end. Every call made from here on gets an order at or above the
  // limit.
  const uint64_t limit = next_order_;  // calls made during this pass wait a frame
  const double now = time_.game_time + kTimeEpsilon;
  while (!calls_.empty() && calls_.front().due <= now) {
    std::pop_heap(calls_.begin(), calls_.end(), Later<DelayedCall>{});
    // Copied out of the heap, because the call itself may schedule more and reallocate calls_.
    DelayedCall call = calls_.back();
    calls_.pop_back();
    if (call.order >= limit) {
      // Set aside instead of pushed back, since it would come straight to the front of the heap
      // again.
      calls_deferred_.push_back(call);
      continue;
    }
    auto* c = static_cast<Component*>(HandleTable::resolve(call.target));
    if (!c || c->call_epoch_ != call.epoch) continue;  // dead target or cancelled
    // The repeat is queued before the call runs and carries the same epoch, so a method that
    // cancels its component's calls cancels its own repeat too. The next time counts from the
    // planned one: due at 1.0 with interval 0.5 and run at 1.01, it is next due at 1.5. An
    // interval shorter than a frame fires at most once per frame.
    if (call.interval > 0.f) {
      DelayedCall again = call;
      again.due += call.interval;
      again.order = next_order_++;
      calls_.push_back(again);
      std::push_heap(calls_.begin(), calls_.end(), Later<DelayedCall>{});
    }
    if (call.method) {
      try {
        (c->*call.method)();
      } catch (const std::exception& error) {
        // The operation's name is looked up only after a failure, which keeps the normal path free
        // of the search.
        const OperationInfo* op = c->type().operation(call.method);
        report(*c, op ? std::string_view(op->name) : std::string_view("delayed call"), error);
      }
    } else {
      const OperationInfo& op = c->type().operations[static_cast<size_t>(call.operation)];
      guarded(*c, op.name, [&] { op.invoke(*c, BindingArg{}); });
    }
  }
  for (const DelayedCall& call : calls_deferred_) {
    calls_.push_back(call);
    std::push_heap(calls_.begin(), calls_.end(), Later<DelayedCall>{});
  }
  calls_deferred_.clear();
}

void World::run_sequences() {
  // The same guard as for delayed calls: a sequence that waits zero seconds in a loop advances one
  // segment per frame.
  const uint64_t limit = next_order_;
  const double now = time_.game_time + kTimeEpsilon;
  while (!waits_.empty() && waits_.front().due <= now) {
    std::pop_heap(waits_.begin(), waits_.end(), Later<SequenceWait>{});
    SequenceWait w = waits_.back();
    waits_.pop_back();
    if (w.order >= limit) {
      waits_deferred_.push_back(w);
      continue;
    }
    auto* owner = static_cast<Component*>(HandleTable::resolve(w.owner));
    // Stopping a sequence only raises the owner's epoch. Its frame stays in the heap until the
    // wait falls due and is freed here.
    if (!owner || owner->sequence_epoch_ != w.epoch) {
      w.coroutine.destroy();  // stopped: never resumes
      continue;
    }
    resume(w.coroutine);
  }
  for (const SequenceWait& w : waits_deferred_) {
    waits_.push_back(w);
    std::push_heap(waits_.begin(), waits_.end(), Later<SequenceWait>{});
  }
  waits_deferred_.clear();
}

void World::end_frame() {
  for (WorldSystem* s : systems_) s->end_frame(*this);
  // Frames without a physics step (time scale 0) must not let holes pile up.
  compact(fixed_updaters_, &Component::fixed_update_slot_);
  // From here on, pointers to anything destroyed during the frame are invalid. The systems'
  // end_frame calls above still run while that memory exists.
  graveyard_.clear();
  component_graveyard_.clear();
  if (pending_scene_ >= 0) {
    const int index = pending_scene_;
    // Reset before loading, so that a scene change requested by a hook during the load is kept for
    // the end of the next frame.
    pending_scene_ = -1;
    load_scene_now(index);
  }
}

// ---------------------------------------------------------------------------
// Delayed calls and sequences

void World::schedule_call(Component& c, Component::Method method, int32_t operation, float seconds, float interval) {
  // A negative delay counts as zero. The stored epoch ties the call to the component's present
  // state: once call_epoch_ changes, run_delayed_calls drops it. When method is null, operation is
  // used as an index into the type's operations.
  calls_.push_back(DelayedCall{time_.game_time + std::max(seconds, 0.f), next_order_++, c.handle(), c.call_epoch_,
                               method, operation, interval});
  std::push_heap(calls_.begin(), calls_.end(), Later<DelayedCall>{});
}

void World::start_sequence(Component& c, Sequence sequence) {
  // Ownership leaves the Sequence object here, so from now on the World must destroy the frame on
  // every path. Nothing of the body has run yet, because the coroutine starts suspended.
  Sequence::Handle coroutine = sequence.release();
  if (!coroutine) return;
  if (!c.object_->active_in_hierarchy()) {
    log_.error("sequence not started: object '" + c.object_->name() + "' is not active (" + c.type().name + ")");
    coroutine.destroy();
    return;
  }
  // Set before the first resume, because the first wait reads the owner from the promise to find
  // its World.
  coroutine.promise().owner = &c;
  coroutine.promise().epoch = c.sequence_epoch_;
  resume(coroutine);
}

void World::schedule_resume(Sequence::Handle coroutine, float seconds) {
  Component* owner = coroutine.promise().owner;
  // The epoch comes from the promise, not from the component. If the segment just run deactivated
  // its own object, the promise's epoch is already stale and this wait is discarded when due.
  waits_.push_back(SequenceWait{time_.game_time + std::max(seconds, 0.f), next_order_++, coroutine, owner->handle(),
                                coroutine.promise().epoch});
  std::push_heap(waits_.begin(), waits_.end(), Later<SequenceWait>{});
}

void World::resume(Sequence::Handle coroutine) {
  Component& owner = *coroutine.promise().owner;
  coroutine.resume();
  // An exception cannot leave the coroutine: the promise stores it, and it is rethrown inside
  // guarded so that it is reported like one from a hook.
  if (coroutine.promise().error) {
    std::exception_ptr error = coroutine.promise().error;
    coroutine.promise().error = nullptr;
    guarded(owner, "sequence", [&] { std::rethrow_exception(error); });
    if (!coroutine.done()) {
      coroutine.destroy();
      return;
    }
  }
  // A finished coroutine stays suspended at its end and must be freed here. One that stopped at a
  // wait is now held by waits_.
  if (coroutine.done()) coroutine.destroy();
}

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
  handle.promise().owner->world().schedule_resume(handle, seconds);
}

void World::report(Component& component, std::string_view operation, const std::exception& error) noexcept {
  try {
    std::string line;
    std::string field;
    if (const auto* script = dynamic_cast<const ScriptError*>(&error)) {
      // A ScriptError carries the address of the failing reference or list. Each reflected field
      // is asked whether that address lies within it, which turns the address into a readable
      // field path.
      for (const FieldInfo& f : component.type().fields) {
        std::string path = f.name;
        if (f.locate(f.access(&component), script->field(), path)) {
          field = path;
          break;
        }
      }
      line = dynamic_cast<const MissingReference*>(&error) ? "MissingReferenceError" : "IndexOutOfRangeError";
    } else {
      line = "Error";
    }
    line += ": object '" + component.game_object().path() + "', component " + component.type().name +
            ", operation " + std::string(operation) + ", field " + (field.empty() ? "(not a field)" : field);
    if (!dynamic_cast<const MissingReference*>(&error)) line += ": " + std::string(error.what());
    log_.error(line);
  } catch (...) {
    // Reporting must never take the frame down.
  }
}

// ---------------------------------------------------------------------------
// Objects

GameObject& World::make_object(std::string name, GameObject* parent, bool prototype) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  // A child made under a prototype is a prototype too, whatever the caller passes.
  object.prototype_ = prototype || (parent && parent->prototype_);
  // The object's position in objects_, kept up to date so that destroy_tree can remove it without
  // a search.
  object.storage_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) attach_child(object, parent);
  return object;
}

GameObject& World::create_object(std::string name, GameObject* parent) {
  GameObject& object = create_unplaced(std::move(name), parent);
  place_in_scene({&object});
  return object;
}

GameObject& World::create_prototype(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent, true);
}

GameObject& World::create_unplaced(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent, false);
}

void World::attach_child(GameObject& child, GameObject* parent) {
  child.parent_ = parent;
  parent->children_.push_back(&child);
}

void World::detach(GameObject& object) {
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    // Erases without checking the result, relying on the rule that an object with a parent_ is
    // listed in that parent's children_.
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
  } else if (object.in_scene_) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
  }
}

void World::collect_subtree(GameObject& root, std::vector<GameObject*>& out) const {
  // Hierarchy order: the object, then each child's subtree in order.
  out.push_back(&root);
  for (GameObject* child : root.children_) collect_subtree(*child, out);
}

void World::place_in_scene(const std::vector<GameObject*>& roots) {
  ++structure_version_;
  // scratch_ serves as a stack. Hooks run below may place or activate other trees, which append
  // their own range above this one and cut it off again. Entries are therefore reached by index,
  // never by iterator.
  const size_t first = scratch_.size();
  for (GameObject* root : roots) {
    if (!root->parent_) roots_.push_back(root);
    const size_t from = scratch_.size();
    collect_subtree(*root, scratch_);
    const bool parent_active = !root->parent_ || root->parent_->active_in_hierarchy_;
    const bool parent_in_scene = !root->parent_ || root->parent_->in_scene_;
    for (size_t i = from; i < scratch_.size(); ++i) {
      GameObject* o = scratch_[i];
      o->in_scene_ = parent_in_scene;
      // Parents come before children in scratch_, so the parent's flag is already final here. An
      // object with active_self_ false switches off its whole subtree, including children whose
      // own flag is true.
      const bool above = o == root ? parent_active : o->parent_->active_in_hierarchy_;
      o->active_in_hierarchy_ = o->in_scene_ && above && o->active_self_;
    }
  }
  // Runs after the flags of all the roots are set, so the first wake already sees every placed
  // tree in its final state.
  wake_and_enable(first, scratch_.size());
  scratch_.resize(first);
}

void World::wake_and_enable(size_t first, size_t last) {
  // All wakes in order, then all enables: managers publish themselves first.
  for (size_t i = first; i < last; ++i) {
    GameObject* o = scratch_[i];
    // Checked again for each object, because an earlier wake may have deactivated or destroyed it.
    if (!o->active_in_hierarchy_ || o->destroyed_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) wake(*o->components_[k]);
  }
  for (size_t i = first; i < last; ++i) {
    GameObject* o = scratch_[i];
    if (o->destroyed_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) refresh_live(*o->components_[k]);
  }
}

void World::wake(Component& c) {
  if (c.woken_ || c.destroyed_ || !c.object_->active_in_hierarchy_) return;
  // Set before the hook, so on_wake runs at most once even if it triggers another activation. An
  // object placed inactive gets its wake when it is first activated.
  c.woken_ = true;
  guarded(c, "on_wake", [&c] { c.on_wake(); });
}

void World::refresh_live(Component& c) {
  const bool should = !c.destroyed_ && c.woken_ && c.enabled_ && c.object_->active_in_hierarchy_;
  if (should == c.live_) return;
  // Changed before the hooks run, so that a hook which enables or disables the component compares
  // against the new state.
  c.live_ = should;
  ++structure_version_;
  if (should) {
    guarded(c, "on_enable", [&c] { c.on_enable(); });
    if (!c.live_) return;  // disabled itself while enabling
    // A first enable leads through the start queue, and run_start_point adds the component to the
    // lists afterwards. A component that has already started goes straight back into them.
    if (!c.started_) {
      if (!c.queued_for_start_) {
        c.queued_for_start_ = true;
        start_queue_.push_back(c.handle());
      }
    } else {
      add_to_lists(c);
    }
  } else {
    remove_from_lists(c);
    guarded(c, "on_disable", [&c] { c.on_disable(); });
  }
}

void World::add_to_lists(Component& c) {
  auto add = [&c](std::vector<Component*>& list, int32_t& slot) {
    // A slot below zero means "not in this list", which makes adding twice harmless.
    if (slot >= 0) return;
    slot = static_cast<int32_t>(list.size());
    list.push_back(&c);
  };
  if (c.hooks_ & kHookUpdate) add(updaters_, c.update_slot_);
  if (c.hooks_ & kHookLateUpdate) add(late_updaters_, c.late_update_slot_);
  if (c.hooks_ & kHookFixedUpdate) add(fixed_updaters_, c.fixed_update_slot_);
}

void World::remove_from_lists(Component& c) {
  auto remove = [](std::vector<Component*>& list, int32_t& slot, bool& dirty) {
    if (slot < 0) return;
    // Leaves a hole, since erasing would shift the entries a running pass has yet to visit. In a
    // list of 3, a component disabled and enabled again mid-pass leaves its slot and moves to slot
    // 3, beyond that pass's count, so it waits for the next pass.
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    dirty = true;
  };
  remove(updaters_, c.update_slot_, updaters_dirty_);
  remove(late_updaters_, c.late_update_slot_, late_dirty_);
  remove(fixed_updaters_, c.fixed_update_slot_, fixed_dirty_);
}

void World::activation_changed(GameObject& object) {
  if (!object.in_scene_ || object.destroyed_) return;
  ++structure_version_;
  const bool above = !object.parent_ || object.parent_->active_in_hierarchy_;
  const size_t first = scratch_.size();
  collect_subtree(object, scratch_);
  const size_t last = scratch_.size();
  // Only this object's own flag has changed, so the subtree moves one way: parts of it go inactive
  // or parts become active, never both. That is why one of the two branches below is enough.
  bool any_deactivated = false;
  for (size_t i = first; i < last; ++i) {
    GameObject* o = scratch_[i];
    const bool parent_active = o == &object ? above : o->parent_->active_in_hierarchy_;
    const bool now = parent_active && o->active_self_;
    if (o->active_in_hierarchy_ && !now) {
      any_deactivated = true;
      // Its sequences end for good: the object stopped being active.
      for (auto& c : o->components_) ++c->sequence_epoch_;
    }
    o->active_in_hierarchy_ = now;
  }
  if (any_deactivated) {
    for (size_t i = first; i < last; ++i)
      for (size_t k = 0; k < scratch_[i]->components_.size(); ++k) refresh_live(*scratch_[i]->components_[k]);
  } else {
    wake_and_enable(first, last);
  }
  scratch_.resize(first);
}

GameObject& World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  // The pose is set before the copy is placed: its wakes see where it is.
  GameObject& copy = copy_tree(original, parent);
  copy.set_position(position);
  copy.set_rotation(rotation);
  // Under a parent outside the scene, such as a prototype, the copy stays unplaced and its
  // components do not wake.
  if (!parent || parent->in_scene_) place_in_scene({&copy});
  return copy;
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
  GameObject& copy = copy_tree(original, parent);
  if (!parent || parent->in_scene_) place_in_scene({&copy});
  return copy;
}

namespace {
struct TreeCopy final : CopyContext {
  std::unordered_map<Object*, Object*> map;  // original -> copy
  Object* remap(Object* original) override {
    auto it = map.find(original);
    // References to objects outside the copied tree, and null ones, are returned unchanged, so the
    // copy shares those targets with the original.
    return it == map.end() ? original : it->second;
  }
};
}  // namespace

GameObject& World::copy_tree(const GameObject& original, GameObject* parent) {
  // Structure first (objects, components), then fields, so references inside
  // the tree can be remapped to copies that already exist.
  TreeCopy ctx;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  std::vector<std::pair<const GameObject*, GameObject*>> todo{{&original, nullptr}};
  GameObject* root = nullptr;
  while (!todo.empty()) {
    auto [from, to_parent] = todo.back();
    todo.pop_back();
    GameObject& to = make_object(from->name_, to_parent, false);
    if (!root) root = &to;
    to.tag_ = from->tag_;
    to.active_self_ = from->active_self_;
    to.local_position_ = from->local_position_;
    to.local_rotation_ = from->local_rotation_;
    to.local_scale_ = from->local_scale_;
    ctx.map.emplace(const_cast<GameObject*>(from), &to);
    for (const auto& c : from->components_) {
      if (!c->type_->create) continue;
      Component& made = to.attach(c->type_->create());
      // Type and hooks must be set by hand: the field copy reads the type and add_to_lists reads
      // the hooks. Woken and started states are not carried over, so the copy goes through its own
      // wake and start.
      made.type_ = c->type_;
      made.hooks_ = c->type_->hooks;
      made.enabled_ = c->enabled_;
      ctx.map.emplace(c.get(), &made);
    }
    pairs.emplace_back(from, &to);
    // Pushed in reverse because the stack pops from the back: for children A and B, A is taken
    // first, so the copies are attached in the original order.
    for (auto it = from->children_.rbegin(); it != from->children_.rend(); ++it) todo.emplace_back(*it, &to);
  }
  for (const auto& [from, to] : pairs) {
    for (size_t k = 0; k < from->components_.size() && k < to->components_.size(); ++k) {
      Component* src = from->components_[k].get();
      Component* dst = to->components_[k].get();
      for (const FieldInfo& f : src->type_->fields) f.copy(f.access(dst), f.access(src), ctx);
    }
  }
  // Under a parent the copy keeps the original's local pose; at the root, its world pose.
  if (parent) {
    // Attached only after the walk. If the parent lies inside the original tree, attaching earlier
    // would make the walk find the copy and copy it again.
    attach_child(*root, parent);
  } else {
    root->set_local_position(original.position());
    root->set_local_rotation(original.rotation());
  }
  return *root;
}

void World::destroy(GameObject& object) {
  if (object.destroyed_ || !object.alive()) return;
  destroy_tree(object, false);
}

void World::destroy_tree(GameObject& root, bool free_now) {
  ++structure_version_;
  std::vector<GameObject*> tree;
  collect_subtree(root, tree);
  for (GameObject* o : tree) {
    // The whole tree is marked before any hook runs, so a hook that calls destroy on one of its
    // objects returns at once.
    o->destroyed_ = true;
    for (auto& c : o->components_) ++c->sequence_epoch_;
  }
  // All disables, then all destroys; handles die after the hooks ran.
  for (GameObject* o : tree) {
    o->active_in_hierarchy_ = false;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      c.destroyed_ = true;
      refresh_live(c);
    }
  }
  for (GameObject* o : tree)
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      // A component that never woke gets no on_destroy, so the hook can rely on on_wake having
      // been called.
      if (c.woken_) guarded(c, "on_destroy", [&c] { c.on_destroy(); });
    }
  detach(root);
  for (GameObject* o : tree) {
    for (auto& c : o->components_) c->release_handle();
    o->release_handle();
    // Swap-remove from storage; the object may itself be the last one.
    const size_t index = o->storage_index_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // The last object fills the gap and takes over its index: removing A from [A, B, C] gives [C,
    // B], and C's storage_index_ becomes 0.
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->storage_index_ = index;
    }
    objects_.pop_back();
    if (!free_now) graveyard_.push_back(std::move(owned));
  }
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  ++structure_version_;
  component.destroyed_ = true;
  ++component.sequence_epoch_;
  refresh_live(component);
  if (component.woken_) guarded(component, "on_destroy", [&component] { component.on_destroy(); });
  component.release_handle();
  auto& list = component.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      // Moved to the graveyard rather than freed, because this call may come from one of the
      // component's own hooks.
      component_graveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Finds

GameObject* World::find_with_tag(std::string_view tag) const {
  return walk([tag](GameObject& o) { return o.active_in_hierarchy_ && o.tag_ == tag; });
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for_each_object([&](GameObject& o) {
    if (o.active_in_hierarchy_ && o.tag_ == tag) found.push_back(&o);
  });
  return found;
}

namespace {
// The first active object at `path` below one of `candidates`, in hierarchy
// order: an inactive namesake does not hide an active one after it.
GameObject* find_active_path(const std::vector<GameObject*>& candidates, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* o : candidates) {
    if (!o->active_in_hierarchy() || o->name() != head) continue;
    if (slash == std::string_view::npos) return o;
    // A branch without the rest of the path does not end the search: for "House/Door", if the
    // first active House has no active Door, the next House is tried.
    if (GameObject* deeper = find_active_path(o->children(), path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view name_or_path) const {
  // A path must begin at a scene root, while a plain name can match at any depth.
  if (name_or_path.find('/') != std::string_view::npos) return find_active_path(roots_, name_or_path);
  return walk([name_or_path](GameObject& o) { return o.active_in_hierarchy_ && o.name_ == name_or_path; });
}

// ---------------------------------------------------------------------------
// Scenes

void World::load_scene(int index) { pending_scene_ = index; }

// Only records the request: the load happens in end_frame, and the last valid request of a frame
// wins. An unknown name leaves an earlier request in place.
void World::load_scene(std::string_view name) {
  const int index = scene_source_ ? scene_source_->index_of(name) : -1;
  if (index < 0) {
    log_.error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list");
    return;
  }
  pending_scene_ = index;
}

GameObject* World::load_resource(std::string_view name) {
  GameObject* found = scene_source_ ? scene_source_->load_resource(name) : nullptr;
  if (!found) log_.error("Resource '" + std::string(name) + "' not found");
  return found;
}

bool World::load_scene_now(int index) {
  if (!scene_source_ || index < 0 || index >= scene_source_->scene_count()) {
    log_.error("Scene " + std::to_string(index) + " couldn't be loaded: it is not in the scene list");
    return false;
  }
  // A load replaces everything but the objects kept across loads.
  std::vector<GameObject*> doomed;
  // Collected first, because destroy_tree removes each root from roots_ and would disturb this
  // loop. The alive check below covers a root that an earlier root's hooks have already destroyed.
  for (GameObject* root : roots_)
    if (!root->keep_) doomed.push_back(root);
  for (GameObject* root : doomed)
    if (root->alive()) destroy_tree(*root, false);
  graveyard_.clear();
  component_graveyard_.clear();
  // Set before load_into, so that code run during the load already sees the new scene's index and
  // name.
  scene_index_ = index;
  scene_name_ = scene_source_->name_of(index);
  return scene_source_->load_into(*this, index);
}

}  // namespace engine
