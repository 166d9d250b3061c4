/*
 * Turns the world's playing sources into a list of voices at the end of each frame and submits it
 * to the device. open() comes first, because the bank decodes at the rate the device settled on.
 * Positions within clips are not tracked here: the device carries them over from frame to frame.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace engine {

namespace {
// Index in the high half, generation in the low: index 2, generation 5 gives 0x200000005. The same
// index under a new generation is thus a different source to the device.
uint64_t source_id(const AudioSource& source) {
  const Handle h = source.handle();
  return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}
}  // namespace

bool AudioOutput::open(const std::filesystem::path& content_root) {
  std::string error;
  if (!device_.open(error)) {
    log_.info("audio: no sound device (" + error + "); playing without sound");
    return false;
  }
  // This destroys clips of an earlier bank. Opening the device has already closed the old stream
  // and emptied its voices, so none still points at them.
  bank_ = SoundBank(device_.sample_rate_hz());
  for (const Problem& p : bank_.load(content_root)) log_.error(p.to_string());
  log_.info("audio: " + device_.description() + ", " + std::to_string(bank_.size()) + " sounds");
  return true;
}

void AudioOutput::end_frame(World& world) {
  collect_voices(world, bank_, listener_ ? listener_(world) : nullptr, voices_);
  device_.submit(voices_, AudioSource::global_pause(), gains_);
}

void collect_voices(World& world, const SoundBank& bank, const GameObject* heard_from, std::vector<Voice>& out) {
  out.clear();
  Listener listener;
  if (heard_from) {
    listener.position = heard_from->position();
    listener.right = heard_from->right();
  }
  world.for_each_object([&](GameObject& object) {
    if (!object.active_in_hierarchy()) return;
    for (const auto& component : object.components()) {
      auto* source = dynamic_cast<AudioSource*>(component.get());
      if (!source || !source->is_live() || !source->is_playing()) continue;
      const SoundClip* clip = bank.find(source->clip.name);
      if (!clip) continue;
      source->length_s = clip->length_s();
      const float volume = std::clamp(source->volume, 0.f, 1.f);
      StereoGain gain{volume, volume};
      // The ear gains multiply the clamped volume: 0.5 with 0.4 heard on the left gives 0.2.
      if (source->spatial && heard_from) {
        const StereoGain heard = spatial_gain(object.position(), listener);
        gain = {volume * heard.left, volume * heard.right};
      }
      out.push_back({.source_id = source_id(*source),
                     .play_count = source->play_count(),
                     .clip = clip,
                     .loop = source->loop,
                     .gain = gain,
                     .group = source->audio_group()});
    }
  });
}

}  // namespace engine
