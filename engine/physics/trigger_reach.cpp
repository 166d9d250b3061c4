/*
 * Compares world boxes to report triggers buried in static solid boxes. A first pass gathers the
 * solids, so the order of the components doesn't matter, and a second tests each static trigger
 * against them.
 */
#include "engine/physics/trigger_reach.h"

#include "engine/physics/collider.h"

namespace engine {

namespace {

struct Bounds {
  Vec3 lo{0.f}, hi{0.f};
};

// The bottom is deliberately not compared, so a trigger far below the solid counts as covered.
// With a solid top at 0, a trigger top at 0.0005 is covered and one at 0.01 is not.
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
    Bounds bounds;
    collider_world_bounds(*box, bounds.lo, bounds.hi);
    solids.emplace_back(box, bounds);
  }
  for (const Component* c : components) {
    const auto* trigger = dynamic_cast<const Collider*>(c);
    Bounds volume;
    // The bounds call comes last and also fills volume; shapes it can't measure, such as meshes,
    // are skipped.
    if (!trigger || !trigger->is_trigger || !trigger->enabled() || trigger->attached_body() ||
        !collider_world_bounds(*trigger, volume.lo, volume.hi))
      continue;
    for (const auto& [solid, bounds] : solids) {
      if (&solid->game_object() == &trigger->game_object() || !covers(bounds, volume)) continue;
      problems.emplace_back(trigger, "trigger volume lies wholly inside or under the solid box of '" +
                                         solid->game_object().path() + "': no body can reach it");
      // One covering solid is enough, so a trigger is reported at most once.
      break;
    }
  }
}

}  // namespace engine
