/*
 * Walks the hero to a goal by turning the way to the path's next corner into stick input. When the
 * watch reports it stuck, it asks for a new path and sidesteps for a while, to the other side each
 * time.
 */
#include "game/autoplay/foot_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/control/character_controller.h"
#include "engine/core/game_object.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr double kSidestepS = 0.8;  // game seconds walking sideways to get free
}

Vec2 stick_toward(const Vec3& direction, float heading_deg) {
  const float h = glm::radians(heading_deg);
  const Vec3 forward{std::sin(h), 0.f, std::cos(h)};
  const Vec3 right{std::cos(h), 0.f, -std::sin(h)};
  const Vec3 d = flat(direction);
  const float length = glm::length(d);
  if (length < 1e-5f) return Vec2(0.f);
  // At heading 0 forward is +z, so a direction of (0, 0, 5) gives (0, 1); at heading 90 it gives
  // (-1, 0), full left.
  return Vec2(glm::dot(d, right), glm::dot(d, forward)) / length;
}

void FootSteering::steer(engine::CharacterController& hero, engine::NavigationSystem* nav, const Vec3& goal,
                         double now) {
  const Vec3 at = hero.game_object().position();
  const float distance = flat_distance(at, goal);
  if (distance < kStopM) {
    hero.set_move_input(Vec2(0.f));
    // Standing at the goal makes no progress, which must not count as being stuck.
    watch_.reset(now);
    return;
  }
  const bool stuck = watch_.stuck(distance, now);
  if (stuck) {
    // Blocked (a prop the mesh does not know): a few steps sideways, then a new plan.
    sidestep_until_ = now + kSidestepS;
    sidestep_sign_ = -sidestep_sign_;
  }
  path_.update(nav, at, goal, stuck);
  path_.advance(at, kCornerM);
  Vec3 direction = path_.next_corner() - at;
  if (now < sidestep_until_) direction = glm::cross(flat(direction), engine::kUp) * sidestep_sign_;
  // Slows near the goal only, not at corners between; the floor of 0.3 keeps the hero moving until
  // kStopM.
  const float ease = path_.at_last_corner() ? std::clamp(distance / kSlowM, 0.3f, 1.f) : 1.f;
  hero.set_move_input(stick_toward(direction, hero.stick_heading_deg()) * ease);
}

}  // namespace game
