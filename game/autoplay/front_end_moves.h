#pragma once
// What a player does on the screens around the levels, read from what they
// show: the splash's continue, Play on the main menu, the mode and the
// level of the saved progress on the selection screen, the vehicle already
// chosen on the vehicle screen. One tap at a time, each a moment after the
// screen appeared and after the tap before, as a finger would.
#include <set>
#include <string>

namespace engine {
class World;
}

namespace game {

class FrontEndMoves {
 public:
  static constexpr double kSettleS = 0.6;   // real seconds a screen shows before the first tap
  static constexpr double kBetweenS = 0.4;  // real seconds between two taps on one screen

  // Taps the next button due, if any; returns what it tapped ("Play",
  // "mode 1", "level 4"...) or "" when nothing was due.
  std::string act(engine::World& world);

 private:
  int scene_ = -1;          // the scene the taps below were made in
  double scene_since_ = 0;  // real time it appeared
  double last_tap_ = -1e9;
  std::set<std::string> done_;  // what was tapped in this scene
};

}  // namespace game
