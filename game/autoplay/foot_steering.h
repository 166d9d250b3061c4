#pragma once
// Walks the hero along the navigation path to a goal with the stick the
// CharacterController reads (relative to its orbit camera's heading), and
// stops on the goal.
#include "engine/core/math.h"
#include "game/autoplay/path_follower.h"
#include "game/autoplay/stuck_watch.h"

namespace engine {
class CharacterController;
}

namespace game {

// The stick that moves along `direction` (world, horizontal) for a stick
// read relative to `heading_deg` (0 along +z, 90 along +x).
engine::Vec2 stick_toward(const engine::Vec3& direction, float heading_deg);

class FootSteering {
 public:
  static constexpr float kStopM = 0.25f;   // this close to the goal the hero stands still
  static constexpr float kSlowM = 1.5f;    // the stick eases off inside this distance
  static constexpr float kCornerM = 0.6f;  // a path corner this close counts as reached

  void steer(engine::CharacterController& hero, engine::NavigationSystem* nav, const engine::Vec3& goal, double now);
  void start_over(double now) {
    path_.reset();
    watch_.reset(now);
    sidestep_until_ = 0.0;
  }

 private:
  PathFollower path_;
  StuckWatch watch_;
  double sidestep_until_ = 0.0;
  float sidestep_sign_ = 1.f;
};

}  // namespace game
