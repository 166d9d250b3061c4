#include "engine/control/orbit_camera.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

Vec3 OrbitCamera::look_at_point() const { return player->position() + kUp * height; }

Quat OrbitCamera::orbit_rotation(float angle_h_deg, float angle_v_deg) {
  return quat_from_euler_deg(Vec3(-angle_v_deg, angle_h_deg, 0.f));
}

Vec3 OrbitCamera::orbit_position(float angle_h_deg, float angle_v_deg) const {
  return look_at_point() - orbit_rotation(angle_h_deg, angle_v_deg) * kForward * distance;
}

void OrbitCamera::place(float angle_h_deg, float angle_v_deg) {
  game_object().set_position_and_rotation(orbit_position(angle_h_deg, angle_v_deg),
                                          orbit_rotation(angle_h_deg, angle_v_deg));
  current_h_ = angle_h_deg;
  current_v_ = angle_v_deg;
  has_current_ = true;
}

void OrbitCamera::snap() {
  if (player) place(angleH, angleV);
}

void OrbitCamera::late_update() {
  if (!player) return;
  if (mouse_x_turn_deg != 0.f) angleH += world().input().axis("Mouse X") * mouse_x_turn_deg;
  if (smoothing <= 0.f || !has_current_) {
    place(angleH, angleV);
    return;
  }
  const float t = 1.f - std::exp(-world().time().delta / smoothing);
  place(lerp_angle_deg(current_h_, angleH, t), lerp_angle_deg(current_v_, angleV, t));
}

void OrbitCamera::reflect(TypeBuilder<OrbitCamera>& t) {
  t.field<&OrbitCamera::angleH>("angleH")
      .field<&OrbitCamera::angleV>("angleV")
      .field<&OrbitCamera::player>("player")
      .field<&OrbitCamera::distance>("distance")
      .field<&OrbitCamera::mouse_x_turn_deg>("mouse_x_turn_deg")
      .field<&OrbitCamera::height>("height")
      .field<&OrbitCamera::smoothing>("smoothing");
}

}  // namespace engine
