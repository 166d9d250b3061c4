#pragma once
// A scripted timeline of player inputs (YAML list), played through the same
// bindings a finger uses:
//   - {at: 0.5, tap: KX_GameManager.skip}       press and release at once
//   - {at: 2.0, press: PumpHeartButton}         press and keep holding
//   - {at: 12.5, release: PumpHeartButton}
//   - {at: 3.0, joystick: [0.0, 1.0], for: 2.0} on-screen joystick x, y
//   - {at: 4.0, key: space, for: 0.1}           a keyboard key by its SDL name
// A target is an object name or path, or `Component.operation`: the shown
// button whose binding calls that operation.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app {

struct InputEvent {
  enum class Kind { Tap, Press, Release, Joystick, Key };
  Kind kind = Kind::Tap;
  double at = 0.0;        // seconds of simulated real time
  double duration = 0.0;  // joystick and key: how long they are held
  std::string target;     // tap, press, release: the object; key: its name
  engine::Vec2 stick{0.f};
  int line = 0;
};

class InputTimeline {
 public:
  // Reads a timeline file; false with a one-line `error` when it can't.
  bool load(const std::string& file, std::string& error);
  bool parse(const std::string& yaml, const std::string& label, std::string& error);
  // Plays every event due by `real_time` (and ends holds that ran out).
  void play_due(engine::World& world, double real_time);
  bool finished() const { return next_ >= events_.size() && holds_.empty(); }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  struct Hold {
    InputEvent event;
    double until;
  };
  void start(engine::World& world, const InputEvent& event);
  void end(engine::World& world, const InputEvent& event);

  std::vector<InputEvent> events_;
  size_t next_ = 0;
  std::vector<Hold> holds_;
};

}  // namespace app
