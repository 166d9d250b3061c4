#pragma once
// BulletBackend: the rigid-body simulation behind PhysicsWorld, on Bullet's
// discrete dynamics world. Bullet stays inside this file's implementation;
// nothing outside engine/physics sees its types.
//
// Each step it first brings the simulation in line with the World, reaching
// components only through their handles:
//   - a live Rigidbody is a Bullet body: dynamic (mass, gravity, per-step drag,
//     velocity and the forces added since the last step) or kinematic (placed
//     from its object every step; it pushes dynamic bodies and still meets
//     triggers);
//   - a live solid collider is a shape of the body that carries it (the
//     nearest live Rigidbody on its object or an ancestor), or a static shape
//     at its object's pose when there is none; box, sphere, capsule and
//     static triangle meshes, offset by `center` and scaled with the object;
//   - a live trigger collider is a shape without contact response at its
//     object's pose;
//   - whatever is no longer live, or was destroyed, leaves the simulation.
// The scene is walked again only when its structure changed
// (World::structure_version), and a collider with no body is looked at once
// per step: by the step's first query (see sync below), else by the step
// itself; what the game moves between that query and the step is seen at
// the next one. A static shape's bounds are updated only when it moves.
// Then it steps once by the fixed step, writes dynamic bodies' poses and
// velocities back to their objects and components, and gathers the touching
// pairs: trigger overlaps, and solid contacts that actually touch.
//
// Pairs come only where at least one side moves (carries a body): two static
// colliders never meet, nor do two colliders of the same body, nor a
// kinematic body's solid shapes and a static solid (neither moves the other). Bodies never
// sleep, so a trigger keeps meeting a body resting inside it.
//
// A kinematic body that jumps further than kTeleportDistance in one step is
// taken to be placed, not moved: it gets no speed from the jump and pushes
// nothing. A dynamic body whose object the game moves is placed there.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Rigidbody;

// The first solid surface a cast meets.
struct PhysicsHit {
  bool hit = false;
  float fraction = 1.f;  // 0..1 along the cast
  Vec3 point{0.f};       // world, metres
  Vec3 normal{0.f};      // world, unit, pointing away from the surface hit
  Collider* collider = nullptr;  // what was hit; valid until the next physics step
};

// An upright capsule for the queries: `center` in world metres, `radius` > 0,
// `height` end to end (>= 2 * radius).
struct CapsuleQuery {
  Vec3 center{0.f};
  float radius = 0.5f;
  float height = 2.f;
};

class BulletBackend final : public PhysicsBackend {
 public:
  static constexpr float kGravity = -9.81f;          // m/s², along y
  static constexpr float kTeleportDistance = 2.f;    // metres per step, kinematic bodies

  BulletBackend();
  ~BulletBackend() override;
  BulletBackend(const BulletBackend&) = delete;
  BulletBackend& operator=(const BulletBackend&) = delete;

  void step(World& world, float dt) override;
  void touching_pairs(std::vector<std::pair<Collider*, Collider*>>& out) override;

  // Brings the simulation in line with the world without stepping it. The
  // queries below do this themselves once per step, so that what the game
  // created or moved since the last step is seen.
  void sync(World& world);

  // --- queries: solid colliders only, triggers are never hit; `ignore`'s own
  // shapes are skipped (a controller casting from inside its own body) ------
  PhysicsHit raycast(World& world, const Vec3& from, const Vec3& to, const Rigidbody* ignore = nullptr);
  PhysicsHit sweep_capsule(World& world, const CapsuleQuery& capsule, const Vec3& to_center,
                           const Rigidbody* ignore = nullptr);
  // The smallest move found that takes the capsule out of every solid it
  // overlaps (zero when it is free); a few passes of pushing out along the
  // deepest contact.
  Vec3 capsule_depenetration(World& world, const CapsuleQuery& capsule, const Rigidbody* ignore = nullptr);

  // --- for tests and the inspector ----------------------------------------
  size_t body_count() const;      // Rigidbodies in the simulation
  size_t collider_count() const;  // colliders in the simulation, solid and trigger
  bool simulates(const Collider& collider) const;
  bool simulates(const Rigidbody& body) const;
  size_t vehicle_count() const;   // cars whose wheels are in the simulation
  size_t resting_vehicle_count() const;  // of those, cars at rest: their wheels idle, asleep

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The Bullet backend plugged into the world's physics, or nullptr.
BulletBackend* bullet_backend(const World& world);

}  // namespace engine
