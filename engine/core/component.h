#pragma once
// Component: the unit of game behaviour. The World calls its hooks at the
// moments of the lifecycle contract and only then; see world.h for the frame.
#include <coroutine>
#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace engine {

class Collider;
class Animator;
class Log;
struct TypeInfo;

// Which hooks a component type overrides, so the World walks only those.
enum HookMask : uint8_t {
  kHookUpdate = 1 << 0,
  kHookLateUpdate = 1 << 1,
  kHookFixedUpdate = 1 << 2,
};

class Component : public Object {
 public:
  using Method = void (Component::*)();

  ~Component() override = default;

  GameObject& game_object() const { return *object_; }
  World& world() const { return object_->world(); }
  const TypeInfo& type() const { return *type_; }
  Log& log() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and its object active in the scene.
  bool is_live() const { return live_; }

  // --- lifecycle hooks ---------------------------------------------------
  virtual void on_wake() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_disable() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void fixed_update() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_collision_enter(Collider&) {}
  virtual void on_animator_ik(Animator&, int /*layer*/) {}
  virtual void on_destroy() {}

  // --- delayed calls (game seconds; survive deactivation, die with us) ----
  template <class T>
  void call_later(void (T::*method)(), float seconds) {
    schedule(static_cast<Method>(method), -1, seconds, 0.f);
  }
  template <class T>
  void call_repeating(void (T::*method)(), float first_seconds, float interval_seconds) {
    schedule(static_cast<Method>(method), -1, first_seconds, interval_seconds);
  }
  // By the operation's registered name; an unknown name logs an error.
  void call_later(std::string_view operation, float seconds);
  void cancel_delayed_calls() { ++call_epoch_; }

  // --- timed sequences (end when the object stops being active) ----------
  void start_sequence(Sequence sequence);
  void stop_sequences();

 protected:
  Component() = default;

 private:
  friend class World;
  friend class GameObject;
  void schedule(Method method, int operation, float seconds, float interval);

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool woken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool queued_for_start_ = false;
  bool destroyed_ = false;
  uint32_t call_epoch_ = 0;
  uint32_t sequence_epoch_ = 0;
  int32_t update_slot_ = -1;
  int32_t late_update_slot_ = -1;
  int32_t fixed_update_slot_ = -1;
};

}  // namespace engine

#include "engine/core/game_object.inl"
