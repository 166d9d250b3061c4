#include "engine/physics/bullet_vehicle.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravityMagnitude = 9.81f;
// A chassis that stays this close to where it was stands still.
constexpr float kStillDistance = 0.01f;  // m
constexpr float kStillTurn = 1e-6f;      // 1 - |cos| of half the angle
// A resting chassis given more than these is pushed.
constexpr float kPushSpeed = 0.05f;         // m/s, rad/s
constexpr float kPushAcceleration = 0.05f;  // m/s2

// Rays skip the chassis and everything without contact response (triggers).
struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
      : ClosestRayResultCallback(from, to), chassis_(chassis) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &chassis_ && object->hasContactResponse();
  }
  const btCollisionObject& chassis_;
};
}  // namespace

VehicleSettings VehicleSettings::of(const WheeledVehicle& car, float chassis_mass) {
  const auto positive = [](float v, float least) { return std::isfinite(v) ? std::max(v, least) : least; };
  return VehicleSettings{
      .wheel_radius = positive(car.wheel_radius, 0.05f),
      .track = positive(car.track, 0.1f),
      .wheelbase = positive(car.wheelbase, 0.1f),
      .wheel_height = car.wheel_height,
      .axle_offset = car.axle_offset,
      .suspension_rest = positive(car.suspension_rest, 0.01f),
      .suspension_stiffness = positive(car.suspension_stiffness, 0.1f),
      .suspension_damping = positive(car.suspension_damping, 0.f),
      .suspension_compression = positive(car.suspension_compression, 0.f),
      .wheel_friction = positive(car.wheel_friction, 0.01f),
      .roll_influence = std::clamp(car.roll_influence, 0.f, 1.f),
      .chassis_mass = chassis_mass,
  };
}

void* BulletVehicle::Raycaster::castRay(const btVector3& from, const btVector3& to,
                                        btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  // The vehicle only tests the pointer; it takes the ground as fixed.
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

BulletVehicle::BulletVehicle(btDynamicsWorld& world, btRigidBody& chassis, const VehicleSettings& settings)
    : world_(world), chassis_(chassis), settings_(settings), raycaster_(world, chassis) {
  const VehicleSettings& s = settings_;
  tuning_.m_suspensionStiffness = s.suspension_stiffness;
  tuning_.m_suspensionDamping = s.suspension_damping;
  tuning_.m_suspensionCompression = s.suspension_compression;
  tuning_.m_maxSuspensionTravelCm = s.suspension_rest * 100.f;
  tuning_.m_frictionSlip = s.wheel_friction;
  // Per wheel: enough to carry the whole car on one wheel, with room for landings.
  tuning_.m_maxSuspensionForce = s.chassis_mass * kGravityMagnitude * 4.f;

  vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, &chassis_, &raycaster_);
  vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  const btVector3 down(0, -1, 0);
  const btVector3 axle(-1, 0, 0);
  const float half_track = 0.5f * s.track;
  const float front = s.axle_offset + 0.5f * s.wheelbase;
  const float rear = s.axle_offset - 0.5f * s.wheelbase;
  const btVector3 tops[kWheels] = {{-half_track, s.wheel_height, front},
                                   {half_track, s.wheel_height, front},
                                   {-half_track, s.wheel_height, rear},
                                   {half_track, s.wheel_height, rear}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& wheel = vehicle_->addWheel(tops[i], down, axle, s.suspension_rest, s.wheel_radius, tuning_, i < 2);
    wheel.m_rollInfluence = s.roll_influence;
  }
  vehicle_->resetSuspension();
  for (int i = 0; i < kWheels; ++i) vehicle_->updateWheelTransform(i, false);
}

BulletVehicle::~BulletVehicle() { set_simulated(false); }

void BulletVehicle::set_simulated(bool simulated) {
  if (simulated == in_world_) return;
  if (!simulated) wake();
  if (simulated) world_.addAction(vehicle_.get());
  else world_.removeAction(vehicle_.get());
  in_world_ = simulated;
  still_s_ = 0.f;
}

