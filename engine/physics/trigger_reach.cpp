#include "engine/physics/trigger_reach.h"

#include <algorithm>
#include <array>

#include "engine/physics/collider.h"

namespace engine {

namespace {

struct Bounds {
  Vec3 lo{0.f}, hi{0.f};
};

// World bounds of a local box around `center` of half extents `half`.
Bounds world_box(const GameObject& object, const Vec3& center, const Vec3& half) {
  const glm::mat4 to_world = object.local_to_world();
  Bounds b{Vec3(1e30f), Vec3(-1e30f)};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 offset((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y, (corner & 4) ? half.z : -half.z);
    const Vec3 p(to_world * glm::vec4(center + offset, 1.f));
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

bool bounds_of(const Collider& c, Bounds& out) {
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    out = world_box(c.game_object(), c.center, glm::abs(box->size) * 0.5f);
    return true;
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    out = world_box(c.game_object(), c.center, Vec3(std::abs(sphere->radius)));
    return true;
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    Vec3 half(std::abs(capsule->radius));
    const int axis = std::clamp(capsule->direction, 0, 2);
    half[axis] = std::max(half[axis], std::abs(capsule->height) * 0.5f);
    out = world_box(c.game_object(), c.center, half);
    return true;
  }
  return false;
}

bool covers(const Bounds& solid, const Bounds& trigger) {
  constexpr float kSlack = 1e-3f;  // metres: a volume flush with the top is still under it
  return trigger.lo.x >= solid.lo.x - kSlack && trigger.hi.x <= solid.hi.x + kSlack &&
         trigger.lo.z >= solid.lo.z - kSlack && trigger.hi.z <= solid.hi.z + kSlack &&
         trigger.hi.y <= solid.hi.y + kSlack;
}

}  // namespace

void check_trigger_reach(const std::vector<Component*>& components, ComponentProblems& problems) {
  std::vector<std::pair<const BoxCollider*, Bounds>> solids;
  for (const Component* c : components) {
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    if (!box || box->is_trigger || !box->enabled() || box->attached_body()) continue;
    solids.emplace_back(box, world_box(box->game_object(), box->center, glm::abs(box->size) * 0.5f));
  }
  for (const Component* c : components) {
    const auto* trigger = dynamic_cast<const Collider*>(c);
    Bounds volume;
    if (!trigger || !trigger->is_trigger || !trigger->enabled() || trigger->attached_body() || !bounds_of(*trigger, volume))
      continue;
    for (const auto& [solid, bounds] : solids) {
      if (&solid->game_object() == &trigger->game_object() || !covers(bounds, volume)) continue;
      problems.emplace_back(trigger, "trigger volume lies wholly inside or under the solid box of '" +
                                         solid->game_object().path() + "': no body can reach it");
      break;
    }
  }
}

}  // namespace engine
