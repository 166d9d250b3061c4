/*
 * Turns a parsed clip document into an AnimationClip and samples the result. read_clip settles the
 * length first, because read_track and read_event check their times against it, and sorts the
 * events last. A key, track or event that fails a check is reported and dropped while reading goes
 * on, so a clip with problems still holds its valid parts. Playback then uses local_time to turn
 * play time into clip time, and Curve::sample to get a value at that time.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_yaml.h"

namespace engine {

Vec3 Curve::sample(float t) const {
  if (times.empty()) return Vec3(0.f);
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // The two early returns leave t strictly between the first and last key, so the first later key
  // is neither begin nor end and both i - 1 and i are valid. With keys at 0 and 0.6 and t = 0.15,
  // i is 1 and f is 0.25.
  const auto next = std::upper_bound(times.begin(), times.end(), t);
  const size_t i = static_cast<size_t>(next - times.begin());
  const float t0 = times[i - 1];
  const float t1 = times[i];
  const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
  return glm::mix(values[i - 1], values[i], f);
}

float AnimationClip::local_time(double play_time) const {
  if (play_time <= 0.0) return 0.f;
  if (!loop) return static_cast<float>(std::min(play_time, static_cast<double>(length)));
  return static_cast<float>(std::fmod(play_time, static_cast<double>(length)));
}

// Returns a pointer into channels, so adding a channel may invalidate it.
const Channel* AnimationClip::channel(std::string_view path, TrackProperty property) const {
  for (const Channel& c : channels)
    if (c.path == path && c.property == property) return &c;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// These words are also the keys read_track looks up in the file, so changing one changes the clip
// format.
const char* property_name(TrackProperty p) {
  switch (p) {
    case TrackProperty::Position: return "position";
    case TrackProperty::Rotation: return "rotation";
    case TrackProperty::Scale: return "scale";
  }
  return "?";
}

void read_curve(AnimYamlReader& in, const YAML::Node& keys, float length, Curve& curve) {
  if (!in.list(keys, "keys")) return;
  for (const auto& key : keys) {
    if (!in.map(key, "a key {t: seconds, v: [x, y, z]}")) continue;
    in.known_keys(key, {"t", "v"}, "a key");
    const YAML::Node t_node = key["t"];
    const YAML::Node v_node = key["v"];
    if (!t_node || !v_node) {
      in.error(key, "a key needs a time t and a value v");
      continue;
    }
    float t = 0.f;
    Vec3 v{0.f};
    if (!in.number(t_node, t) || !in.vec3(v_node, v)) continue;
    if (t < 0.f || t > length) {
      in.error(t_node, "key time " + t_node.Scalar() + " is outside the clip (0 to its length)");
      continue;
    }
    // Compared with the last accepted key, so a rejected one does not block those after it: in a
    // 1.2 s clip, times 0, 5, 0.6 lose only the 5. Equal times are refused too.
    if (!curve.times.empty() && t <= curve.times.back()) {
      in.error(t_node, "keys must be in increasing time order");
      continue;
    }
    curve.times.push_back(t);
    curve.values.push_back(v);
  }
  if (keys.size() == 0) in.error(keys, "a curve needs at least one key");
}

void read_track(AnimYamlReader& in, const YAML::Node& track, float length, AnimationClip& clip) {
  if (!in.map(track, "a track")) return;
  in.known_keys(track, {"path", "position", "rotation", "scale"}, "a track");
  std::string path;
  if (const YAML::Node p = track["path"]) in.text(p, path);
  bool any = false;
  for (TrackProperty property : {TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale}) {
    const YAML::Node keys = track[property_name(property)];
    if (!keys) continue;
    any = true;
    // Looks through the whole clip, so two track entries may share a path as long as they animate
    // different properties.
    if (clip.channel(path, property)) {
      in.error(keys, "a second " + std::string(property_name(property)) + " track for '" + path + "'");
      continue;
    }
    Channel channel{path, property, {}};
    read_curve(in, keys, length, channel.curve);
    // An empty curve samples as zero, which would collapse a scale or move the object to its
    // origin, so a channel without accepted keys is left out.
    if (!channel.curve.empty()) clip.channels.push_back(std::move(channel));
  }
  if (!any) in.error(track, "a track needs position, rotation or scale keys");
}

// Tries int, then bool, then text; a null leaves the argument unset, as if it were not given.
void read_event_arg(AnimYamlReader& in, const YAML::Node& n, BindingArg& arg) {
  if (n.IsNull()) return;
  if (!n.IsScalar()) {
    in.error(n, "expected an int, bool or text argument");
    return;
  }
  const std::string& s = n.Scalar();
  int32_t i = 0;
  Problems ignored;
  // Failing to read as an integer is normal here, so that attempt reports into a list nobody
  // reads.
  AnimYamlReader quiet(in.file(), ignored);
  if (quiet.integer(n, i)) arg = i;
  else if (s == "true" || s == "false") arg = s == "true";
  else arg = s;
}

// The same rules as bindings in scene data: the type and its operation exist
// and the argument is of the operation's kind.
void check_binding(AnimYamlReader& in, const YAML::Node& at, const YAML::Node& arg_node, Binding& b) {
  const std::string where = "event " + b.component + "." + b.operation;
  const TypeInfo* type = TypeRegistry::get().find(b.component);
  if (!type) {
    in.error(at, where + ": unknown component type '" + b.component + "'");
    return;
  }
  const OperationInfo* op = type->operation(b.operation);
  if (!op) {
    in.error(at, where + ": " + b.component + " has no operation '" + b.operation + "'");
    return;
  }
  const bool given = !std::holds_alternative<std::monostate>(b.arg);
  bool ok = true;
  switch (op->arg) {
    case ArgKind::None: ok = !given; break;
    case ArgKind::Int: ok = std::holds_alternative<int32_t>(b.arg); break;
    case ArgKind::Bool: ok = std::holds_alternative<bool>(b.arg); break;
    case ArgKind::Text:
      // A text argument may look like a number or a bool: take its words.
      if (given && arg_node && arg_node.IsScalar()) b.arg = arg_node.Scalar();
      ok = given;
      break;
  }
  if (!ok) {
    // Indexed by the value of ArgKind, so the order must follow that enum.
    static const char* kNames[] = {"no argument", "an int argument", "a bool argument", "a text argument"};
    in.error(at, where + " takes " + kNames[static_cast<int>(op->arg)]);
  }
}

void read_event(AnimYamlReader& in, const YAML::Node& node, float length, AnimationClip& clip) {
  if (!in.map(node, "an event")) return;
  in.known_keys(node, {"t", "target", "component", "op", "arg"}, "an event");
  ClipEvent e;
  e.line = AnimYamlReader::line_of(node);
  const YAML::Node t_node = node["t"];
  if (!t_node) {
    in.error(node, "an event needs a time t");
    return;
  }
  if (!in.number(t_node, e.time)) return;
  if (e.time < 0.f || e.time > length) {
    in.error(t_node, "event time " + t_node.Scalar() + " is outside the clip (0 to its length)");
    return;
  }
  if (const YAML::Node n = node["target"]) in.text(n, e.target);
  if (const YAML::Node n = node["component"]) in.text(n, e.binding.component);
  if (const YAML::Node n = node["op"]) in.text(n, e.binding.operation);
  if (e.binding.component.empty() || e.binding.operation.empty()) {
    in.error(node, "an event needs a component and an op");
    return;
  }
  const YAML::Node arg = node["arg"];
  if (arg) read_event_arg(in, arg, e.binding.arg);
  // check_binding returns nothing; a grown problem list is how its failure shows, and the event is
  // then not added.
  const size_t before = in.problems().size();
  check_binding(in, node, arg, e.binding);
  if (in.problems().size() == before) clip.events.push_back(std::move(e));
}

}  // namespace

void read_clip(const YAML::Node& doc, const std::string& file, AnimationClip& clip, Problems& problems) {
  AnimYamlReader in(file, problems);
  if (!doc.IsMap()) {
    in.error(doc, "a clip needs a length and tracks or events (a map)");
    return;
  }
  in.known_keys(doc, {"length", "loop", "tracks", "events"}, "a clip");
  const YAML::Node length = doc["length"];
  if (!length) {
    in.error(doc, "a clip needs a length in seconds");
  } else if (in.number(length, clip.length) && !(clip.length > 0.f)) {
    in.error(length, "the length must be above 0 seconds");
    // Falls back to one second so that looping never divides by zero. Later times are checked
    // against this value, so a key at 1.2 is then reported as well.
    clip.length = 1.f;
  }
  if (const YAML::Node loop = doc["loop"]) in.flag(loop, clip.loop);
  if (const YAML::Node tracks = doc["tracks"]; tracks && !tracks.IsNull() && in.list(tracks, "tracks"))
    for (const auto& track : tracks) read_track(in, track, clip.length, clip);
  if (const YAML::Node events = doc["events"]; events && !events.IsNull() && in.list(events, "events"))
    for (const auto& event : events) read_event(in, event, clip.length, clip);
  // Stable, so events at the same time fire in file order; crossed_events walks the list as it
  // stands.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace engine
