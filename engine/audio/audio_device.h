#pragma once
// AudioDevice: the sound card, through SDL. Its audio thread pulls frames
// from the mixer; the game hands it the voices to play once a frame.
//
// Hand-over: submit() takes the device lock (the one SDL holds around the
// callback), merges the new voices into the playing ones, keeping the
// position of each voice that goes on (same source, same play), and lets
// go. Nothing is allocated there nor in the callback: both lists are sized
// for kMaxVoices up front, and voices beyond that are not heard.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

// The hand-over itself: `out` becomes `next` (at most `limit` voices), each
// voice that was already playing (same source, same play, same clip) where
// it had got to; the others from their start. `out` must not be `playing`.
void carry_over(std::span<const Voice> playing, std::span<const Voice> next, size_t limit, std::vector<Voice>& out);

class AudioDevice {
 public:
  static constexpr size_t kMaxVoices = 64;

  AudioDevice();
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output (stereo float, the device's own rate) and starts
  // it. False with SDL's reason when there is no device to open.
  bool open(std::string& error);
  void close();
  bool is_open() const { return device_ != 0; }
  // Frames per second of the open device, 0 when closed.
  int sample_rate_hz() const { return sample_rate_hz_; }
  // "driver, 48000 Hz, 1024 frames" for the log.
  const std::string& description() const { return description_; }

  // The voices to play from now on, the global pause and the groups'
  // gains. Clips must stay alive while the device plays them (until the next
  // submit or close).
  void submit(std::span<const Voice> voices, bool paused, const GroupGains& gains = {});

 private:
  static void callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int sample_rate_hz_ = 0;
  std::string description_;
  bool subsystem_ = false;  // we started SDL's audio subsystem
  // Guarded by the device lock: the callback's state.
  std::vector<Voice> playing_;
  bool paused_ = false;
  GroupGains gains_;
  std::vector<Voice> incoming_;  // submit()'s scratch
};

}  // namespace engine
