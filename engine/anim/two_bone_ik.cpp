#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to `v` (unit length).
Vec3 perpendicular(const Vec3& v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? kRight : kUp;
  return glm::normalize(glm::cross(v, other));
}

float angle_between(const Vec3& a, const Vec3& b) {
  const float d = glm::dot(glm::normalize(a), glm::normalize(b));
  return std::acos(std::clamp(d, -1.f, 1.f));
}

}  // namespace

Quat rotation_between(const Vec3& from, const Vec3& to) {
  const Vec3 f = glm::normalize(from);
  const Vec3 t = glm::normalize(to);
  const float d = glm::dot(f, t);
  if (d < -0.999999f) return glm::angleAxis(glm::pi<float>(), perpendicular(f));  // opposite: half a turn
  // Half-way quaternion: (1 + cos, sin · axis), normalised.
  return glm::normalize(Quat(1.f + d, glm::cross(f, t)));
}

void solve_two_bone_ik(GameObject& upper, GameObject& lower, GameObject& end, const Vec3& target,
                       const Vec3& bend_hint) {
  const Vec3 a = upper.position();
  const Vec3 b = lower.position();
  const Vec3 c = end.position();
  const float upper_len = glm::length(b - a);
  const float lower_len = glm::length(c - b);
  if (upper_len < kTiny || lower_len < kTiny) return;

  // 1. The elbow: open or close it so shoulder to hand spans the distance
  //    to the target, as far as the bones allow.
  const float margin = 1e-4f * (upper_len + lower_len);
  const float reach =
      std::clamp(glm::length(target - a), std::abs(upper_len - lower_len) + margin, upper_len + lower_len - margin);
  const float cos_wanted =
      (upper_len * upper_len + lower_len * lower_len - reach * reach) / (2.f * upper_len * lower_len);
  const float wanted = std::acos(std::clamp(cos_wanted, -1.f, 1.f));  // inner angle at the elbow
  const Vec3 to_shoulder = a - b;
  const Vec3 to_hand = c - b;
  const float current = angle_between(to_shoulder, to_hand);
  Vec3 axis = glm::cross(to_shoulder, to_hand);
  if (glm::length(axis) < kTiny * upper_len * lower_len) {
    // Straight: bend so the elbow goes toward the hint.
    axis = glm::cross(bend_hint, to_shoulder);
    if (glm::length(axis) < kTiny * upper_len)
      axis = glm::cross(perpendicular(glm::normalize(to_shoulder)), to_shoulder);
  }
  axis = glm::normalize(axis);
  // Turning the hand about `axis` (through the elbow) by a positive angle opens the elbow.
  lower.set_rotation(glm::angleAxis(wanted - current, axis) * lower.rotation());

  // 2. The shoulder: swing the whole arm so the hand lies on the line to the target.
  const Vec3 hand_now = end.position() - a;
  const Vec3 wanted_dir = target - a;
  if (glm::length(hand_now) < kTiny || glm::length(wanted_dir) < kTiny) return;
  upper.set_rotation(rotation_between(hand_now, wanted_dir) * upper.rotation());
}

}  // namespace engine
