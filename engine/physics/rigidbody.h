#pragma once
// A rigid body: the object it sits on moves with the physics simulation
// (dynamic) or is moved by the game and pushes others (kinematic).
#include "engine/core/reflection.h"

namespace engine {

enum class ForceMode : int32_t { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
 public:
  float mass = 1.f;            // kg, > 0
  float drag = 0.f;            // per-step linear damping: 0 none; ~40 stops a car within a few steps
  float angular_drag = 0.05f;  // per-step angular damping
  bool is_kinematic = false;   // moved by the game, not by forces
  bool use_gravity = true;
  Vec3 velocity{0.f};          // m/s
  Vec3 angular_velocity{0.f};  // rad/s

  void set_kinematic(bool kinematic) { is_kinematic = kinematic; }
  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Forces gathered since the last step (N and N·m), applied and cleared by the simulation.
  const Vec3& pending_force() const { return force_; }
  const Vec3& pending_torque() const { return torque_; }
  void clear_pending() { force_ = torque_ = Vec3(0.f); }

  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  Vec3 force_{0.f};
  Vec3 torque_{0.f};
};

}  // namespace engine
