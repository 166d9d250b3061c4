/*
 * Runs one Jungle level frame by frame through a HudWorld and finds its objects by paths below the
 * level's root.
 */
#include "tests/game/jungle_scenes/incident_world.h"

#include <cmath>

#include "game/rescue/kx_game_manager.h"

namespace rh_test {

// Level 2 gives the root "Levels/Level12".
Incident::Incident(int level, bool simulate) : w(simulate), root("Levels/Level1" + std::to_string(level)) {
  w.choose(2, level);
  w.load();
}

void Incident::real_seconds(double seconds) {
  // Rounds to whole frames: 2.0 s runs 120, under half a frame none.
  w.frames(static_cast<int>(std::lround(seconds / static_cast<double>(HudWorld::kFrame))));
}

bool Incident::run_until(const std::function<bool()>& reached, double limit_game_s) {
  const double until = game_time() + limit_game_s;
  while (!reached()) {
    // Tested after `reached`, so a condition met by the last frame still counts.
    if (game_time() > until) return false;
    w.frames(1);
  }
  return true;
}

engine::GameObject& Incident::scene(const std::string& path) {
  return w.object(root + "/CutScene" + (path.empty() ? "" : "/" + path));
}

engine::GameObject& Incident::level_object(const std::string& path) { return w.object(root + "/" + path); }

bool Incident::panel_shown() { return manager().InstructionPannel->active_in_hierarchy(); }

}  // namespace rh_test
