/*
 * Opens an SDL output and feeds it from the mixer on SDL's audio thread. submit() builds the next
 * voice list from the playing one under the device lock and swaps the two. The callback mixes that
 * list in place and moves each voice's frame on, and the next submit() picks those positions up.
 * Until open() succeeds, submit() does nothing.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
constexpr int kPreferredRateHz = 44100;
constexpr Uint16 kBufferFrames = 1024;  // ~23 ms at 44.1 kHz
}  // namespace

AudioDevice::AudioDevice() {
  playing_.reserve(kMaxVoices);
  incoming_.reserve(kMaxVoices);
}

bool AudioDevice::open(std::string& error) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Set before the device is opened, so that close() on the failure path below also quits the
  // subsystem.
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kPreferredRateHz;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from the request; SDL converts the rest, so the callback can count on
  // stereo float.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    close();
    return false;
  }
  sample_rate_hz_ = have.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) + " Hz, " +
                 std::to_string(have.samples) + " frames";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
  sample_rate_hz_ = 0;
  playing_.clear();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void carry_over(std::span<const Voice> playing, std::span<const Voice> next, size_t limit, std::vector<Voice>& out) {
  out.clear();
  for (const Voice& voice : next.first(std::min(next.size(), limit))) {
    Voice& kept = out.emplace_back(voice);
    kept.frame = 0;
    kept.ended = false;
    // A source at play count 3 and frame 5000 goes on from 5000; played again, its count is 4,
    // nothing matches and it starts from 0.
    auto same = std::find_if(playing.begin(), playing.end(), [&](const Voice& v) {
      return v.source_id == voice.source_id && v.play_count == voice.play_count && v.clip == voice.clip;
    });
    if (same != playing.end()) {
      kept.frame = same->frame;
      kept.ended = same->ended;
    }
  }
}

void AudioDevice::submit(std::span<const Voice> voices, bool paused, const GroupGains& gains) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  carry_over(playing_, voices, kMaxVoices, incoming_);
  // Swapping keeps the reserved storage of both lists in use, with no allocation under the lock.
  playing_.swap(incoming_);
  paused_ = paused;
  gains_ = gains;
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto& device = *static_cast<AudioDevice*>(self);
  // SDL counts bytes: 1024 stereo frames are 8192 bytes, so 2048 floats.
  const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
  mix(device.playing_, device.paused_, out, device.gains_);
}

}  // namespace engine
