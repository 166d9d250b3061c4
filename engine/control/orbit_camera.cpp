/*
 * Places a camera on a sphere around the player and eases it toward the requested angles.
 * late_update() adds mouse turning, picks the angles for this frame and hands them to place(), as
 * snap() does without easing them. With collision on, place() uses clear_distance() first to
 * choose a steeper pitch and then to choose the distance, and both carry over to the next frame.
 */
#include "engine/control/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/bullet_backend.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Vec3 OrbitCamera::look_at_point() const { return player->position() + kUp * height; }

Quat OrbitCamera::orbit_rotation(float angle_h_deg, float angle_v_deg) {
  // A positive Euler x tips the view down, so the pitch is negated: angleV -30 becomes x +30,
  // looking down.
  return quat_from_euler_deg(Vec3(-angle_v_deg, angle_h_deg, 0.f));
}

Vec3 OrbitCamera::orbit_position(float angle_h_deg, float angle_v_deg) const {
  return look_at_point() - orbit_rotation(angle_h_deg, angle_v_deg) * kForward * distance;
}

float OrbitCamera::clear_distance(const Vec3& look, const Vec3& back) const {
  BulletBackend* physics = bullet_backend(world());
  if (!physics) return distance;
  const Rigidbody* own = nullptr;
  // The nearest Rigidbody at or above the player goes to the raycast as the body to leave out; it
  // stays null when there is none.
  for (const GameObject* o = player.get(); o && !own; o = o->parent()) own = o->get_component<Rigidbody>();
  const float reach = distance + collide_margin_m;
  const PhysicsHit hit = physics->raycast(world(), look, look + back * reach, own);
  if (!hit.hit) return distance;
  // The ray runs one margin past the orbit, so a wall just behind the camera counts too. With
  // distance 4 and margin 0.3 the reach is 4.3, and a hit at fraction 0.5 gives 2.15 - 0.3 = 1.85.
  // The lower bound is capped at distance to keep the clamp's bounds in order on a very small
  // orbit.
  return std::clamp(hit.fraction * reach - collide_margin_m, std::min(collide_min_distance_m, distance), distance);
}

void OrbitCamera::place(float angle_h_deg, float angle_v_deg) {
  const Vec3 look = look_at_point();
  float pitch = angle_v_deg;
  float d = distance;
  if (collide) {
    // Blocked close by (the hero beside the parked ambulance, the orbit on
    // its far side): look down from higher up, where the way is clear.
    auto back = [angle_h_deg](float v) { return -(orbit_rotation(angle_h_deg, v) * kForward); };
    float lift = 0.f;
    // With distance 4 the way must be clear for 2.8. From angleV -10 the loop tries -20, -30 and
    // so on down to -80 and takes the first that passes; if none does, lift stays 0 and the camera
    // is only pulled in.
    if (clear_distance(look, back(pitch)) < kClearShare * distance)
      for (float extra = kLiftStepDeg; angle_v_deg - extra >= kLowestPitchDeg; extra += kLiftStepDeg)
        if (clear_distance(look, back(angle_v_deg - extra)) >= kClearShare * distance) {
          lift = extra;
          break;
        }
    const float ease = smoothing > 0.f ? 1.f - std::exp(-world().time().delta / smoothing) : 1.f;
    // A negative current_distance_ marks the first placement since enabling, which takes the lift
    // whole instead of easing from an old one.
    current_lift_ = current_distance_ < 0.f ? lift : current_lift_ + (lift - current_lift_) * ease;
    pitch = angle_v_deg - current_lift_;
    // In at once, out again smoothly.
    const float clear = clear_distance(look, back(pitch));
    d = current_distance_ >= 0.f && clear > current_distance_ ? current_distance_ + (clear - current_distance_) * ease
                                                              : clear;
    current_distance_ = d;
  }
  const Quat rotation = orbit_rotation(angle_h_deg, pitch);
  game_object().set_position_and_rotation(look - rotation * kForward * d, rotation);
  // The angles are stored without the lift, so late_update() eases between requested angles and
  // the lift is not added twice.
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
  // The exponential makes the easing independent of frame rate: two frames of 0.01 s close the
  // same share of the gap as one of 0.02 s.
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
      .field<&OrbitCamera::smoothing>("smoothing")
      .field<&OrbitCamera::collide>("collide")
      .field<&OrbitCamera::collide_margin_m>("collide_margin_m")
      .field<&OrbitCamera::collide_min_distance_m>("collide_min_distance_m");
}

}  // namespace engine
