#pragma once
// Drives a stunt car along its course's line with the CarController's code
// input, like a player at the wheel: pure-pursuit steering toward a point
// ahead on the line, taken in the car's own frame so it holds through
// loops and banks; full speed but for the turns ahead; and it tells when
// the car needs the respawn button: fallen off the course, stuck, or on
// its back.
#include "engine/core/math.h"
#include "game/autoplay/stunt_line.h"

namespace engine {
class CarController;
}

namespace game {

class StuntDriver {
 public:
  static constexpr float kBrakingMps2 = 6.f;     // the slowing planned for before a turn
  static constexpr float kHorizonM = 120.f;      // how far ahead the turns are looked for
  static constexpr float kFallenM = 7.f;         // this far below the line the car has fallen off
  static constexpr float kLostM = 25.f;          // this far from the line, at any height, it is lost
  static constexpr double kStuckS = 4.0;         // game seconds without kProgressM of progress
  static constexpr float kProgressM = 3.f;
  static constexpr double kUpsideDownS = 1.5;    // game seconds on its back or side
  static constexpr double kSettleS = 1.5;        // after a respawn, before the next is wanted

  enum class Trouble { None, Fallen, Stuck, UpsideDown };

  // Starts on a new line (a new course) or again after a respawn: the car
  // is found on the line wherever it is.
  void start(const StuntLine* line, double now);
  void steer(engine::CarController& car, double now);
  // Why the car should be respawned now, if it should.
  Trouble trouble() const { return trouble_; }
  const LinePlace& place() const { return place_; }

 private:
  float wanted_speed(const engine::CarController& car) const;
  void watch(const engine::CarController& car, double now);

  const StuntLine* line_ = nullptr;
  LinePlace place_;
  bool placed_ = false;
  double started_at_ = 0.0;
  float best_progress_m_ = 0.f;
  double progress_at_ = 0.0;
  double upright_at_ = 0.0;
  Trouble trouble_ = Trouble::None;
};

const char* trouble_name(StuntDriver::Trouble trouble);

}  // namespace game
