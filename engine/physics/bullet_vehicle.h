#pragma once
// BulletVehicle: the wheels of one WheeledVehicle, a btRaycastVehicle acting
// on the chassis body. Owned by BulletBackend, which removes it before the
// chassis body goes; only engine/physics sources include this header.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/wheeled_vehicle.h"

namespace engine {

// The tuning a vehicle is built with; a change rebuilds it.
struct VehicleSettings {
  float wheel_radius, track, wheelbase, wheel_height, axle_offset;
  float suspension_rest, suspension_stiffness, suspension_damping, suspension_compression;
  float wheel_friction, roll_influence;
  float chassis_mass;
  friend bool operator==(const VehicleSettings&, const VehicleSettings&) = default;

  static VehicleSettings of(const WheeledVehicle& car, float chassis_mass);
};

class BulletVehicle {
 public:
  static constexpr int kWheels = 4;  // front left, front right, rear left, rear right

  BulletVehicle(btDynamicsWorld& world, btRigidBody& chassis, const VehicleSettings& settings);
  ~BulletVehicle();
  BulletVehicle(const BulletVehicle&) = delete;
  BulletVehicle& operator=(const BulletVehicle&) = delete;

  const VehicleSettings& settings() const { return settings_; }
  const btRigidBody& chassis() const { return chassis_; }

  // In the world's step or out of it (a kinematic chassis).
  void set_simulated(bool simulated);
  bool simulated() const { return in_world_; }

  // Engine, brakes and steering for the next step of dt seconds. A resting
  // car wakes first when it is driven, pushed or touched.
  void drive(const DriveCommand& command, const WheeledVehicle& car, float dt);
  // After the step: a car that has stood still on its four wheels for
  // kCarRestAfterS with no engine force comes to rest. At rest its wheels
  // cast no rays and its chassis sleeps.
  void settle(const DriveCommand& command, float dt);
  bool resting() const { return resting_; }
  // Back into the step; for a change around the car that Bullet would not
  // wake it for (the ground under it removed or moved).
  void wake();
  VehicleReport report() const;

 private:
  // Wheel rays: the first solid surface that is not the chassis itself.
  class Raycaster final : public btVehicleRaycaster {
   public:
    Raycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

   private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
  };

  btDynamicsWorld& world_;
  btRigidBody& chassis_;
  VehicleSettings settings_;
  Raycaster raycaster_;
  btRaycastVehicle::btVehicleTuning tuning_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool in_world_ = false;
  bool resting_ = false;
  float still_s_ = 0.f;
  btTransform still_pose_ = btTransform::getIdentity();  // where it has stood for still_s_
  float rest_steer_ = 0.f;  // the steering it came to rest with
};

}  // namespace engine
