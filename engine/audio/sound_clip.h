#pragma once
// SoundClip: a sound decoded once into float samples, ready to mix.
#include <cstddef>
#include <vector>

namespace engine {

struct SoundClip {
  int sample_rate_hz = 0;
  int channels = 1;            // 1 (mono) or 2 (stereo, interleaved left, right)
  std::vector<float> samples;  // -1..1

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float length_s() const {
    return sample_rate_hz > 0 ? static_cast<float>(frames()) / static_cast<float>(sample_rate_hz) : 0.f;
  }
};

}  // namespace engine
