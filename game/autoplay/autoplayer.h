#pragma once
// The autoplay bot: plays the running rescue level through a player's
// inputs only. Before every frame it reads what the level shows and where
// the guide arrow points (next_move.h), presses at most one button, and
// steers the body that has to move: the hero on foot, the ground ambulance
// or the flying ambulance. The physics makes every contact.
//
//   game::Autoplayer bot(world, [](const std::string& line) { std::puts(line.c_str()); });
//   while (bot.outcome() == game::Outcome::Playing) { bot.act(); world.step_frame(1.f / 60.f); }
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/autoplay/car_steering.h"
#include "game/autoplay/flight_steering.h"
#include "game/autoplay/foot_steering.h"
#include "game/autoplay/next_move.h"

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

class Autoplayer {
 public:
  // Gets one line per phase and step ("autoplay: t=12.3 step 2: tap StandUpButton").
  using Print = std::function<void(const std::string&)>;

  Autoplayer(engine::World& world, Print print);

  // Flies to the pick-up zone whenever the fly button shows, not only when
  // the road is missing or far longer than the straight line.
  void fly_to_pick_up() { always_fly_ = true; }

  // Before a frame: one button at most, and the steering of the body that moves.
  void act();
  Outcome outcome() const { return shown_outcome(); }

 private:
  void say(const std::string& what);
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
  engine::NavigationSystem* nav_ = nullptr;
  FootSteering foot_;
  CarSteering car_;
  FlightSteering flight_;

  // The phase: the step, who moves, and where to.
  int step_ = -1;
  Mover mover_ = Mover::None;
  engine::Ref<engine::GameObject> target_;
  // The fly-or-drive choice, made once per target.
  engine::Ref<engine::GameObject> fly_decided_for_;
  bool fly_ = false;
  bool always_fly_ = false;

  engine::Ref<engine::CharacterController> hero_;
  engine::Ref<engine::CarController> car_controller_;
  engine::Ref<engine::FlightSystem> flight_system_;
  engine::Ref<engine::Button> forward_button_;
  std::vector<engine::Vec3> scratch_path_;
};

}  // namespace game
