#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat quat_from_euler_deg(const Vec3& e) {
  // Turns about one axis (a yaw every frame) are the common case: skip the
  // sines and cosines of the zero angles, whose rotations are the identity.
  const Vec3 r = glm::radians(e);
  Quat q = e.y != 0.f ? glm::angleAxis(r.y, kUp) : Quat(1.f, 0.f, 0.f, 0.f);
  if (e.x != 0.f) q = q * glm::angleAxis(r.x, kRight);
  if (e.z != 0.f) q = q * glm::angleAxis(r.z, kForward);
  return q;
}

static float wrap360(float deg) {
  float w = std::fmod(deg, 360.f);
  if (w < 0.f) w += 360.f;
  if (w >= 360.f - 1e-4f) w = 0.f;
  return w;
}

Vec3 euler_deg_from_quat(const Quat& q) {
  // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sin_x = -m[2][1];
  float x, y, z;
  if (std::abs(sin_x) < 0.9999f) {
    x = std::asin(sin_x);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    x = sin_x > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat look_rotation(const Vec3& direction, const Vec3& up) {
  const float len = glm::length(direction);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = direction / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = kRight;
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

float lerp_angle_deg(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.f);
  if (delta > 180.f) delta -= 360.f;
  if (delta < -180.f) delta += 360.f;
  return from + delta * t;
}

}  // namespace engine
