#pragma once
// The diving intro of a diving level and its landing.
//
// DivingCam, on the intro rig (the stunt manager's `diving`), when first
// activated: the carrier flies forward for 4 s (13 units/s) while the camera
// drifts left (2.7 units/s) looking at the robot; 2 s later the drift stops
// and the robot is let go; 2 s after that the landing zone comes on and the
// rig switches itself off.
//
// Landing, on the landing zone: the robot (tagged "Destiny") coming down in
// it lands once (its tag becomes "Untagged"): the "Land" flag of its
// animation, its rigid body removed, and the stunt manager's StartGame.
#include "engine/core/reflection.h"
#include "engine/core/sequence.h"

namespace engine {
class Animator;
}

namespace game {

class DivingCam : public engine::Component {
 public:
  static constexpr float kCarrierSpeed = 13.f;  // units per second along the carrier's forward
  static constexpr float kDriftSpeed = 2.7f;    // units per second along the camera's left

  engine::Ref<engine::GameObject> robot;      // the robot that dives
  engine::Ref<engine::GameObject> landing;    // the landing zone
  engine::Ref<engine::GameObject> ambulance;  // the carrier the robot dives from
  engine::Ref<engine::GameObject> cam;        // the intro camera
  bool forward = false;  // the carrier is flying
  bool left = false;     // the camera is drifting

  void on_start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<DivingCam>& t) {
    t.field<&DivingCam::robot>("robot")
        .field<&DivingCam::landing>("landing")
        .field<&DivingCam::ambulance>("ambulance")
        .field<&DivingCam::cam>("cam")
        .field<&DivingCam::forward>("forward")
        .field<&DivingCam::left>("left");
  }

 private:
  engine::Sequence intro();
};

class Landing : public engine::Component {
 public:
  engine::Ref<engine::Animator> heroAnim;  // the diving robot's animation state machine

  void on_trigger_enter(engine::Collider& other) override;
  void Land();

  static void reflect(engine::TypeBuilder<Landing>& t) {
    t.field<&Landing::heroAnim>("heroAnim").op<&Landing::Land>("Land");
  }
};

}  // namespace game
