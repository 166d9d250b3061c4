/*
 * Flies a vehicle by setting its transform directly in each physics step, while a list shared by
 * all flight systems records who was enabled last. Enabling puts a system at the end of that list
 * and disabling takes it out, so active() only has to search backwards for a live one. Each step
 * takes the stick from code or from the player, turns the heading, eases the roll, then moves and
 * clamps the position.
 */
#include "engine/control/flight_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/control/control_input.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {
// Flight systems in the order they were enabled; the last live one flies.
std::vector<Handle>& enabled_order() {
  static std::vector<Handle> order;
  return order;
}
constexpr float kBankEaseRate = 4.f;  // per second: how fast the roll follows the turn
}  // namespace

FlightSystem* FlightSystem::active() {
  auto& order = enabled_order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // The downcast holds because on_enable() is the only place that adds handles, and it adds its
    // own.
    auto* flight = static_cast<FlightSystem*>(static_cast<Component*>(HandleTable::resolve(*it)));
    if (flight && flight->is_live()) return flight;
  }
  return nullptr;
}

void FlightSystem::set_steer_input(const Vec2& steer) {
  has_code_input_ = true;
  code_input_ = OnScreenJoystick::clamp_to_unit_circle(steer);
}

void FlightSystem::on_wake() {
  if (!game_object().get_component<Rigidbody>()) game_object().add_component<Rigidbody>();
}

void FlightSystem::on_enable() {
  auto& order = enabled_order();
  // Erasing first keeps one entry per system and moves a system enabled again to the end, where
  // active() looks first.
  std::erase(order, handle());
  order.push_back(handle());
  bank_ = 0.f;
  if (auto* body = game_object().get_component<Rigidbody>()) {
    body->set_kinematic(true);
    body->use_gravity = false;
  }
}

void FlightSystem::on_disable() { std::erase(enabled_order(), handle()); }

void FlightSystem::fixed_update() {
  const float dt = world().time().delta;
  const Vec2 stick = has_code_input_ ? code_input_ : player_stick(world(), joystick, found_joystick_);

  // The heading is read back every step: the game may have turned or placed the vehicle.
  GameObject& o = game_object();
  const Vec3 forward = o.forward();
  // Taking x before z gives 0 along +z and 90 along +x. When the nose is almost vertical the level
  // part vanishes, so the last heading is kept.
  if (forward.x * forward.x + forward.z * forward.z > 1e-6f) heading_ = glm::degrees(std::atan2(forward.x, forward.z));
  // fmod keeps the sign, so the heading lies between -360 and 360, not 0 and 360.
  heading_ = std::fmod(heading_ + stick.x * turn_rate_dps * dt, 360.f);
  const float wanted_bank = -stick.x * bank_deg;
  // A step of 0.02 s closes 0.08 of the gap; the cap at 1 stops a long step from overshooting.
  bank_ += (wanted_bank - bank_) * std::min(1.f, kBankEaseRate * dt);

  const float r = glm::radians(heading_);
  Vec3 position = o.position() + Vec3(std::sin(r), 0.f, std::cos(r)) * speed * dt;
  // std::clamp needs its lower bound first, so the two limits are ordered here in case they were
  // set the wrong way round.
  position.y = std::clamp(position.y + stick.y * climb_rate_mps * dt, std::min(min_altitude, max_altitude),
                          std::max(min_altitude, max_altitude));
  o.set_position_and_rotation(position, quat_from_euler_deg(Vec3(0.f, heading_, bank_)));
}

void FlightSystem::reflect(TypeBuilder<FlightSystem>& t) {
  t.field<&FlightSystem::speed>("speed")
      .field<&FlightSystem::turn_rate_dps>("turn_rate_dps")
      .field<&FlightSystem::climb_rate_mps>("climb_rate_mps")
      .field<&FlightSystem::bank_deg>("bank_deg")
      .field<&FlightSystem::min_altitude>("min_altitude")
      .field<&FlightSystem::max_altitude>("max_altitude")
      .field<&FlightSystem::joystick>("joystick");
}

}  // namespace engine
