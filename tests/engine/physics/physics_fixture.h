#pragma once
// A world with the engine's systems attached (Bullet behind the physics),
// stepped one physics step per frame, and a probe component that writes
// every contact hook it receives into a shared log.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/register_types.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace engine::physics_test {

using Entries = std::vector<std::string>;

// Writes "<own object>:<hook> <other collider's object>" for each contact hook.
class ContactProbe : public Component {
 public:
  Entries* log = nullptr;
  // Runs after the entry is written, e.g. to destroy something mid-contact.
  std::function<void(ContactProbe&, Collider&)> on_enter;

  void on_trigger_enter(Collider& other) override {
    write("enter", other);
    if (on_enter) on_enter(*this, other);
  }
  void on_trigger_stay(Collider& other) override { write("stay", other); }
  void on_trigger_exit(Collider& other) override { write("exit", other); }
  void on_collision_enter(Collider& other) override {
    write("collide", other);
    if (on_enter) on_enter(*this, other);
  }

 private:
  void write(const char* hook, Collider& other) {
    if (log) log->push_back(game_object().name() + ":" + hook + " " + other.game_object().name());
  }
};

class PhysicsFixture : public testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one frame = one physics step

  PhysicsFixture() {
    register_engine_types();
    systems.attach(world);
  }
  ~PhysicsFixture() override { systems.detach(world); }

  void steps(int count) {
    for (int i = 0; i < count; ++i) world.step_frame(kStep);
  }
  // Steps until `done` holds or `limit` steps have passed; the steps taken.
  int steps_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      world.step_frame(kStep);
    }
    return limit;
  }
  // Log entries since the last take, cleared.
  Entries take() {
    Entries out;
    out.swap(log);
    return out;
  }

  GameObject& make_box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                       GameObject* parent = nullptr) {
    GameObject& o = world.create_object(name, parent);
    o.set_position(position);
    auto& box = o.add_component<BoxCollider>();
    box.size = size;
    box.is_trigger = trigger;
    return o;
  }
  Rigidbody& add_body(GameObject& o, bool kinematic, float mass = 1.f) {
    auto& body = o.add_component<Rigidbody>();
    body.is_kinematic = kinematic;
    body.mass = mass;
    return body;
  }
  ContactProbe& probe(GameObject& o) {
    auto& p = o.add_component<ContactProbe>();
    p.log = &log;
    return p;
  }
  // A wide static floor whose top is at y = 0.
  GameObject& make_floor(float half_width = 50.f) {
    return make_box("Floor", Vec3(0.f, -0.5f, 0.f), Vec3(2.f * half_width, 1.f, 2.f * half_width));
  }

  World world;
  EngineSystems systems;
  Entries log;
};

}  // namespace engine::physics_test
