#pragma once
// A test world with a navigation system and helpers to put boxes in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/register_types.h"
#include "tests/support/test_world.h"

namespace rh_test {

// A box's footprint on the ground, for "did it go through" checks.
struct Footprint {
  engine::Vec2 min, max;  // x, z
  bool contains(const engine::Vec3& p, float margin = 0.f) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.z > min.y - margin && p.z < max.y + margin;
  }
};

// True when the segment a-b (in x, z) passes through the footprint's inside.
inline bool crosses(const Footprint& f, const engine::Vec3& a, const engine::Vec3& b) {
  // Clip the segment against the rectangle (Liang-Barsky).
  float t0 = 0.f, t1 = 1.f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float o[2] = {a.x, a.z};
  const float lo[2] = {f.min.x, f.min.y}, hi[2] = {f.max.x, f.max.y};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.f) {
      if (o[k] <= lo[k] || o[k] >= hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

inline float path_length(const std::vector<engine::Vec3>& corners) {
  float total = 0.f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
  return total;
}

class NavFixture : public ::testing::Test {
 public:
  NavFixture() {
    engine::register_engine_types();
    w.world.add_system(&nav);
  }
  ~NavFixture() override { w.world.remove_system(&nav); }

  // An upright box standing on the ground at (x, z), `size` metres.
  engine::BoxCollider& box(const std::string& name, float x, float z, const engine::Vec3& size,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject& o = w.world.create_object(name, parent);
    o.set_position({x, size.y / 2.f, z});
    auto& collider = o.add_component<engine::BoxCollider>();
    collider.size = size;
    return collider;
  }

  // The standard obstacle: a wall 10 m long (x), 3 m high, 0.5 m thick, across the origin.
  engine::BoxCollider& wall() { return box("Wall", 0.f, 0.f, {10.f, 3.f, 0.5f}); }
  inline static const Footprint kWall{{-5.f, -0.25f}, {5.f, 0.25f}};

  TestWorld w;
  engine::NavigationSystem nav;
};

}  // namespace rh_test
