#pragma once
// AudioOutput: the game's sound, in a window. Plugged into the World as a
// system; at the end of every frame it hands the device the voices of the
// playing sources, heard from the listener it is given: the app passes the
// active camera's object (engine/render/camera.h), so sound needs nothing of
// the renderer.
//
// Headless runs have none: no device, no decoding, and AudioSource keeps its
// time-based playback alone. When no device can be opened the output logs
// one line and stays out of the frame, so the game plays on silently.
#include <filesystem>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/world.h"

namespace engine {

// Where the world is heard from this frame: the object whose position and
// right the spatial sources are heard against; nullptr hears them flat.
using ListenerOf = const GameObject* (*)(const World& world);

class AudioOutput final : public WorldSystem {
 public:
  AudioOutput(Log& log, ListenerOf listener) : log_(log), listener_(listener) {
    voices_.reserve(AudioDevice::kMaxVoices);
  }

  // Opens the device and decodes the catalogue's sounds at its rate; false
  // (logged) when there is no device.
  bool open(const std::filesystem::path& content_root);
  void close() { device_.close(); }
  const SoundBank& bank() const { return bank_; }
  // The gain of each group (music, effects) from the next frame on: the
  // player's volume settings.
  void set_group_gains(const GroupGains& gains) { gains_ = gains; }
  const GroupGains& group_gains() const { return gains_; }

  void end_frame(World& world) override;

 private:
  Log& log_;
  ListenerOf listener_;
  SoundBank bank_;  // declared before the device: outlives the clips it plays
  AudioDevice device_;
  std::vector<Voice> voices_;
  GroupGains gains_;
};

// The voices of every playing source of the world whose clip the bank
// holds, in hierarchy order, with volume, group and, for spatial sources,
// the attenuation to `listener` (heard flat when there is none). Sets each such
// source's length_s to its clip's, so it ends or wraps with it.
void collect_voices(World& world, const SoundBank& bank, const GameObject* listener, std::vector<Voice>& out);

}  // namespace engine
