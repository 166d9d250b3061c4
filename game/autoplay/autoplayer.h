#pragma once
// The autoplay bot: plays the game through a player's inputs only. On the
// screens around the levels it taps its way to the saved mode and level
// (front_end_moves.h); in a rescue level, before every frame, it reads what
// the level shows and where the guide arrow points (next_move.h), presses at
// most one button, and steers the body that has to move: the hero on foot,
// the ground ambulance or the flying ambulance. The physics makes every
// contact. A Stunt mode level it plays with a StuntPlayer (stunt_player.h).
// With more than one level to play it presses Next on each complete panel
// and goes on.
//
//   game::Autoplayer bot(world, [](const std::string& line) { std::puts(line.c_str()); });
//   while (!bot.finished()) { bot.act(); world.step_frame(1.f / 60.f); }
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/autoplay/car_steering.h"
#include "game/autoplay/flight_steering.h"
#include "game/autoplay/foot_steering.h"
#include "game/autoplay/front_end_moves.h"
#include "game/autoplay/next_move.h"
#include "game/autoplay/stunt_player.h"

namespace engine {
class Button;
class CarController;
class CharacterController;
class FlightSystem;
class GameObject;
class NavigationSystem;
class World;
}  // namespace engine

namespace game {

class KX_GameManager;

class Autoplayer {
 public:
  // Gets one line per phase and step ("autoplay: t=12.3 step 2: tap StandUpButton").
  using Print = std::function<void(const std::string&)>;

  Autoplayer(engine::World& world, Print print);

  // Flies to the pick-up zone whenever the fly button shows, not only when
  // the road is missing or far longer than the straight line.
  void fly_to_pick_up() { always_fly_ = true; }

  // Watches each level's cut scene to its end instead of skipping it, and
  // answers the call when its button shows.
  void watch_cut_scenes() { watch_ = true; }

  // Levels to play in a row (>= 1); Next is pressed on each complete panel,
  // the last one's too when more than one is asked for.
  void set_levels(int count) { levels_ = count < 1 ? 1 : count; }

  // Before a frame: one button at most, and the steering of the body that moves.
  void act();
  // The outcome panel of the level being played, if any.
  Outcome outcome() const { return shown_outcome(); }
  // The run is over: a level failed, or every level asked for is complete
  // (with more than one, once Next on the last has taken the game on).
  bool finished() const { return failed_ || (completed_ >= levels_ && (levels_ == 1 || left_last_level_)); }
  bool succeeded() const { return !failed_ && completed_ >= levels_; }
  int levels_completed() const { return completed_; }

 private:
  void say(const std::string& what);
  // A line of the stunt player: the time, then its own words.
  void say_stunt(const std::string& what);
  // The complete or fail panel of the level `manager` runs: counted once,
  // then Next pressed when more levels are to come.
  void end_of_level(KX_GameManager& manager, Outcome shown);
  void note_phase(const GuideTarget& guide);
  // Whether to fly to `target` rather than drive: no way there by road, or a far longer one.
  bool fly_there(const engine::GameObject& body, const engine::GameObject& target);
  void steer(const GuideTarget& guide);
  // Lets go of every body but the one that moves now.
  void let_go_except(Mover moving);
  bool hero_can_walk() const;
  engine::Button* fly_forward_button();

  engine::World& world_;
  Print print_;
  FrontEndMoves front_end_;
  int levels_ = 1;
  int completed_ = 0;
  bool failed_ = false;
  bool left_last_level_ = false;
  bool level_ended_ = false;           // an outcome panel of the level below shows
  engine::Ref<KX_GameManager> ended_;  // the manager whose level ended
  double ended_at_ = 0.0;              // real time its panel showed
  bool next_pressed_ = false;
  engine::NavigationSystem* nav_ = nullptr;
  FootSteering foot_;
  CarSteering car_;
  FlightSteering flight_;
  StuntPlayer stunt_;

  // The phase: the step, who moves, and where to.
  int step_ = -1;
  Mover mover_ = Mover::None;
  engine::Ref<engine::GameObject> target_;
  // The fly-or-drive choice, made once per target.
  engine::Ref<engine::GameObject> fly_decided_for_;
  bool fly_ = false;
  bool always_fly_ = false;
  bool watch_ = false;

  engine::Ref<engine::CharacterController> hero_;
  engine::Ref<engine::CarController> car_controller_;
  engine::Ref<engine::FlightSystem> flight_system_;
  engine::Ref<engine::Button> forward_button_;
  std::vector<engine::Vec3> scratch_path_;
};

}  // namespace game
