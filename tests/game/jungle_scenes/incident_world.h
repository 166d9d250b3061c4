#pragma once
// A Jungle level of the shipped gameplay scene, for the incident tests: the
// level's cut scene is reached by paths below Levels/Level1<n>/CutScene, and
// time goes by in frames of 1/60 real second.
//
//   Incident w(2);                         // Jungle 2
//   engine::Ref<engine::GameObject> dog = &w.scene("Dog");
//   w.start();                             // the level start: the incident begins
//   w.real_seconds(2.0);
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "tests/game/hud/hud_world.h"

namespace game {
class KX_GameManager;
}

namespace rh_test {

class Incident {
 public:
  // Loads the gameplay scene with Jungle `level` chosen; start() runs the level start.
  explicit Incident(int level, bool simulate = false);

  void start() { w.world.step_frame(HudWorld::kFrame); }
  void real_seconds(double seconds);
  void game_seconds(double seconds) { w.game_seconds(seconds); }
  // Frames until `reached` holds or `limit_game_s` game seconds pass; false on the time-out.
  bool run_until(const std::function<bool()>& reached, double limit_game_s);
  double game_time() const { return w.world.time().game_time; }

  // An object of the level's cut scene, by its path below CutScene ("" is the scene itself).
  engine::GameObject& scene(const std::string& path = "");
  engine::GameObject& level_object(const std::string& path);
  bool panel_shown();
  game::KX_GameManager& manager() { return w.manager(); }

  HudWorld w;
  const std::string root;  // "Levels/Level1<n>"
};

}  // namespace rh_test
