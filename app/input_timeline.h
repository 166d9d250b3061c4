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
//
// Reading (input_timeline_file.cpp) needs only yaml-cpp, so the parser can be
// fuzzed on its own (tests/fuzz). Times are finite seconds >= 0; a file
// nested deeper than kMaxNesting is refused before the YAML reader sees it.
// Playing is linear in the events: they are sorted once by time and played
// from a cursor; held keys and joysticks wait in a heap by their end time.
#include <cstddef>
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
  // Levels of nesting a file may have; a timeline needs three (the list, an
  // event, a joystick's pair).
  static constexpr int kMaxNesting = 32;

  // Reads a timeline file; false with a one-line `error` (naming the file,
  // and the line when there is one) when it can't.
  bool load(const std::string& file, std::string& error);
  bool parse(const std::string& yaml, const std::string& label, std::string& error);
  // Plays every event due by `real_time` (and ends holds that ran out).
  void play_due(engine::World& world, double real_time);
  bool finished() const { return next_ >= events_.size() && holds_.empty(); }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  // A joystick or key held until `until` (seconds of simulated real time).
  struct Hold {
    double until;
    size_t event;  // index into events_; also orders holds that end together
  };
  // Orders the heap of holds by end time, the earliest on top.
  static bool ends_later(const Hold& a, const Hold& b) {
    return a.until != b.until ? a.until > b.until : a.event > b.event;
  }
  void start(engine::World& world, size_t event);
  void end(engine::World& world, const InputEvent& event);

  std::vector<InputEvent> events_;  // sorted by time, file order among equal times
  size_t next_ = 0;                 // the first event not played yet
  std::vector<Hold> holds_;         // a heap (ends_later)
};

}  // namespace app
