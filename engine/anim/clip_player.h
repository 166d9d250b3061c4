#pragma once
// ClipPlayer: plays one of its named clips at a time on its object and the
// children the clip's tracks name, and runs the clip's events.
//
// The AnimationSystem advances it by the frame's game seconds (scaled by the
// time scale and by the clip's own speed) while it is live, then writes the
// sampled pose. A looping clip plays until stopped; any other ends at its
// length holding its last pose. Events run once each time play time crosses
// them, so once per loop. It stops when it stops being live and starts
// `play_on_enable` each time it becomes live. Clip speeds are kept per clip
// and survive stopping and playing again.
//
// A clip is played under its name in `clips`; `clip_files` lets a name play
// a file of another name, so models of different shapes each answer to the
// same name with clips of their own:
//   clips: [Walk, Death]
//   clip_files: {Death: BearDeath}   # "Death" plays animations/BearDeath.yaml
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct AnimationClip;
class AnimationSystem;

class ClipPlayer : public Component {
 public:
  List<std::string> clips;     // the clips it may play, by name (content/animations/NAME.yaml)
  std::map<std::string, std::string> clip_files;  // name in `clips` -> the clip file it plays
  std::string play_on_enable;  // "" = none

  // Plays the named clip from its start, stopping the one playing; a clip
  // that is already playing goes on where it is. A name not in `clips` logs
  // an error and changes nothing. On a player that is not live the clip
  // waits and plays from the moment the player is live again.
  void play(const std::string& name);
  void stop();
  bool is_playing(std::string_view name) const;
  bool is_playing() const { return playing_; }
  // The name of the clip playing (or last played), "" when none.
  const std::string& current_clip() const;
  // Seconds into the playing clip.
  float time() const;

  // Playback speed of one clip, 1 by default, >= 0 (0 holds it still).
  void set_speed(std::string_view name, float speed);
  float speed(std::string_view name) const;

  void on_enable() override;
  void on_disable() override { stop(); }

  // Called by the AnimationSystem once a frame while live.
  void animate(float dt);

  static void reflect(TypeBuilder<ClipPlayer>& t);

 private:
  friend class AnimationSystem;

  int index_of(std::string_view name) const;
  // The clip file that `name` plays.
  const std::string& file_of(const std::string& name) const;
  void report_once(const std::string& key, const std::string& message);
  void bind(const AnimationClip& clip);
  void apply_pose(float local_time);
  void fire_events(double from, double to, bool from_start);

  std::vector<float> speeds_;  // per entry of `clips`
  int current_ = -1;
  const AnimationClip* clip_ = nullptr;
  double time_ = 0.0;  // seconds of playing (at the clip's speed)
  bool playing_ = false;
  bool fresh_ = false;                    // started since the last update: an event at 0 still fires
  uint32_t generation_ = 0;               // bumped by every play and stop
  std::vector<Ref<GameObject>> targets_;  // per channel of clip_
  std::vector<std::string> reported_;
  bool registered_ = false;  // in the AnimationSystem's list
};

}  // namespace engine
