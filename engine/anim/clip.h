#pragma once
// Animation clips: keyframed poses of an object's children, and events.
//
// A clip file, content/animations/NAME.yaml (the clip's name is the file's):
//
//   length: 1.2                  # seconds, > 0
//   loop: true                   # default false: holds the last pose at the end
//   tracks:
//     - path: Body/ArmL          # a child below the animated object ("" or none: the object itself)
//       position:                # local, metres; keys {t: seconds, v: [x, y, z]}
//         - {t: 0, v: [0, 1, 0]}
//         - {t: 0.6, v: [0, 1.2, 0]}
//       rotation:                # local, Euler degrees, interpolated per angle
//         - {t: 0, v: [0, 0, 0]}
//         - {t: 1.2, v: [0, 360, 0]}   # a whole turn
//       scale:
//         - {t: 0, v: [1, 1, 1]}
//   events:                      # bindings run when play time crosses t
//     - {t: 0.5, component: CutScene1, op: PlayerOn}
//     - {t: 1.0, target: Body/Gun, component: Shooter, op: Fire, arg: 2}
//
// Keys interpolate linearly; before the first key a curve holds the first
// value, after the last the last one. Rotation keys are Euler angles and are
// interpolated angle by angle, so 0 to 360 is a whole turn. An event's target
// is a path below the animated object (default: the animated object itself).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/scene/problems.h"

namespace YAML {
class Node;
}

namespace engine {

enum class TrackProperty : uint8_t { Position, Rotation, Scale };

// Keyframes of one vector: times ascending, one value per time.
struct Curve {
  std::vector<float> times;  // seconds
  std::vector<Vec3> values;
  Vec3 sample(float t) const;
  bool empty() const { return times.empty(); }
};

// One property of one object below the animated object.
struct Channel {
  std::string path;  // "" = the animated object itself
  TrackProperty property = TrackProperty::Position;
  Curve curve;
};

struct ClipEvent {
  float time = 0.f;    // seconds into the clip
  std::string target;  // path below the animated object; "" = the animated object
  Binding binding;     // component, operation and argument; the target is filled in when it fires
  int line = 0;        // where the file declares it, for messages
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds, > 0
  bool loop = false;
  std::vector<Channel> channels;
  std::vector<ClipEvent> events;  // by time

  // Seconds into the clip for `play_time` seconds of playing: wrapped when
  // looping, held at the end otherwise.
  float local_time(double play_time) const;
  const Channel* channel(std::string_view path, TrackProperty property) const;

  // Calls `fire(event)` for every event crossed when play time moves from
  // `from` to `to` (seconds of playing, to >= from), in order; each loop of a
  // looping clip crosses its events again. An event exactly at `from` counts
  // only when `from_start` is set (the first update after the clip started).
  // `fire` returns false to stop (the player was switched or destroyed).
  template <class Fire>
  void crossed_events(double from, double to, bool from_start, Fire&& fire) const;
};

// Reads a clip from parsed YAML; problems are appended with `file` as label.
// Event bindings are checked against the registered types: unknown component
// types and operations, and arguments of the wrong kind, are problems.
void read_clip(const YAML::Node& document, const std::string& file, AnimationClip& clip, Problems& problems);

// ---------------------------------------------------------------------------

template <class Fire>
void AnimationClip::crossed_events(double from, double to, bool from_start, Fire&& fire) const {
  if (events.empty() || to < from) return;
  const double len = length;
  if (!loop) {
    for (const ClipEvent& e : events) {
      const double t = e.time;
      const bool crossed = (t > from || (from_start && t == from)) && t <= to;
      if (crossed && !fire(e)) return;
    }
    return;
  }
  // Loop by loop; a frame longer than many loops still visits each one, up
  // to a bound that keeps a stalled frame from hanging the game.
  constexpr long kMaxLoopsPerUpdate = 64;
  const long first = static_cast<long>(from / len);
  long last = static_cast<long>(to / len);
  if (last - first > kMaxLoopsPerUpdate) last = first + kMaxLoopsPerUpdate;
  for (long k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * len;
    for (const ClipEvent& e : events) {
      const double t = base + e.time;
      const bool crossed = (t > from || (from_start && t == from)) && t <= to;
      if (crossed && !fire(e)) return;
    }
  }
}

}  // namespace engine
