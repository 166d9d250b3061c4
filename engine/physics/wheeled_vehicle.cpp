/*
 * Derives the car's signed speed from its chassis body and registers the wheel and driving tuning
 * by name. The command and report stay out of reflection, since they are exchanged with the
 * simulation at every step.
 */
#include "engine/physics/wheeled_vehicle.h"

#include "engine/physics/rigidbody.h"

namespace engine {

float WheeledVehicle::forward_speed_mps() const {
  const Rigidbody* body = game_object().get_component<Rigidbody>();
  // The projection drops sideways sliding: velocity (3, 0, 4) with forward along +z gives 4, and
  // rolling backwards gives a negative value. A car without a Rigidbody reads as standing still.
  return body ? glm::dot(body->velocity, game_object().forward()) : 0.f;
}

void WheeledVehicle::reflect(TypeBuilder<WheeledVehicle>& t) {
  t.field<&WheeledVehicle::wheel_radius>("wheel_radius")
      .field<&WheeledVehicle::track>("track")
      .field<&WheeledVehicle::wheelbase>("wheelbase")
      .field<&WheeledVehicle::wheel_height>("wheel_height")
      .field<&WheeledVehicle::axle_offset>("axle_offset")
      .field<&WheeledVehicle::suspension_rest>("suspension_rest")
      .field<&WheeledVehicle::suspension_stiffness>("suspension_stiffness")
      .field<&WheeledVehicle::suspension_damping>("suspension_damping")
      .field<&WheeledVehicle::suspension_compression>("suspension_compression")
      .field<&WheeledVehicle::wheel_friction>("wheel_friction")
      .field<&WheeledVehicle::roll_influence>("roll_influence")
      .field<&WheeledVehicle::acceleration_mps2>("acceleration_mps2")
      .field<&WheeledVehicle::brake_mps2>("brake_mps2")
      .field<&WheeledVehicle::coast_mps2>("coast_mps2")
      .field<&WheeledVehicle::max_speed_kmh>("max_speed_kmh")
      .field<&WheeledVehicle::max_reverse_kmh>("max_reverse_kmh")
      .field<&WheeledVehicle::max_steer_deg>("max_steer_deg");
}

}  // namespace engine
