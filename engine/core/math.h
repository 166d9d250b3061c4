#pragma once
// Math conventions: y is up, +z is forward, +x is right; rotations are
// quaternions. Euler angles are degrees applied roll (z), then pitch (x),
// then yaw (y), the order a level designer reads in the scene files.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

Quat quat_from_euler_deg(const Vec3& euler_deg);
// Inverse of quat_from_euler_deg; each angle in [0, 360).
Vec3 euler_deg_from_quat(const Quat& rotation);
// Rotation that turns +z toward `direction` with y kept up.
Quat look_rotation(const Vec3& direction, const Vec3& up = kUp);
float lerp_angle_deg(float from, float to, float t);

}  // namespace engine
