/*
 * Independent components acting on the object that carries them. LightOn and LightOff schedule
 * each other, so a blink is a chain of delayed calls that lasts until on_disable cancels it. The
 * rest do their work inside a single callback.
 */
#include "game/scene_utils/effects.h"

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void LightOnOff::on_enable() {
  light_ = game_object().get_component<engine::Light>();
  LightOn();
}

void LightOnOff::LightOn() {
  light_->set_enabled(true);
  call_later(&LightOnOff::LightOff, kHalfPeriodS);
}

void LightOnOff::LightOff() {
  light_->set_enabled(false);
  call_later(&LightOnOff::LightOn, kHalfPeriodS);
}

void RocketCollision::on_collision_enter(engine::Collider&) {
  log().info("Count+");
  engine::GameObject& rocket = game_object();
  // Detached before the rocket goes inactive, since a child still attached would go off with it.
  if (engine::GameObject* first = rocket.child(0)) first->set_parent(nullptr, true);
  rocket.set_active(false);
}

void AnimSpeedAdjustment::on_start() {
  const engine::Ref<engine::ClipPlayer> anim = game_object().get_component<engine::ClipPlayer>();
  anim->set_speed(animName, animSpeed);
}

void Player::update() {
  engine::GameObject& self = game_object();
  const engine::Input& input = world().input();
  const float dt = world().time().delta;
  // Scaled by frame time: at 20 m/s, full axis and a 0.02 s frame, the step is 0.4 m.
  self.translate(self.forward() * (moveSpeed * input.axis("Vertical") * dt));
  self.rotate({0.f, rotationSpeed * input.axis("Horizontal") * dt, 0.f});
}

}  // namespace game
