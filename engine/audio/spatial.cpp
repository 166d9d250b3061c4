#include "engine/audio/spatial.h"

#include <algorithm>

namespace engine {

StereoGain spatial_gain(const Vec3& source, const Listener& listener, const Attenuation& a) {
  const Vec3 offset = source - listener.position;
  const float distance = glm::length(offset);
  if (distance >= a.silent_m) return {0.f, 0.f};
  // Inverse distance, times a linear fade so it reaches 0 at silent_m.
  const float inverse = distance <= a.reference_m ? 1.f : a.reference_m / distance;
  const float fade = std::clamp((a.silent_m - distance) / (a.silent_m - a.reference_m), 0.f, 1.f);
  const float gain = inverse * fade;
  // -1 fully left .. 1 fully right; a source on the listener is centred.
  const float side = distance > 1e-4f ? glm::dot(offset / distance, listener.right) * a.pan : 0.f;
  return {gain * std::min(1.f, 1.f - side), gain * std::min(1.f, 1.f + side)};
}

}  // namespace engine
