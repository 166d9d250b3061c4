#pragma once
// Drives the ground ambulance along the navigation path to a goal with the
// CarController's code input: pure-pursuit steering toward a point ahead on
// the path, a speed that slows for sharp corners and near the goal, and
// backing out when it is stuck against something.
#include "engine/core/math.h"
#include "game/autoplay/path_follower.h"
#include "game/autoplay/stuck_watch.h"

namespace engine {
class CarController;
}

namespace game {

class CarSteering {
 public:
  static constexpr float kCruiseMps = 18.f;       // on a straight road
  static constexpr float kSharpTurnMps = 5.f;     // at a corner of 90 degrees or more
  static constexpr float kArriveMps = 4.f;        // entering the goal
  static constexpr float kBrakingMps2 = 4.f;      // the deceleration planned for
  static constexpr float kCornerMarginM = 2.f;    // the car is wider than the mesh's agent
  static constexpr float kCornerReachM = 4.f;
  static constexpr double kBackOutS = 1.5;        // game seconds reversing when stuck

  void steer(engine::CarController& car, engine::NavigationSystem* nav, const engine::Vec3& goal, double now);
  void start_over(double now) {
    path_.reset();
    watch_.reset(now);
    back_out_until_ = 0.0;
  }

 private:
  // The speed allowed now, m/s, to meet the next corner and the goal slowly enough.
  float wanted_speed(const engine::Vec3& at) const;

  PathFollower path_;
  StuckWatch watch_;
  double back_out_until_ = 0.0;
  float last_steer_ = 0.f;
};

}  // namespace game
