#pragma once
// World: owns every object of the running game, with the handle table their
// handles come from (engine/core/handle.h), and runs the frame.
//
// One frame (step_frame), in this order:
//   1. start point: on_start of components that became live, in that order
//   2. physics: per fixed step of 0.02 game s: fixed_update, systems' step
//      (Bullet), then the contact callbacks
//   3. update
//   4. due delayed calls, in due-time order
//   5. due timed sequences resume
//   6. systems' animation pass (with IK), late_update
//   7. systems' render pass (windowed only)
//   8. end of frame: destroyed objects freed, a requested scene load
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/disk_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace engine {

struct Services;

struct Time {
  float delta = 0.f;           // game seconds of this frame (the fixed step inside fixed_update)
  float unscaled_delta = 0.f;  // real seconds of this frame
  double game_time = 0.0;      // game seconds since the world began
  double real_time = 0.0;      // real seconds since the world began
  float time_scale = 1.f;      // game seconds per real second, >= 0
  float fixed_delta = 0.02f;   // game seconds per physics step
  uint64_t frame = 0;
};

// An engine layer plugged into the frame (physics, animation, rendering...).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void fixed_step(World&, float /*dt*/) {}  // after fixed_update hooks
  virtual void animate(World&, float /*dt*/) {}     // before late_update
  virtual void render(World&) {}
  virtual void end_frame(World&) {}
};

// Where scenes come from; engine/scene provides the real one.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int scene_count() const = 0;
  virtual int index_of(std::string_view name) const = 0;  // -1 when unknown
  virtual std::string name_of(int index) const = 0;
  // Loads the scene's objects into the world; false (and logged) on failure.
  virtual bool load_into(World& world, int index) = 0;
  // A stored object from the named resources, loaded on first use (a template
  // outside the scene, to be instantiated); nullptr when there is none.
  virtual GameObject* load_resource(std::string_view name) = 0;
};

struct WorldSettings {
  uint64_t seed = 0;
  float fixed_delta = 0.02f;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- the frame ---------------------------------------------------------
  void step_frame(float real_seconds);
  // Steps whole frames of `frame_seconds` until `real_seconds` have passed.
  void run_for(float real_seconds, float frame_seconds = 1.f / 60.f);

  const Time& time() const { return time_; }
  float time_scale() const { return time_.time_scale; }
  void set_time_scale(float scale) { time_.time_scale = scale < 0.f ? 0.f : scale; }

  // --- objects -------------------------------------------------------------
  // A new active object in the scene (under `parent` when given).
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // A template outside the scene: never active, never found, copied by instantiate.
  GameObject& create_prototype(std::string name, GameObject* parent = nullptr);
  // Copies `original` and its children with every reflected field; references
  // into the copied tree go to the copies. Active copies are woken and enabled
  // before it returns.
  GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Takes the object and its children out of the world at once; memory is
  // freed at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);

  // --- finds: active objects only, hierarchy order, first match ----------
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  // By name, or by a path "Root/Child" from a scene root.
  GameObject* find(std::string_view name_or_path) const;
  template <class T>
  T* find_object_of_type() const;
  template <class T>
  std::vector<T*> find_objects_of_type() const;
  // Calls fn(object) for every object in the scene, active or not, in hierarchy order.
  template <class Fn>
  void for_each_object(Fn&& fn) const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // --- batches: objects created unplaced, then placed together ----------
  // Used by scene loading: every object of a file is created first, then all
  // wakes run in file order, then all enables.
  GameObject& create_unplaced(std::string name, GameObject* parent = nullptr);
  void place_in_scene(const std::vector<GameObject*>& roots);

  // --- scenes --------------------------------------------------------------
  void set_scene_source(SceneSource* source) { scene_source_ = source; }
  SceneSource* scene_source() const { return scene_source_; }
  // Requests a load at the end of the frame; the last request wins.
  void load_scene(int index);
  void load_scene(std::string_view name);
  // Loads at once (start-up and tests); returns false when it failed.
  bool load_scene_now(int index);
  // A named resource (see SceneSource::load_resource); logs when missing.
  GameObject* load_resource(std::string_view name);
  int scene_index() const { return scene_index_; }
  const std::string& scene_name() const { return scene_name_; }

  // --- services, systems, log, randomness ------------------------------
  Services& services() const;
  void set_services(Services* services) { services_ = services; }
  bool has_services() const { return services_ != nullptr; }
  void add_system(WorldSystem* system) { systems_.push_back(system); }
  // The plugged-in system of type T (physics, navigation...), or nullptr.
  template <class T>
  T* system() const {
    for (WorldSystem* s : systems_)
      if (auto* match = dynamic_cast<T*>(s)) return match;
    return nullptr;
  }
  void remove_system(WorldSystem* system);
  Log& log() { return log_; }
  // Where the engine keeps data it can make again (disk_cache.h); none by default.
  const DiskCache& disk_cache() const { return disk_cache_; }
  void set_disk_cache(DiskCache cache) { disk_cache_ = std::move(cache); }
  Random& random() { return random_; }
  Input& input() { return input_; }

