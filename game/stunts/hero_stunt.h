#pragma once
// On each stunt car (tagged "Player"): the hero figure that rises from the
// car and performs at the course's stunt spots, the checkpoints, the grip
// zones, and the car's air resistance.
//
// Entering a trigger, by the trigger's tag:
//   "HeroStunt"       a stunt spot, used once (its tag becomes "Untagged"):
//                     the figure shows, rises to targetPos and Performs;
//   "RespawnPosition" a checkpoint, used once (it is deactivated): it
//                     becomes the stunt manager's respawnPosition;
//   "stunt_on"        the car's HandleTyreGrip is disabled (free flight);
//   "stunt_off"       and enabled again.
// Every frame the figure moves at 3 units/s toward targetPos (rising) or
// startPos (sinking); the car's drag is 0.05, or with `brake` grows by 0.25
// per frame (times the time scale) while below 4.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/sequence.h"

namespace game {

class HeroStunt : public engine::Component {
 public:
  static constexpr float kFigureSpeed = 3.f;     // units per second
  static constexpr float kArrived = 0.1f;        // units from the marker counting as there
  static constexpr float kRollingDrag = 0.05f;   // the car's drag without brake
  static constexpr float kBrakeDragStep = 0.25f; // per frame at time scale 1
  static constexpr float kBrakeDragMax = 4.f;    // grows while below this

  engine::Ref<engine::GameObject> hero;       // the figure; carries an Animator ("Magic", "Random")
  engine::Ref<engine::GameObject> startPos;   // the figure's rest place on the car
  engine::Ref<engine::GameObject> targetPos;  // where it performs, above the car
  bool up = false;
  bool down = false;
  bool brake = false;  // set in the scene only

  void update() override;
  void on_trigger_enter(engine::Collider& other) override;

  // 1.1 s, "Magic" on for 3 s, then 1 s to sink back before the figure hides.
  engine::Sequence Perform();

  static void reflect(engine::TypeBuilder<HeroStunt>& t) {
    t.field<&HeroStunt::hero>("hero")
        .field<&HeroStunt::startPos>("startPos")
        .field<&HeroStunt::targetPos>("targetPos")
        .field<&HeroStunt::up>("up")
        .field<&HeroStunt::down>("down")
        .field<&HeroStunt::brake>("brake")
        .validator<&HeroStunt::check>();
  }
  // The car's body, whose drag it sets, and the figure's animation.
  static void check(const HeroStunt& stunt, std::vector<std::string>& problems);

 private:
  // One frame of the figure's move along `direction` toward `marker`; false once there.
  bool move_figure(const engine::GameObject& marker, const engine::Vec3& direction);
};

}  // namespace game
