/*
 * Checks `mix()`, which adds up voices into a buffer of interleaved stereo floats. The playing
 * position and the ended flag live in the voices and are updated in place, so a second call with
 * the same vector goes on where the first stopped. Most tests read only the left channel, through
 * a helper that fills the buffer with junk beforehand.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A mono clip of the given samples.
SoundClip clip_of(std::vector<float> samples) {
  SoundClip clip;
  clip.sample_rate_hz = 8000;
  clip.channels = 1;
  clip.samples = std::move(samples);
  return clip;
}

// The voice only points at the clip, so the clip has to outlive it; the tests keep theirs in named
// locals.
Voice voice_of(const SoundClip& clip, float gain = 1.f, bool loop = false) {
  Voice v;
  v.clip = &clip;
  v.loop = loop;
  v.gain = {gain, gain};
  return v;
}

// The left channel of `frames` mixed stereo frames.
std::vector<float> mix_left(std::vector<Voice>& voices, size_t frames, bool paused = false) {
  std::vector<float> out(2 * frames, 123.f);  // garbage: mix() must overwrite it
  mix(voices, paused, out);
  std::vector<float> left;
  // Left samples are at the even places and right ones at the odd places.
  for (size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
  return left;
}

TEST(Mixer, VolumeScalesEachEarAndVoicesAddUp) {
  const SoundClip a = clip_of({0.5f, 0.5f, 0.5f});
  const SoundClip b = clip_of({0.1f, -0.2f, 0.3f});
  std::vector<Voice> voices{voice_of(a, 0.5f), voice_of(b)};
  // Now the first voice is heard on the left only. Frame 0 is 0.5 * 0.5 + 0.1 = 0.35 on the left
  // and 0.1 on the right; frame 2 is 0.25 + 0.3 = 0.55 and 0.3.
  voices[0].gain.right = 0.f;
  std::vector<float> out(6);
  mix(voices, false, out);
  const float expected[] = {0.35f, 0.1f, 0.05f, -0.2f, 0.55f, 0.3f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
}

TEST(Mixer, StereoClipsKeepTheirSides) {
  SoundClip stereo = clip_of({0.2f, -0.4f, 0.6f, -0.8f});
  // The same four samples now count as two frames of left and right, which must come out in their
  // own ears.
  stereo.channels = 2;
  std::vector<Voice> voices{voice_of(stereo)};
  std::vector<float> out(4);
  mix(voices, false, out);
  EXPECT_EQ(out, (std::vector<float>{0.2f, -0.4f, 0.6f, -0.8f}));
}

struct EndCase {
  const char* name;
  bool loop;
  std::vector<float> left;  // of 7 frames from a 3-frame clip 1, 2, 3 (tenths)
  // Seven frames of a 3-frame loop wrap twice and leave the position at 7 - 6 = 1. Without the
  // loop it stops at 3, the clip's length, and the rest of the buffer is silent.
  size_t frame_after;
  bool ended;
};

TEST(Mixer, AClipWrapsWhenItLoopsAndEndsWhenItDoesNot) {
  const SoundClip clip = clip_of({0.1f, 0.2f, 0.3f});
  const EndCase cases[] = {
      {"looping", true, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}, 1, false},
      {"not looping", false, {0.1f, 0.2f, 0.3f, 0.f, 0.f, 0.f, 0.f}, 3, true},
  };
  for (const EndCase& c : cases) {
    std::vector<Voice> voices{voice_of(clip, 1.f, c.loop)};
    const std::vector<float> left = mix_left(voices, 7);
    for (size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], c.left[i]) << c.name << ", frame " << i;
    EXPECT_EQ(voices[0].frame, c.frame_after) << c.name;
    EXPECT_EQ(voices[0].ended, c.ended) << c.name;
  }
}

TEST(Mixer, PlaybackGoesOnAcrossBuffers) {
  const SoundClip clip = clip_of({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  std::vector<Voice> voices{voice_of(clip, 1.f, true)};
  // This leaves the voice at frame 2. The next call reads frames 2, 3 and 4 and wraps to 0 within
  // the same buffer.
  EXPECT_EQ(mix_left(voices, 2), (std::vector<float>{0.1f, 0.2f}));
  EXPECT_EQ(mix_left(voices, 4), (std::vector<float>{0.3f, 0.4f, 0.5f, 0.1f}));
}

TEST(Mixer, EndedAndEmptyVoicesAreSilent) {
  const SoundClip clip = clip_of({0.5f});
  const SoundClip empty = clip_of({});
  Voice ended = voice_of(clip);
  ended.ended = true;
  Voice no_clip;
  // Three ways to have nothing to play: already ended, no clip set, and a clip without frames. The
  // last one loops, where wrapping would never reach a frame to play.
  std::vector<Voice> voices{ended, no_clip, voice_of(empty, 1.f, true)};
  EXPECT_EQ(mix_left(voices, 3), (std::vector<float>(3, 0.f)));
}

TEST(Mixer, TheGlobalPauseIsSilentAndKeepsEveryPosition) {
  const SoundClip clip = clip_of({0.1f, 0.2f, 0.3f, 0.4f});
  std::vector<Voice> voices{voice_of(clip, 1.f, true), voice_of(clip)};
  // Moves both voices to frame 1 so that the pause has a position to keep; the samples are not
  // needed.
  mix_left(voices, 1);
  EXPECT_EQ(mix_left(voices, 3, true), (std::vector<float>(3, 0.f)));
  // Frame 1 holds 0.2, so the first frame after the pause is 0.2 + 0.2 = 0.4. Had the position
  // moved on during the pause, the sum would differ.
  EXPECT_EQ(voices[0].frame, 1u);
  EXPECT_EQ(voices[1].frame, 1u);
  EXPECT_FALSE(voices[1].ended);
  // Unpaused, both go on from where they were.
  EXPECT_EQ(mix_left(voices, 1), (std::vector<float>{0.4f}));
}

TEST(Mixer, LoudMixesSaturateInsteadOfWrapping) {
  // No single sample goes beyond 1, so only the sum can be what is clamped: 0.4 is harmless alone,
  // but three of them make 1.2.
  const SoundClip loud = clip_of({0.9f, -0.9f, 0.4f});
  std::vector<Voice> voices{voice_of(loud), voice_of(loud), voice_of(loud)};
  // 2.7, -2.7 clamp; 1.2 clamps too.
  EXPECT_EQ(mix_left(voices, 3), (std::vector<float>{1.f, -1.f, 1.f}));
}

}  // namespace
}  // namespace engine
