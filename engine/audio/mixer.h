#pragma once
// The software mixer: voices (a clip, where it is, how loud in each ear) in,
// interleaved stereo float frames out. A plain function of its inputs, so it
// is tested without a device; the device calls it from its audio thread.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_group.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/spatial.h"

namespace engine {

struct Voice {
  // Which source and which play() of it this voice is, so a hand-over to
  // the device keeps the position of a sound that goes on and restarts one
  // played again. The mixer itself does not read them.
  uint64_t source_id = 0;
  uint32_t play_count = 0;

  const SoundClip* clip = nullptr;  // at the output's sample rate; not owned
  size_t frame = 0;                 // next frame of the clip to play
  bool loop = false;
  bool ended = false;               // a clip that does not loop has played out
  StereoGain gain;                  // volume and spatial attenuation, per ear
  AudioGroup group = AudioGroup::Effects;  // scaled by its group's gain in the mix
};

// Writes out.size() / 2 stereo frames of every voice's sound, each scaled
// by its group's gain, added up and clamped to -1..1, and moves the voices
// on by as many frames (looping ones wrap, the others end; a voice of a
// silent group moves on too). Paused: silence, and every voice stays where it is.
void mix(std::span<Voice> voices, bool paused, std::span<float> out, const GroupGains& gains = {});

}  // namespace engine
