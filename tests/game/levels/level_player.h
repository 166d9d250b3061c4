#pragma once
// Plays a rescue level of the shipped gameplay scene to its end the way a
// player does, with no knowledge of the level's steps: what to press and
// where to go come from game/autoplay/next_move.h, as for the autoplay bot
// (skip the cut scene, confirm the briefing, tap every shown action button,
// holding the hold buttons until the game takes them away, wait out the
// working panel, reach whatever the active guide arrow points at). Reaching is a
// trigger contact made by hand through the physics' contact dispatch, as the
// simulation would make it when the hero or the vehicle got there: the hero
// on foot, the ground ambulance, or the flying ambulance once flying.
//
//   HudWorld w(false);             // no rigid-body simulation
//   w.choose(1, 2);
//   w.start();
//   LevelPlayer player(w);
//   player.play(600.0);
//   player.steps();                // every step counter value seen, in order
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "tests/game/hud/hud_world.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace rh_test {

class LevelPlayer {
 public:
  explicit LevelPlayer(HudWorld& w) : w_(w) {}

  // Switches to flying as soon as the fly button shows, and flies to the pick-up zone.
  void fly_to_pick_up() { fly_ = true; }

  // Plays frame by frame until an outcome panel shows or `limit_s` game
  // seconds have passed; true when the complete panel shows.
  bool play(double limit_s);

  const std::vector<int>& steps() const { return steps_; }
  // What the player did, one line per action ("tap StandUpButton", "reach WorkingCollider", ...).
  const std::vector<std::string>& actions() const { return actions_; }

 private:
  void tap_shown_interface();
  void reach_guide_target();
  void note_step();

  HudWorld& w_;
  bool fly_ = false;
  std::vector<int> steps_;
  std::vector<std::string> actions_;
  // The contact made last: who touched what, and where the target stood then.
  engine::Ref<engine::GameObject> touched_;
  engine::Ref<engine::GameObject> toucher_;
  engine::Vec3 touched_at_{0.f};
  bool in_contact_ = false;
};

}  // namespace rh_test
