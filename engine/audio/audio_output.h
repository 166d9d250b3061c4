#pragma once
// AudioOutput: the game's sound, in a window. Plugged into the World as a
// system; at the end of every frame it hands the device the voices of the
// playing sources, heard from the active camera.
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

class AudioOutput final : public WorldSystem {
 public:
  explicit AudioOutput(Log& log) : log_(log) { voices_.reserve(AudioDevice::kMaxVoices); }

  // Opens the device and decodes the catalogue's sounds at its rate; false
  // (logged) when there is no device.
  bool open(const std::filesystem::path& content_root);
  void close() { device_.close(); }
  const SoundBank& bank() const { return bank_; }

  void end_frame(World& world) override;

 private:
  Log& log_;
  SoundBank bank_;  // declared before the device: outlives the clips it plays
  AudioDevice device_;
  std::vector<Voice> voices_;
};

// The voices of every playing source of the world whose clip the bank
// holds, in hierarchy order, with volume and, for spatial sources, the
// attenuation to the active camera (heard flat when there is none). Sets
// each such source's length_s to its clip's, so it ends or wraps with it.
void collect_voices(World& world, const SoundBank& bank, std::vector<Voice>& out);

}  // namespace engine
