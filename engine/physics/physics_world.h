#pragma once
// The physics system of a World. After each fixed step it works out which
// collider pairs touch and hands the changes to components, never from
// inside the simulation: per pair, trigger enter on the first step it
// touches, trigger stay on every step it still does, trigger exit on the
// first step it no longer does; collision enter when two solid colliders
// meet. Each side's callbacks go to the live components of the collider's
// object and, when that differs, of the object that carries its body.
// A collider that is disabled, hidden or destroyed mid-contact leaves its
// pairs silently: nothing is sent to it or about it afterwards.
//
// Touching pairs come from the simulation backend and from contacts made by
// hand (tools, tests), which behave exactly alike.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Collider;

// What finds touching pairs: the rigid-body simulation.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  // Advances the simulation by dt game seconds.
  virtual void step(World& world, float dt) = 0;
  // Appends every touching pair found by the last step.
  virtual void touching_pairs(std::vector<std::pair<Collider*, Collider*>>& out) = 0;
};

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld() = default;
  void set_backend(PhysicsBackend* backend) { backend_ = backend; }
  PhysicsBackend* backend() const { return backend_; }

  void fixed_step(World& world, float dt) override;

  // A contact made by hand: the pair touches from the next physics step on
  // (from the first one where both colliders are live) until end_contact, or
  // until either collider is no longer live; it does not come back by itself.
  void begin_contact(Collider& a, Collider& b);
  void end_contact(Collider& a, Collider& b);
  bool touching(const Collider& a, const Collider& b) const;

 private:
  struct Pair {
    Handle a, b;
    bool trigger;
    bool began = false;  // made by hand: has touched with both sides live
    friend bool operator==(const Pair& x, const Pair& y) {
      return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
    }
  };
  void deliver(World& world, Collider& self, Collider& other, int event);

  PhysicsBackend* backend_ = nullptr;
  std::vector<Pair> manual_;    // contacts made by hand
  std::vector<Pair> previous_;  // pairs touching after the last step, in the order they began
  std::vector<Pair> current_;
  std::vector<Pair> before_;      // previous_ while this step's callbacks run
  std::vector<Handle> snapshot_;  // components of the objects being called
  std::vector<std::pair<Collider*, Collider*>> found_;
};

}  // namespace engine
