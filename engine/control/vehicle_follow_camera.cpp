/*
 * Keeps a camera behind a vehicle by easing first the heading it looks along and then its
 * position. followed() chooses the object anew each frame, wanted_heading() turns its direction
 * into an angle, and place() moves the camera, aims it and stores the heading the next frame
 * starts from. placed_ remembers whom the camera has settled on, so a change of vehicle goes
 * through snap() instead of a long glide.
 */
#include "engine/control/vehicle_follow_camera.h"

#include <cmath>

#include "engine/control/car_controller.h"
#include "engine/control/flight_system.h"
#include "engine/core/world.h"

namespace engine {

namespace {
Vec3 heading_direction(float heading_deg) {
  const float r = glm::radians(heading_deg);
  return {std::sin(r), 0.f, std::cos(r)};
}
// Share of the gap to close in this step: about 0.63 when dt equals the time constant. The test
// for zero also avoids dividing by it.
float ease(float dt, float time_constant) { return time_constant <= 0.f ? 1.f : 1.f - std::exp(-dt / time_constant); }
}  // namespace

GameObject* VehicleFollowCamera::followed() const {
  if (GameObject* own = target.get()) return own;
  // A vehicle in the air is the one being flown; otherwise the player's car.
  if (FlightSystem* flight = FlightSystem::active()) return &flight->game_object();
  // The registered car can be set and yet not live, so both are checked.
  if (CarController* car = CarController::controllable.get(); car && car->is_live()) return &car->game_object();
  return nullptr;
}

float VehicleFollowCamera::wanted_heading(const GameObject& followed) const {
  Vec3 forward = followed.forward();
  forward.y = 0.f;
  // Pointing straight up or down: keep the heading we have.
  if (glm::dot(forward, forward) < 1e-6f) return heading_;
  float heading = glm::degrees(std::atan2(forward.x, forward.z));
  const auto* car = followed.get_component<CarController>();
  // The sum may pass 180, which is harmless: sine and cosine repeat every 360 degrees and
  // lerp_angle_deg() blends angles.
  if (car && car->reverse_camera) heading += 180.f;
  return heading;
}

void VehicleFollowCamera::place(const GameObject& followed, float heading_deg, const Vec3& position) {
  GameObject& self = game_object();
  self.set_position(position);
  const Vec3 look_at = followed.position() + kUp * look_height;
  // With the camera on the look-at point there is no direction to face, so the old rotation stays.
  if (glm::distance(look_at, position) > 1e-4f) self.look_at(look_at);
  heading_ = heading_deg;
}

void VehicleFollowCamera::snap() {
  GameObject* followed_object = followed();
  if (!followed_object) return;
  const float heading = wanted_heading(*followed_object);
  // At heading 90 with the default distance and height, the camera sits 6.5 toward -x from the
  // vehicle and 2.2 above it.
  place(*followed_object, heading,
        followed_object->position() - heading_direction(heading) * distance + kUp * height);
  placed_ = followed_object;
}

void VehicleFollowCamera::late_update() {
  GameObject* followed_object = followed();
  if (!followed_object) return;
  if (placed_.get() != followed_object) {
    snap();
    return;
  }
  const float dt = world().time().delta;
  const float heading = lerp_angle_deg(heading_, wanted_heading(*followed_object), ease(dt, turn_smoothing));
  // The goal is built from the eased heading, so in a turn the camera swings round on an arc
  // instead of cutting across to the final spot.
  const Vec3 wanted = followed_object->position() - heading_direction(heading) * distance + kUp * height;
  const Vec3 position = glm::mix(game_object().position(), wanted, ease(dt, smoothing));
  place(*followed_object, heading, position);
}

void VehicleFollowCamera::reflect(TypeBuilder<VehicleFollowCamera>& t) {
  t.field<&VehicleFollowCamera::target>("target")
      .field<&VehicleFollowCamera::distance>("distance")
      .field<&VehicleFollowCamera::height>("height")
      .field<&VehicleFollowCamera::look_height>("look_height")
      .field<&VehicleFollowCamera::smoothing>("smoothing")
      .field<&VehicleFollowCamera::turn_smoothing>("turn_smoothing");
}

}  // namespace engine
