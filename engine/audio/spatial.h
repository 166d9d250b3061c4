#pragma once
// How loud a spatial source is in each ear: it fades with its distance from
// the listener (the active camera) and leans towards the side it is on.
#include "engine/core/math.h"

namespace engine {

struct StereoGain {
  float left = 1.f;   // 0..1
  float right = 1.f;  // 0..1
};

struct Listener {
  Vec3 position{0.f};
  Vec3 right = kRight;  // unit vector to the listener's right
};

struct Attenuation {
  float reference_m = 2.f;  // metres, > 0: full loudness up to here, then falls as reference / distance
  float silent_m = 80.f;    // metres, > reference_m: faded out completely from here on
  float pan = 0.6f;         // 0..1: how far a source fully to one side leaves the other ear (1: silent)
};

StereoGain spatial_gain(const Vec3& source, const Listener& listener, const Attenuation& attenuation = {});

}  // namespace engine