void BulletVehicle::wake() {
  still_s_ = 0.f;
  if (!resting_) return;
  resting_ = false;
  chassis_.forceActivationState(DISABLE_DEACTIVATION);
  world_.addAction(vehicle_.get());
}

void BulletVehicle::settle(const DriveCommand& command, float dt) {
  if (!in_world_ || resting_) return;
  // Standing still is judged by where the chassis is: the velocity Bullet
  // reports for a car held by its suspension never quite reaches zero.
  const btTransform& pose = chassis_.getWorldTransform();
  bool still = command.engine == 0.f && pose.getOrigin().distance(still_pose_.getOrigin()) < kStillDistance &&
               std::abs(pose.getRotation().dot(still_pose_.getRotation())) > 1.f - kStillTurn;
  for (int i = 0; still && i < vehicle_->getNumWheels(); ++i)
    still = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  if (!still) {
    still_pose_ = pose;
    still_s_ = 0.f;
    return;
  }
  still_s_ += dt;
  if (still_s_ < kCarRestAfterS) return;
  // Out of the step and asleep: Bullet integrates nothing for it and wakes
  // it when a moving body comes near (drive() then puts it back).
  world_.removeAction(vehicle_.get());
  chassis_.setLinearVelocity(btVector3(0, 0, 0));
  chassis_.setAngularVelocity(btVector3(0, 0, 0));
  chassis_.forceActivationState(ISLAND_SLEEPING);
  resting_ = true;
  rest_steer_ = command.steer;
}

void BulletVehicle::drive(const DriveCommand& command, const WheeledVehicle& car, float dt) {
  if (resting_) {
    // A force straight down (extra gravity) is carried by the wheels; any
    // other moves the car.
    const btVector3 push = chassis_.getTotalForce() * chassis_.getInvMass();
    const bool pushed = chassis_.getLinearVelocity().length() >= kPushSpeed ||
                        chassis_.getAngularVelocity().length() >= kPushSpeed || push.y() > kPushAcceleration ||
                        btVector3(push.x(), 0, push.z()).length() > kPushAcceleration ||
                        !chassis_.getTotalTorque().fuzzyZero();
    if (command.engine == 0.f && command.steer == rest_steer_ && !pushed &&
        chassis_.getActivationState() == ISLAND_SLEEPING)
      return;
    wake();
  }
  const float mass = settings_.chassis_mass;
  const float speed_kmh = vehicle_->getCurrentSpeedKmHour();
  float engine = std::clamp(command.engine, -1.f, 1.f);
  if ((engine > 0.f && speed_kmh >= car.max_speed_kmh) || (engine < 0.f && -speed_kmh >= car.max_reverse_kmh))
    engine = 0.f;
  const float brake = std::clamp(command.brake, 0.f, 1.f);

  // The engine pushes each wheel with a force; a brake holds each wheel with
  // at most an impulse per step. Both are shared over the four wheels.
  const float engine_force = engine * std::max(car.acceleration_mps2, 0.f) * mass / kWheels;
  float deceleration = brake * std::max(car.brake_mps2, 0.f);
  if (engine == 0.f) deceleration += std::max(car.coast_mps2, 0.f);
  const float brake_impulse = deceleration * mass * dt / kWheels;
  // Bullet turns the wheels about +y: a positive angle swings +z toward +x, right.
  const float steer_rad = glm::radians(std::clamp(command.steer, -1.f, 1.f) * car.max_steer_deg);

  for (int i = 0; i < kWheels; ++i) {
    vehicle_->applyEngineForce(engine_force, i);
    vehicle_->setBrake(engine_force == 0.f ? brake_impulse : 0.f, i);
    vehicle_->setSteeringValue(i < 2 ? steer_rad : 0.f, i);
  }
}

VehicleReport BulletVehicle::report() const {
  VehicleReport report;
  report.simulated = in_world_;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++report.wheels_on_ground;
  return report;
}

}  // namespace engine
