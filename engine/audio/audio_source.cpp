/*
 * Keeps a source's playback state by the clock: play() and stop() set it, update() moves it on and
 * ends or wraps it. No sound is made here; the play count tells the output about restarts.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

void AudioSource::play() {
  if (!is_live()) return;
  playing_ = true;
  time_s_ = 0.f;
  // Counts up even when already playing; otherwise the device would take the restart for the same
  // play and go on from the old position.
  ++play_count_;
}

void AudioSource::stop() {
  playing_ = false;
  time_s_ = 0.f;
}

void AudioSource::on_enable() {
  if (play_on_enable) play();
}

void AudioSource::update() {
  if (!playing_ || global_pause_) return;
  time_s_ += world().time().unscaled_delta;
  if (length_s <= 0.f || time_s_ < length_s) return;
  // Wrapping keeps the overshoot: 2.5 s into a 2 s loop becomes 0.5 s, not 0.
  if (loop) time_s_ = std::fmod(time_s_, length_s);
  else stop();
}

AudioGroup AudioSource::audio_group() const {
  AudioGroup g = AudioGroup::Effects;
  audio_group_named(group, g);
  return g;
}

void AudioSource::check(const AudioSource& source, std::vector<std::string>& problems) {
  AudioGroup g = AudioGroup::Effects;
  if (!audio_group_named(source.group, g))
    problems.push_back("group '" + source.group + "' is none of effects, music");
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field<&AudioSource::clip>("clip")
      .field<&AudioSource::loop>("loop")
      .field<&AudioSource::volume>("volume")
      .field<&AudioSource::play_on_enable>("play_on_enable")
      .field<&AudioSource::spatial>("spatial")
      .field<&AudioSource::length_s>("length_s")
      .field<&AudioSource::group>("group")
      .op<&AudioSource::play>("play")
      .op<&AudioSource::stop>("stop")
      .validator<&AudioSource::check>();
}

}  // namespace engine