  // --- for the engine layers -------------------------------------------
  // Calls fn inside the error guard: a missing reference or a short list is
  // logged as one line naming object, component, operation and field.
  template <class Fn>
  void guarded(Component& component, std::string_view operation, Fn&& fn);
  // Number of objects alive (scene, unplaced and prototypes).
  size_t object_count() const { return objects_.size(); }
  // Grows whenever the live scene may have changed shape: an object created,
  // destroyed, activated, deactivated or re-parented, a component added,
  // removed, enabled or disabled. Systems that walk the scene for its
  // components (physics, navigation, controllers looking for a joystick)
  // walk it again only when it differs. Transforms and fields do not count.
  uint64_t structure_version() const { return structure_version_; }

 private:
  friend class Component;
  friend class GameObject;
  friend struct WaitSeconds;

  struct DelayedCall {
    double due;
    uint64_t order;
    Handle target;
    uint32_t epoch;
    Component::Method method;
    int32_t operation;  // index into the target type's operations when method is null
    float interval;     // > 0: repeats
  };
  struct SequenceWait {
    double due;
    uint64_t order;
    Sequence::Handle coroutine;
    Handle owner;
    uint32_t epoch;
  };
  template <class T>
  struct Later {
    bool operator()(const T& a, const T& b) const { return a.due > b.due || (a.due == b.due && a.order > b.order); }
  };

  GameObject& make_object(std::string name, GameObject* parent, bool prototype);
  void attach_child(GameObject& child, GameObject* parent);
  void detach(GameObject& object);
  void activation_changed(GameObject& object);
  void collect_subtree(GameObject& root, std::vector<GameObject*>& out) const;
  void wake_and_enable(size_t first, size_t last);  // over scratch_[first, last)
  void wake(Component& c);
  void refresh_live(Component& c);
  void add_to_lists(Component& c);
  void remove_from_lists(Component& c);
  void run_start_point();
  void run_fixed_steps();
  void run_pass(std::vector<Component*>& list, void (Component::*hook)(), std::string_view name, int32_t Component::*slot);
  // Closes the holes left in a hook list by components that stopped being live.
  void compact(std::vector<Component*>& list, int32_t Component::*slot);
  void run_delayed_calls();
  void run_sequences();
  void end_frame();
  void schedule_call(Component& c, Component::Method method, int32_t operation, float seconds, float interval);
  void start_sequence(Component& c, Sequence sequence);
  void schedule_resume(Sequence::Handle coroutine, float seconds);
  void resume(Sequence::Handle coroutine);
  void report(Component& component, std::string_view operation, const std::exception& error) noexcept;
  void destroy_tree(GameObject& root, bool free_now);
  // Visits the scene in hierarchy order until `stop(object)` returns true;
  // returns that object, nullptr when none stopped it.
  template <class Stop>
  GameObject* walk(Stop&& stop) const;
  // The copy of `original` under `parent`, not yet placed in the scene.
  GameObject& copy_tree(const GameObject& original, GameObject* parent);

  HandleTable handles_;  // first in, last out: every object's handle comes from it
  Time time_;
  double fixed_accumulator_ = 0.0;
  Log log_;
  DiskCache disk_cache_;
  Random random_;
  Input input_;
  Services* services_ = nullptr;
  SceneSource* scene_source_ = nullptr;
  std::vector<WorldSystem*> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // every object; index in GameObject::storage_index_
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> component_graveyard_;
  std::vector<GameObject*> roots_;
  uint64_t structure_version_ = 0;
  std::vector<GameObject*> scratch_;  // subtrees being (de)activated; nested calls use ranges
  mutable std::vector<GameObject*> walk_stack_;  // see walk()

  std::vector<Handle> start_queue_;
  std::vector<Component*> updaters_, late_updaters_, fixed_updaters_;
  bool updaters_dirty_ = false, late_dirty_ = false, fixed_dirty_ = false;

  std::vector<DelayedCall> calls_;  // min-heap on (due, order)
  std::vector<DelayedCall> calls_deferred_;
  std::vector<SequenceWait> waits_;  // min-heap on (due, order)
  std::vector<SequenceWait> waits_deferred_;
  uint64_t next_order_ = 0;

  int pending_scene_ = -1;
  int scene_index_ = -1;
  std::string scene_name_;
};

// ---------------------------------------------------------------------------

template <class T>
T* World::find_object_of_type() const {
  T* found = nullptr;
  walk([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return false;
    for (const auto& c : o.components()) {
      if (auto* match = dynamic_cast<T*>(c.get())) {
        found = match;
        return true;
      }
    }
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> World::find_objects_of_type() const {
  std::vector<T*> found;
  for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components())
      if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
  });
  return found;
}

template <class Fn>
void World::for_each_object(Fn&& fn) const {
  walk([&fn](GameObject& o) {
    fn(o);
    return false;
  });
}

template <class Stop>
GameObject* World::walk(Stop&& stop) const {
  // An explicit stack, so deep hierarchies cannot overflow the call stack,
  // kept between walks so finds do not allocate. A walk started from inside
  // another (a find in a visitor) works above its caller's part of it.
  struct Restore {
    std::vector<GameObject*>& stack;
    size_t size;
    ~Restore() { stack.resize(size); }
  } restore{walk_stack_, walk_stack_.size()};
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) walk_stack_.push_back(*it);
  while (walk_stack_.size() > restore.size) {
    GameObject* o = walk_stack_.back();
    walk_stack_.pop_back();
    if (stop(*o)) return o;
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_stack_.push_back(*it);
  }
  return nullptr;
}

template <class Fn>
void World::guarded(Component& component, std::string_view operation, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    report(component, operation, error);
  }
}

}  // namespace engine
