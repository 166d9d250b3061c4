/*
 * Moves and aims the cameras in update(), while sequences and delayed calls only change the fields
 * it reads, such as `forward`, `count` and `right`. Timing and motion are therefore separate: a
 * change made by a sequence shows when update() next runs. CameraAnimation has no update() and
 * simply attaches its camera once.
 */
#include "game/cutscenes/camera_moves.h"

#include "engine/core/world.h"

namespace game {

namespace {

void move_forward(engine::GameObject& camera, float metres) { camera.translate(camera.forward() * metres); }

}  // namespace

// ---------------------------------------------------------------------------
// CameraEffect

void CameraEffect::reflect(engine::TypeBuilder<CameraEffect>& t) {
  // DoTasks() takes count up to 4 and update() indexes with it unchecked, hence five entries.
  t.field<&CameraEffect::targets>("targets", {.min_size = 5})
      .field<&CameraEffect::forward>("forward")
      .field<&CameraEffect::count>("count");
}

void CameraEffect::on_start() {
  count = 0;
  forward = true;
  start_sequence(DoTasks());
}

void CameraEffect::update() {
  engine::GameObject& camera = game_object();
  if (forward) move_forward(camera, kSpeed * world().time().delta);
  // Aiming comes after the move, so each move follows the direction set the frame before.
  camera.look_at(targets[count]->position());
}

// Moves during 0 to 4.3 s and 8.1 to 12.3 s and stands otherwise. The target changes at 4.3, 8.1,
// 15.3 and 20.3 s, so the second move stops 3 s before the camera turns.
engine::Sequence CameraEffect::DoTasks() {
  co_await engine::wait(4.3f);
  forward = false;
  count = 1;
  co_await engine::wait(3.8f);
  forward = true;
  count = 2;
  co_await engine::wait(4.2f);
  forward = false;
  co_await engine::wait(3.f);
  count = 3;
  co_await engine::wait(5.f);
  count = 4;
}

// ---------------------------------------------------------------------------
// CameraBomb

void CameraBomb::reflect(engine::TypeBuilder<CameraBomb>& t) {
  t.field<&CameraBomb::targets>("targets", {.min_size = 2})
      .field<&CameraBomb::count>("count")
      .field<&CameraBomb::forward>("forward");
}

void CameraBomb::on_start() {
  // `forward` is not reset here, so a value set in the scene holds until Tasks() sets it.
  count = 0;
  start_sequence(Tasks());
}

void CameraBomb::update() {
  engine::GameObject& camera = game_object();
  const engine::Vec3 target = targets[count]->position();
  // The distance is tested before the step, so the camera can end slightly inside the limit: from
  // 5.1 m a 0.14 m step leaves 4.96 m.
  if (forward && glm::distance(camera.position(), target) > kStopDistance)
    move_forward(camera, kSpeed * world().time().delta);
  camera.look_at(target);
}

engine::Sequence CameraBomb::Tasks() {
  co_await engine::wait(13.f);
  forward = true;
  co_await engine::wait(1.f);
  engine::GameObject& camera = game_object();
  engine::GameObject* parent = camera.parent();
  // A camera whose parent has no parent, or that has none itself, ends up at the top level.
  camera.set_parent(parent ? parent->parent() : nullptr);
  count += 1;
}

// ---------------------------------------------------------------------------
// TowerCam

void TowerCam::reflect(engine::TypeBuilder<TowerCam>& t) {
  t.field<&TowerCam::target>("target")
      .field<&TowerCam::right>("right")
      .op<&TowerCam::TrueRight>("TrueRight")
      .op<&TowerCam::FalseRight>("FalseRight");
}

void TowerCam::TrueRight() {
  right = true;
  call_later("FalseRight", 5.7f);
}

void TowerCam::update() {
  engine::GameObject& camera = game_object();
  const engine::Vec3 at = target->position();
  const float dt = world().time().delta;
  if (glm::distance(camera.position(), at) > kNear) move_forward(camera, kApproachSpeed * dt);
  else if (right) camera.translate(camera.right() * (kSlideSpeed * dt));
  camera.look_at(at);
}

// ---------------------------------------------------------------------------
// CameraAnimation

void CameraAnimation::CameraAnim() {
  engine::GameObject& camera = *ThisCamera;
  // The camera takes this object's pose before it becomes its child, so it starts from exactly
  // that pose.
  camera.set_position_and_rotation(game_object().position(), game_object().rotation());
  camera.set_parent(&game_object());
}

}  // namespace game
