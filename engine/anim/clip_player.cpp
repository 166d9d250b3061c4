/*
 * Plays one clip on an object tree: play turns a name into an index, gets the clip from the
 * AnimationSystem's library and binds its channels to objects; animate then moves time on, writes
 * the pose and runs the events crossed. clip_, current_ and targets_ are set together in play and
 * must stay in step. generation_ changes when a play starts or ends, which tells a running event
 * loop that it is out of date.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip.h"
#include "engine/anim/pose.h"
#include "engine/core/world.h"

namespace engine {

int ClipPlayer::index_of(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[static_cast<long>(i)] == name) return static_cast<int>(i);
  return -1;
}

const std::string& ClipPlayer::file_of(const std::string& name) const {
  auto it = clip_files.find(name);
  return it == clip_files.end() ? name : it->second;
}

void ClipPlayer::report_once(const std::string& key, const std::string& message) {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  log().error("ClipPlayer on '" + game_object().path() + "': " + message);
}

void ClipPlayer::play(const std::string& name) {
  const int index = index_of(name);
  if (index < 0) {
    report_once("clip " + name, "no clip '" + name + "' among its clips");
    return;
  }
  // Once stopped or ended, the same name gets past this and starts again from 0.
  if (playing_ && index == current_) return;
  AnimationSystem* system = AnimationSystem::of(world());
  if (!system) {
    report_once("system", "no AnimationSystem in the world to play '" + name + "'");
    return;
  }
  const AnimationClip* clip = system->library(world()).clip(file_of(name), log());
  if (!clip) return;  // the library logged it
  // A failed look-up has returned by now with the present clip still playing. on_enable cannot
  // join while the world has no AnimationSystem, so a live player may still need to here.
  if (!registered_ && is_live()) system->join(*this);
  current_ = index;
  clip_ = clip;
  time_ = 0.0;
  playing_ = true;
  fresh_ = true;
  ++generation_;
  bind(*clip);
}

void ClipPlayer::stop() {
  if (!playing_) return;
  // clip_, current_ and time_ stay, so current_clip and time still answer for the last clip.
  playing_ = false;
  fresh_ = false;
  ++generation_;
}

bool ClipPlayer::is_playing(std::string_view name) const {
  return playing_ && current_ >= 0 && clips.size() > static_cast<size_t>(current_) && clips[current_] == name;
}

const std::string& ClipPlayer::current_clip() const {
  static const std::string kNone;
  if (!clip_ || current_ < 0 || static_cast<size_t>(current_) >= clips.size()) return kNone;
  return clips[current_];
}

float ClipPlayer::time() const { return clip_ ? clip_->local_time(time_) : 0.f; }

void ClipPlayer::set_speed(std::string_view name, float speed) {
  const int index = index_of(name);
  if (index < 0) {
    report_once("clip " + std::string(name), "no clip '" + std::string(name) + "' among its clips");
    return;
  }
  // Speeds go by position in clips; a position past the end of speeds_ counts as 1.
  if (speeds_.size() < clips.size()) speeds_.resize(clips.size(), 1.f);
  speeds_[static_cast<size_t>(index)] = std::max(speed, 0.f);
}

float ClipPlayer::speed(std::string_view name) const {
  const int index = index_of(name);
  return index >= 0 && static_cast<size_t>(index) < speeds_.size() ? speeds_[static_cast<size_t>(index)] : 1.f;
}

void ClipPlayer::on_enable() {
  if (!registered_) {
    if (AnimationSystem* system = AnimationSystem::of(world())) system->join(*this);
  }
  if (!play_on_enable.empty()) play(play_on_enable);
}

void ClipPlayer::bind(const AnimationClip& clip) {
  targets_.resize(clip.channels.size());
  for (size_t i = 0; i < clip.channels.size(); ++i) {
    const std::string& path = clip.channels[i].path;
    GameObject* target = pose_target(game_object(), path);
    // A missing target keeps its empty slot, so targets_[i] belongs to channels[i]; apply_pose
    // skips it.
    targets_[i] = target;
    if (!target)
      report_once("path " + clip.name + "/" + path,
                  "clip '" + clip.name + "' animates '" + path + "', which is not below it");
  }
}

void ClipPlayer::apply_pose(float local_time) {
  for (size_t i = 0; i < clip_->channels.size(); ++i) {
    GameObject* target = targets_[i].get();
    if (!target) continue;
    const Channel& channel = clip_->channels[i];
    write_property(*target, channel.property, channel.curve.sample(local_time));
  }
}

void ClipPlayer::fire_events(double from, double to, bool from_start) {
  const uint32_t generation = generation_;
  // An event may call play, which replaces clip_, so the loop keeps the clip it began with.
  const AnimationClip& clip = *clip_;
  clip.crossed_events(from, to, from_start, [&](const ClipEvent& e) {
    run_clip_event(game_object(), clip, e);
    // An event may stop or switch this player, or take its object away.
    return alive() && is_live() && generation_ == generation;
  });
}

void ClipPlayer::animate(float dt) {
  if (!playing_ || !clip_) return;
  const int index = current_;
  const float clip_speed = static_cast<size_t>(index) < speeds_.size() ? speeds_[static_cast<size_t>(index)] : 1.f;
  const double from = time_;
  double to = time_ + static_cast<double>(dt) * clip_speed;
  const bool from_start = fresh_;
  // Cleared before the events run: one that calls play sets it again, and clearing it later would
  // lose the new clip's event at 0.
  fresh_ = false;
  // With time 1, dt 0.5, speed 2 and length 1.5, to is 2 and is cut to 1.5, so events run for 1 to
  // 1.5.
  const bool ends = !clip_->loop && to >= clip_->length;
  if (ends) to = clip_->length;
  time_ = to;
  apply_pose(clip_->local_time(to));
  // Ended before its events run, so an event at the end may play another clip.
  if (ends) {
    playing_ = false;
    // fire_events copies generation_ after this bump, so ending the clip does not cut off its last
    // events.
    ++generation_;
  }
  fire_events(from, to, from_start);
}

void ClipPlayer::reflect(TypeBuilder<ClipPlayer>& t) {
  t.field<&ClipPlayer::clips>("clips")
      .field<&ClipPlayer::clip_files>("clip_files")
      .field<&ClipPlayer::play_on_enable>("play_on_enable")
      .op<&ClipPlayer::play>("play")
      .op<&ClipPlayer::stop>("stop");
}

}  // namespace engine
