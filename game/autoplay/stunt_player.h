#pragma once
// The autoplay bot in a Stunt mode level, through the player's inputs only.
// It reads what the level shows: during a diving intro it waits; with the
// robot on foot it runs to the start pad ("start_stunt") of a diving level
// or, in a car-choice level, to the car picked in the menu (the zone
// "DrivingCar"); at the wheel it drives the course's line (stunt_driver.h)
// and taps the respawn button when the car falls off, sticks or lands on
// its back. The physics makes every contact.
//
// Its progress lines count steps as a player would tell the level: 1 on
// foot, 2 at the wheel, and one more at each checkpoint passed and each
// stunt spot where the hero rises ("stunt step 3: checkpoint ...").
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "game/autoplay/foot_steering.h"
#include "game/autoplay/stunt_driver.h"
#include "game/autoplay/stunt_line.h"

namespace engine {
class CarController;
class CharacterController;
class GameObject;
class World;
}  // namespace engine

namespace game {

class StuntGameManager;

class StuntPlayer {
 public:
  using Say = std::function<void(const std::string&)>;

  StuntPlayer(engine::World& world, Say say) : world_(world), say_(std::move(say)) {}

  // One frame of play in the level `stunt` runs.
  void act(StuntGameManager& stunt);
  // Lets go of the stick and the wheel.
  void let_go();
  int respawns() const { return respawns_; }

 private:
  enum class Phase { Waiting, OnFoot, Driving, Done };

  void walk(StuntGameManager& stunt);
  void drive(StuntGameManager& stunt);
  // The course's line, read again when the course is a new one.
  const StuntLine& line_of(engine::GameObject& course);
  void enter(Phase phase, const std::string& what);
  // The checkpoints passed and the hero rising at the stunt spots, each a step.
  void note_course_events(StuntGameManager& stunt);
  void say(const std::string& what);

  engine::World& world_;
  Say say_;
  Phase phase_ = Phase::Waiting;
  engine::Ref<engine::GameObject> course_;
  StuntLine line_;
  FootSteering foot_;
  StuntDriver driver_;
  engine::Ref<engine::CharacterController> robot_;
  engine::Ref<engine::CarController> car_;
  engine::Ref<engine::GameObject> goal_;
  double respawned_at_ = -1e9;
  int respawns_ = 0;
  int step_ = 0;
  engine::Ref<engine::GameObject> checkpoint_;  // the respawn point when last looked at
  bool hero_up_ = false;
};

}  // namespace game
