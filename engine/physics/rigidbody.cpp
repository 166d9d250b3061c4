/*
 * Sorts pushes on a body by when they act: continuous ones add up in the pending force and torque
 * until the simulation applies and clears them, while instant ones change the velocities at once.
 */
#include "engine/physics/rigidbody.h"

namespace engine {

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    // Dividing needs a nonzero mass: an impulse of 10 on 2 kg adds 5 m/s.
    case ForceMode::Impulse: velocity += force / mass; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: torque_ += torque; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: angular_velocity += torque; break;
  }
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field<&Rigidbody::mass>("mass")
      .field<&Rigidbody::drag>("drag")
      .field<&Rigidbody::angular_drag>("angular_drag")
      .field<&Rigidbody::is_kinematic>("is_kinematic")
      .field<&Rigidbody::use_gravity>("use_gravity")
      .field<&Rigidbody::velocity>("velocity")
      .field<&Rigidbody::angular_velocity>("angular_velocity");
}

}  // namespace engine
