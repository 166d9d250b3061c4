#pragma once
// The cameras of the vehicle selection screen, circling the model shown.
#include "engine/core/reflection.h"

namespace game {

// Turns its object around `vehicleRoot` about the world's up axis every
// frame. While the primary pointer is held a drag ("Mouse X", clamped to
// -2..2, times cameraRotateSpeed) sets the turn, eased in at 5 per second,
// and the main camera's field of view eases to 48 degrees; once released the
// turn eases (10 per second) to cameraRotateSpeed * 0.02 degrees a frame, a
// slow circling (0.1 degree a frame with the default speed). While held the
// turn is applied twice a frame.
class CameraRotator : public engine::Component {
 public:
  static constexpr float kMaxDrag = 2.f;           // "Mouse X" beyond this counts as this
  static constexpr float kNearFieldOfView = 48.f;  // degrees, the view eased to
  static constexpr float kWideFieldOfView = 60.f;  // degrees, the widest view while dragging

  engine::Ref<engine::GameObject> vehicleRoot;  // the point turned around
  float cameraRotateSpeed = 5.f;                // degrees a frame per unit of drag
  float x = 0.f;                                // degrees turned a frame

  void update() override;

  static void reflect(engine::TypeBuilder<CameraRotator>& t);

 private:
  void turn(const engine::Vec3& around);
};

// Every physics step: looks at `target`, then steps sideways along its own
// right by speed * the global time scale, which circles the target.
class KX_SelectionCam : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float speed = 0.f;  // metres a physics step

  void fixed_update() override;

  static void reflect(engine::TypeBuilder<KX_SelectionCam>& t) {
    t.field<&KX_SelectionCam::target>("target").field<&KX_SelectionCam::speed>("speed");
  }
};

}  // namespace game
