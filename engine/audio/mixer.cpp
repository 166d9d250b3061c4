/*
 * Adds the voices on top of each other into one stereo buffer, then clamps the sum. Each voice's
 * position moves in place, so the next call goes on where this one stopped.
 */
#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine {

namespace {

void add_voice(Voice& voice, float group_gain, std::span<float> out) {
  const SoundClip& clip = *voice.clip;
  const size_t length = clip.frames();
  const size_t frames = out.size() / 2;
  const float* samples = clip.samples.data();
  const float gain_left = voice.gain.left * group_gain, gain_right = voice.gain.right * group_gain;
  for (size_t i = 0; i < frames; ++i) {
    if (voice.frame >= length) {
      if (!voice.loop) {
        voice.ended = true;
        return;
      }
      voice.frame = 0;
    }
    float left = 0.f, right = 0.f;
    if (clip.channels == 1) {
      left = right = samples[voice.frame];
    } else {
      left = samples[2 * voice.frame];
      right = samples[2 * voice.frame + 1];
    }
    out[2 * i] += left * gain_left;
    out[2 * i + 1] += right * gain_right;
    ++voice.frame;
  }
}

}  // namespace

void mix(std::span<Voice> voices, bool paused, std::span<float> out, const GroupGains& gains) {
  std::fill(out.begin(), out.end(), 0.f);
  if (paused) return;
  for (Voice& voice : voices) {
    // An empty clip must not get through: a looping one would wrap to frame 0 and read a sample it
    // does not have.
    if (voice.ended || !voice.clip || voice.clip->frames() == 0) continue;
    add_voice(voice, std::clamp(gains.of(voice.group), 0.f, 1.f), out);
  }
  // Clamped once, after the sum: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after each voice would
  // give 0.4.
  for (float& sample : out) sample = std::clamp(sample, -1.f, 1.f);
}

}  // namespace engine
