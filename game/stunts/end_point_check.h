#pragma once
// The finish (the stunt manager's endPoint). When the car (tagged "Player")
// enters it during play, the car is parked on endCarPos, the celebration
// effects and the finish camera come on, the hero figure rises to dance
// ("Random" 1 to 4, moved by its animation) even if it was in the middle of a
// stunt, the car settles (drag 40), its controller and every vehicle's
// sounds stop, the controls go, and 5 s later the complete panel opens.
//
// The level timer stops at the finish: the celebration is not play, and a
// limit running out during it must not fail a level already won. A finish
// reached after the level has ended (failed, the time up) does nothing, and
// it acts once, however many of the car's colliders come through.
#include "engine/core/reflection.h"

namespace game {

class EndPointCheck : public engine::Component {
 public:
  static constexpr float kCelebration = 5.f;  // game seconds before the complete panel
  static constexpr float kSettleDrag = 40.f;
  static constexpr float kFigureBelowTarget = 0.1f;

  engine::Ref<engine::GameObject> particles;  // the celebration effects
  engine::Ref<engine::GameObject> finalCam;   // the finish camera
  engine::Ref<engine::GameObject> endCarPos;  // where the car is parked

  void on_trigger_enter(engine::Collider& other) override;
  // The outcome panel handler's GameCompleted.
  void CallLevelComplete();

  static void reflect(engine::TypeBuilder<EndPointCheck>& t) {
    t.field<&EndPointCheck::particles>("particles")
        .field<&EndPointCheck::finalCam>("finalCam")
        .field<&EndPointCheck::endCarPos>("endCarPos")
        .op<&EndPointCheck::CallLevelComplete>("CallLevelComplete");
  }

 private:
  void celebrate(engine::GameObject& car);
  bool reached_ = false;
};

}  // namespace game
