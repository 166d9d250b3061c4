/*
 * Applies road-grip forces to the car each physics step: update counts airTime by frame time, and
 * fixed_update reads it to pick sideways grip with downforce or extra gravity.
 */
#include "game/stunts/handle_tyre_grip.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/bullet_backend.h"
#include "engine/physics/rigidbody.h"
#include "game/stunts/required.h"

namespace game {

void HandleTyreGrip::check(const HandleTyreGrip& grip, std::vector<std::string>& problems) {
  if (!grip.game_object().get_component<engine::Rigidbody>())
    problems.push_back("its car '" + grip.game_object().name() + "' has no Rigidbody");
}

void HandleTyreGrip::update() { airTime += world().time().delta; }

void HandleTyreGrip::fixed_update() {
  engine::GameObject& car = game_object();
  auto& body = required(car.get_component<engine::Rigidbody>());
  const engine::Vec3 local = glm::inverse(car.rotation()) * body.velocity;
  xVel = local.x;
  zVel = local.z;
  const float step = world().time().fixed_delta;
  if (airTime < kGripTime) {
    // kSideFactor is negative, so the push opposes the slide: at xVel 2, tireGrip 1000 and a step
    // of 0.02 s the force is -5600 along the car's right.
    body.add_force(car.right() * xVel * tireGrip * kSideFactor * step);
    body.add_force(car.up() * -(downforce * std::abs(zVel)) * step);
  } else if (airTime > kGripTime) {
    const engine::Vec3 gravity(0.f, engine::BulletBackend::kGravity, 0.f);
    body.add_force(kExtraGravity * gravity * body.mass);
  }
}

}  // namespace game
