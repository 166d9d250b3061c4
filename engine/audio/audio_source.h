#pragma once
// AudioSource: plays one sound clip from its object.
//
// Playback is kept by time, so it runs the same headless and with a device:
// a playing source advances by the frame's real (unscaled) seconds, as sound
// does not slow down with the game's time scale, and not at all while the
// global audio pause is on (the pause keeps every source where it is; they
// still read as playing). A clip of known length (`length_s` > 0) ends by
// itself, or wraps when it loops; of unknown length (0) it plays until stopped.
// A source stops when it stops being live, and starts on becoming live when
// `play_on_enable` is set; play() on a source that is not live does nothing.
// In a window the audio output (audio_output.h) plays the clip and sets
// `length_s` from the decoded sound.
#include <string>
#include <vector>

#include "engine/audio/audio_group.h"
#include "engine/audio/sound.h"
#include "engine/core/reflection.h"

namespace engine {

class AudioSource : public Component {
 public:
  Sound clip;
  bool loop = false;
  float volume = 1.f;            // 0..1
  bool play_on_enable = false;   // start each time it becomes live
  bool spatial = false;          // attenuated by distance from the listener, else heard flat
  float length_s = 0.f;          // clip length in seconds; 0 = unknown (plays until stopped)
  std::string group = "effects";  // "effects" or "music": which volume setting it follows (audio_group.h)

  // Starts the clip from its beginning (again, if it was playing).
  void play();
  void stop();
  bool is_playing() const { return playing_; }
  // Seconds into the clip.
  float time_s() const { return time_s_; }
  // How many times play() has started it: the audio output restarts the
  // sound when this changes.
  uint32_t play_count() const { return play_count_; }

  // Stops every source from advancing, or lets them go on.
  static void set_global_pause(bool paused) { global_pause_ = paused; }
  static bool global_pause() { return global_pause_; }

  void on_enable() override;
  void on_disable() override { stop(); }
  void update() override;

  // The group `group` names; effects when it names none.
  AudioGroup audio_group() const;

  // Content checks: a group there is.
  static void check(const AudioSource& source, std::vector<std::string>& problems);
  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  static inline bool global_pause_ = false;

  bool playing_ = false;
  float time_s_ = 0.f;
  uint32_t play_count_ = 0;
};

}  // namespace engine
