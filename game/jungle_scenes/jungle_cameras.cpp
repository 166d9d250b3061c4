/*
 * Moves cameras by flags: a timetable switches them on and off, and update turns them into motion
 * frame by frame. DogCam and CrocoCam keep their timetable in a coroutine, AnimalShootCamera in a
 * chain of delayed calls. Steps are scaled by the frame's time, so distances do not depend on the
 * frame rate. The camera is aimed after it has moved, so the aim fits its new position.
 */
#include "game/jungle_scenes/jungle_cameras.h"

#include "engine/core/world.h"

namespace game {

// ---------------------------------------------------------------------------
// DogCam

void DogCam::update() {
  engine::GameObject& camera = game_object();
  if (left_) camera.translate(-camera.right() * (kDriftMps * world().time().delta));
  camera.look_at(target->position());
}

engine::Sequence DogCam::ride_then_stay() {
  co_await engine::wait(1.8f);
  left_ = true;
  co_await engine::wait(1.f);
  left_ = false;
  // The parent's motion no longer carries the camera, but update goes on turning it to the target.
  game_object().set_parent(nullptr, true);
}

// ---------------------------------------------------------------------------
// CrocoCam

void CrocoCam::update() {
  engine::GameObject& camera = game_object();
  const float step = kMoveMps * world().time().delta;
  // The last look_at left the forward axis on the target, so this moves along the line of sight.
  // The camera backs off about 2 x 3.2 = 6.4 m and later closes in 2 x 4.2 = 8.4 m.
  if (back_) camera.translate(-camera.forward() * step);
  else if (forward_) camera.translate(camera.forward() * step);
  camera.look_at(target->position());
}

engine::Sequence CrocoCam::back_then_in() {
  co_await engine::wait(7.f);
  back_ = true;
  co_await engine::wait(3.2f);
  back_ = false;
  co_await engine::wait(3.5f);
  forward_ = true;
  co_await engine::wait(4.2f);
  forward_ = false;
}

// ---------------------------------------------------------------------------
// AnimalShootCamera

void AnimalShootCamera::reflect(engine::TypeBuilder<AnimalShootCamera>& t) {
  t.field<&AnimalShootCamera::targets>("targets", {.min_size = 3})
      .op<&AnimalShootCamera::ForwardFalse>("ForwardFalse")
      .op<&AnimalShootCamera::ForwardTrue>("ForwardTrue")
      .op<&AnimalShootCamera::AgainFalse>("AgainFalse");
}

void AnimalShootCamera::on_start() {
  forward_ = true;
  count_ = 0;
  speed_ = 4.f;
  call_later(&AnimalShootCamera::ForwardFalse, 5.7f);
}

void AnimalShootCamera::update() {
  engine::GameObject& camera = game_object();
  if (forward_) camera.translate(camera.forward() * (speed_ * world().time().delta));
  camera.look_at(targets[count_]->position());
}

void AnimalShootCamera::ForwardFalse() {
  forward_ = false;
  // Moves on to the next target; with the step in ForwardTrue the index goes 0, 1, 2, which is why
  // targets needs at least three entries.
  count_ += 1;
  call_later(&AnimalShootCamera::ForwardTrue, 3.1f);
}

void AnimalShootCamera::ForwardTrue() {
  forward_ = true;
  count_ += 1;
  // Added to the opening 4 m/s; at 19.565 m/s the 5.1 s rush covers nearly 100 m.
  speed_ += 15.565f;
  // The child is optional: without one, the camera moves just the same.
  if (engine::GameObject* shown = game_object().child(0)) shown->set_active(true);
  call_later(&AnimalShootCamera::AgainFalse, 5.1f);
}

void AnimalShootCamera::AgainFalse() {
  forward_ = false;
  if (engine::GameObject* shown = game_object().child(0)) shown->set_active(false);
}

}  // namespace game
