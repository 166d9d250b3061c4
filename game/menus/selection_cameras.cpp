/*
 * Moves two kinds of camera around a target. CameraRotator works per frame from pointer input and
 * carries its turn between frames in `x`, which turn() applies about the vehicle root.
 * KX_SelectionCam works per physics step and gets its circle from aiming and side-stepping.
 */
#include "game/menus/selection_cameras.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

namespace {
// From a towards b by t, t kept within 0..1.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
}  // namespace

void CameraRotator::reflect(engine::TypeBuilder<CameraRotator>& t) {
  t.field<&CameraRotator::vehicleRoot>("vehicleRoot")
      .field<&CameraRotator::cameraRotateSpeed>("cameraRotateSpeed")
      .field<&CameraRotator::x>("x");
}

void CameraRotator::update() {
  const float dt = world().time().delta;
  const engine::Vec3 around = vehicleRoot->position();
  engine::Camera* camera = engine::Camera::active(world());
  if (world().input().pointer_held()) {
    const float drag = std::clamp(world().input().axis("Mouse X"), -kMaxDrag, kMaxDrag);
    // Each frame closes part of the gap to the target turn. With dt 0.02 that is a tenth: a full
    // drag of 2 at speed 5 aims for 10 and takes x from 0 to 1.
    x = lerp(x, drag * cameraRotateSpeed, dt * 5.f);
    if (camera) {
      camera->field_of_view = std::clamp(camera->field_of_view, kNearFieldOfView, kWideFieldOfView);
      camera->field_of_view = lerp(camera->field_of_view, kNearFieldOfView, dt);
    }
    turn(around);
  } else {
    x = lerp(x, cameraRotateSpeed * 0.02f, dt * 10.f);
    if (camera) camera->field_of_view = lerp(camera->field_of_view, kNearFieldOfView, dt);
  }
  turn(around);
}

// Turns the offset from the root and the object's own rotation by the same angle, so the distance
// and the framing are kept. `x` is applied per call, without dt.
void CameraRotator::turn(const engine::Vec3& around) {
  engine::GameObject& o = game_object();
  const engine::Quat q = engine::quat_from_euler_deg(engine::Vec3(0.f, x, 0.f));
  o.set_position_and_rotation(around + q * (o.position() - around), q * o.rotation());
}

void KX_SelectionCam::fixed_update() {
  engine::GameObject& o = game_object();
  // Aiming comes first because it sets the right axis square to the line to the target, and the
  // step follows that axis. A time scale of 0 stops the movement.
  o.look_at(target->position());
  o.translate(o.right() * (speed * world().time_scale()));
}

}  // namespace game
