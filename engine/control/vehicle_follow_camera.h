#pragma once
// VehicleFollowCamera: the driving camera. Every frame, after everything has
// moved (late_update), it eases its object toward a place behind `target`,
// `distance` back along the target's level heading and `height` up, and
// looks at the target's position raised by `look_height`. With the target's
// CarController set to reverse_camera it sits ahead of the car looking back.
//
// Without a target it follows the active flight system's vehicle, else the
// registered player car (CarController::controllable) while it is live;
// with none of them it stays where it is. It snaps
// into place the first frame it has a target and whenever the target changes.
#include "engine/core/reflection.h"

namespace engine {

class VehicleFollowCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 6.5f;        // metres behind the target, >= 0
  float height = 2.2f;          // metres above the target
  float look_height = 1.f;      // metres above the target's position it looks at
  float smoothing = 0.12f;      // game seconds, >= 0: time constant of the position; 0 snaps
  float turn_smoothing = 0.3f;  // game seconds, >= 0: time constant of the heading; 0 snaps

  void set_target(GameObject* object) { target = object; }
  // The object followed this frame: target, else the player vehicle's object.
  GameObject* followed() const;
  // Puts the camera in place at once.
  void snap();

  void on_enable() override { placed_.reset(); }
  void late_update() override;

  static void reflect(TypeBuilder<VehicleFollowCamera>& t);

 private:
  // Heading (degrees about y) the camera looks along for this target.
  float wanted_heading(const GameObject& followed) const;
  void place(const GameObject& followed, float heading_deg, const Vec3& position);

  Ref<GameObject> placed_;  // the object the camera is settled on
  float heading_ = 0.f;     // degrees
};

}  // namespace engine
