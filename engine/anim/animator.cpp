/*
 * Plays a controller's layered state machines on the bones below an object. The animation pass
 * calls animate(), which loads and binds on first use, advances each layer and its transitions,
 * blends the layers into one pose, writes it to the bones and finally bends the arms towards the
 * IK goals. The parameter and layer calls load the controller themselves, so they work before the
 * first frame. Clip events and IK handlers run other code in mid-frame that may restart a layer or
 * end this animator, which is why liveness and the layer's generation are checked again after
 * them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/pose.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// current_state() returns a reference, so its "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

Quat euler_quat(const Vec3& deg) { return quat_from_euler_deg(deg); }

// The change of a root curve while play time goes from `from` to `to`,
// counting every loop passed on the way.
Vec3 position_delta(const AnimationClip& clip, const Curve& curve, double from, double to) {
  if (!clip.loop) return curve.sample(clip.local_time(to)) - curve.sample(clip.local_time(from));
  const double len = clip.length;
  const double loops_from = std::floor(from / len);
  const double loops_to = std::floor(to / len);
  const Vec3 at_from = curve.sample(static_cast<float>(from - loops_from * len));
  const Vec3 at_to = curve.sample(static_cast<float>(to - loops_to * len));
  // Within one loop the plain difference is enough; only a passed loop end needs the sum below.
  if (loops_from == loops_to) return at_to - at_from;
  const Vec3 start = curve.sample(0.f);
  const Vec3 end = curve.sample(clip.length);
  // The loops passed whole, between the two partial ones. For a 2 s clip going from 1.5 to 4.5,
  // loops_from is 0 and loops_to is 2, so whole is 1: the result is 1.5 to the end, one full loop,
  // then the start to 0.5.
  const auto whole = static_cast<float>(loops_to - loops_from - 1.0);
  return (end - at_from) + whole * (end - start) + (at_to - start);
}

// The same for rotations: D with R(to) = D · R(from).
Quat rotation_delta(const AnimationClip& clip, const Curve& curve, double from, double to) {
  auto at = [&](double t) { return euler_quat(curve.sample(static_cast<float>(t))); };
  if (!clip.loop) return at(clip.local_time(to)) * glm::inverse(at(clip.local_time(from)));
  const double len = clip.length;
  const double loops_from = std::floor(from / len);
  const double loops_to = std::floor(to / len);
  const Quat at_from = at(from - loops_from * len);
  const Quat at_to = at(to - loops_to * len);
  if (loops_from == loops_to) return at_to * glm::inverse(at_from);
  const Quat start = at(0.0);
  const Quat end = at(len);
  const Quat loop = end * glm::inverse(start);
  Quat d = end * glm::inverse(at_from);
  // Rotations do not commute, so whole loops are multiplied in one by one, each on the left of
  // what came before. The bound of 64 stops a huge time step over a very short clip from spinning
  // here; at most 63 whole loops count.
  for (double k = loops_from + 1.0; k < loops_to && k < loops_from + 64.0; k += 1.0) d = loop * d;
  return glm::normalize(at_to * glm::inverse(start) * d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading and binding

void Animator::report_once(const std::string& key, const std::string& message) {
  // The key, not the message, decides what is a repeat. These calls run every frame, so without
  // this one wrong name would flood the log. A linear search will do because only errors add keys.
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  log().error("Animator on '" + game_object().path() + "': " + message);
}

bool Animator::load() {
  if (loaded_) return controller_ != nullptr;
  AnimationSystem* system = AnimationSystem::of(world());
  if (!system) {
    report_once("system", "no AnimationSystem in the world");
    return false;
  }
  // Set before the controller is looked up, so a missing or broken controller is tried once and
  // later calls just return false. A missing AnimationSystem returns earlier and is therefore
  // tried again on the next call.
  loaded_ = true;
  if (controller.empty()) {
    report_once("controller", "no controller named");
    return false;
  }
  ClipLibrary& library = system->library(world());
  controller_ = library.controller(controller, log());
  if (!controller_) return false;
  values_.clear();
  // values_ runs parallel to the controller's parameters; conditions and the setters index it with
  // the controller's parameter index. Flags are kept in it as 0 or 1.
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.default_value);
  layers_.assign(controller_->layers.size(), LayerRun{});
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = controller_->layers[l];
    LayerRun& run = layers_[l];
    run.weight = layer.weight;
    run.states.resize(layer.states.size());
    // A state without a clip keeps a null one: it still takes time and can be left, but poses
    // nothing.
    for (size_t s = 0; s < layer.states.size(); ++s)
      if (!layer.states[s].clip.empty()) run.states[s].clip = library.clip(layer.states[s].clip, log());
    run.current.state = layer.entry;
  }
  return true;
}

int Animator::property_for(GameObject& target, TrackProperty kind, bool root) {
  // One slot per object and property, shared by all clips and layers that animate it; that is what
  // lets them blend with each other.
  for (size_t i = 0; i < properties_.size(); ++i)
    if (properties_[i].kind == kind && properties_[i].target.get() == &target) return static_cast<int>(i);
  Property p;
  p.target = target;
  p.kind = kind;
  p.root = root;
  // The rest values are read when the slot is made, in bind() before the first pose is written, so
  // they hold the object as it was placed and not an animated value.
  p.rest = kind == TrackProperty::Scale ? target.local_scale() : target.local_position();
  p.rest_rotation = target.local_rotation();
  properties_.push_back(p);
  return static_cast<int>(properties_.size() - 1);
}

void Animator::bind() {
  bound_ = true;
  GameObject& self = game_object();
  for (LayerRun& run : layers_) {
    for (StateClip& sc : run.states) {
      if (!sc.clip) continue;
      sc.properties.clear();
      for (const Channel& ch : sc.clip->channels) {
        GameObject* target = pose_target(self, ch.path);
        if (!target) {
          report_once("path " + sc.clip->name + "/" + ch.path,
                      "clip '" + sc.clip->name + "' animates '" + ch.path + "', which is not below it");
          // Keeps sc.properties in step with the clip's channels, since accumulate() reads both
          // with the same index; -1 marks a channel to skip.
          sc.properties.push_back(-1);
          continue;
        }
        // Scale on the root bone is posed like any other property; only its position and rotation
        // can move the object.
        const bool root = ch.path == root_bone && ch.property != TrackProperty::Scale;
        sc.properties.push_back(property_for(*target, ch.property, root));
      }
    }
  }
  // The arms the IK pass bends: posed every frame, so they return to the
  // animation (or their rest) when the goals are let go.
  const bool ik = std::any_of(controller_->layers.begin(), controller_->layers.end(),
                              [](const AnimatorLayer& l) { return l.ik_pass; });
  const std::string* paths[2][3] = {{&left_upper_arm, &left_lower_arm, &left_hand},
                                    {&right_upper_arm, &right_lower_arm, &right_hand}};
  for (size_t side = 0; side < 2; ++side) {
    for (size_t j = 0; j < 3; ++j) {
      arms_[side][j].reset();
      const std::string& path = *paths[side][j];
      // Without an IK layer the arms stay empty and get no slots, so the bones are left to the
      // clips alone.
      if (!ik || path.empty()) continue;
      GameObject* bone = pose_target(self, path);
      if (!bone) {
        report_once("arm " + path, "the IK arm names '" + path + "', which is not below it");
        continue;
      }
      arms_[side][j] = bone;
      // The arms come after the clip channels on purpose: a slot that a clip already made is found
      // and reused, keeping its root mark.
      property_for(*bone, TrackProperty::Rotation, false);
    }
  }
  // These buffers are indexed like properties_ and sized once, so every property_for() call has to
  // come before this point.
  const size_t n = properties_.size();
  pose_.assign(n, Vec3(0.f));
  layer_value_.assign(n, Vec3(0.f));
  pose_rotation_.assign(n, Quat(1.f, 0.f, 0.f, 0.f));
  layer_rotation_.assign(n, Quat(1.f, 0.f, 0.f, 0.f));
  layer_cover_.assign(n, 0.f);
}

void Animator::on_enable() {
  // An animator disabled and enabled again before the pass has dropped it is still in the list;
  // joining twice would advance it twice a frame.
  if (registered_) return;
  if (AnimationSystem* system = AnimationSystem::of(world())) system->join(*this);
}

// ---------------------------------------------------------------------------
// Parameters, states, layers

int Animator::parameter(std::string_view name, ParameterKind kind) {
  if (!load()) return -1;
  const int index = controller_->parameter_index(name);
  // Names are only built on the error paths: setting parameters every frame must not allocate.
  if (index < 0) {
    report_once("parameter " + std::string(name),
                "no parameter '" + std::string(name) + "' in controller '" + controller + "'");
    return -1;
  }
  // Both errors share one key, so a given name is reported once, whichever of the two mistakes
  // comes first.
  if (controller_->parameters[static_cast<size_t>(index)].kind != kind) {
    report_once("parameter " + std::string(name),
                "parameter '" + std::string(name) + "' is " +
                    (kind == ParameterKind::Flag ? "an integer, not a flag" : "a flag, not an integer"));
    return -1;
  }
  return index;
}

void Animator::set_bool(std::string_view name, bool value) {
  const int i = parameter(name, ParameterKind::Flag);
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::get_bool(std::string_view name) {
  const int i = parameter(name, ParameterKind::Flag);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::set_integer(std::string_view name, int32_t value) {
  const int i = parameter(name, ParameterKind::Integer);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int32_t Animator::get_integer(std::string_view name) {
  const int i = parameter(name, ParameterKind::Integer);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

bool Animator::layer_ok(int layer, const char* what) {
  if (!load()) return false;
  if (layer >= 0 && static_cast<size_t>(layer) < layers_.size()) return true;
  // The calling method's name is part of the key, so the same bad layer is reported once for each
  // method that uses it.
  report_once(std::string("layer ") + std::to_string(layer) + " " + what,
              std::string(what) + ": no layer " + std::to_string(layer) + " in controller '" + controller + "'");
  return false;
}

int Animator::layer_count() { return load() ? static_cast<int>(layers_.size()) : 0; }

void Animator::play(std::string_view state, int layer, float normalized_time) {
  if (!layer_ok(layer, "play")) return;
  const AnimatorLayer& info = controller_->layers[static_cast<size_t>(layer)];
  const int index = info.state_index(state);
  if (index < 0) {
    report_once(
        "state " + std::to_string(layer) + " " + std::string(state),
        "no state '" + std::string(state) + "' in layer '" + info.name + "' of controller '" + controller + "'");
    return;
  }
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // A negative time means "be in this state" without restarting it: if the layer is already there,
  // only a running fade is cut short. Zero restarts the state, and a negative time for another
  // state enters it at its beginning.
  if (run.current.state == index && normalized_time < 0.f) {
    run.fading.state = -1;  // arrive at once
    return;
  }
  enter(layer, index, 0.f);
  if (normalized_time > 0.f) {
    // Both times are set, so the skipped part does not count as root motion. A normalized time of
    // 0.5 in a 2 s clip starts at 1.0 s.
    run.current.time = run.current.previous_time = normalized_time * clip_length(layer, index);
  }
}

const std::string& Animator::current_state(int layer) {
  if (!layer_ok(layer, "current_state")) return kNoState;
  const int s = layers_[static_cast<size_t>(layer)].current.state;
  return s >= 0 ? controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name : kNoState;
}

bool Animator::in_transition(int layer) {
  return layer_ok(layer, "in_transition") && layers_[static_cast<size_t>(layer)].fading.state >= 0;
}

float Animator::normalized_time(int layer) {
  if (!layer_ok(layer, "normalized_time")) return 0.f;
  const Playing& p = layers_[static_cast<size_t>(layer)].current;
  // Time is not wrapped at the clip's end, so the result passes 1 as loops go by: 5 s into a 2 s
  // clip gives 2.5.
  return p.state >= 0 ? static_cast<float>(p.time / clip_length(layer, p.state)) : 0.f;
}

void Animator::set_layer_weight(int layer, float weight) {
  if (layer_ok(layer, "set_layer_weight")) layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::layer_weight(int layer) {
  return layer_ok(layer, "layer_weight") ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::set_ik_position_weight(Hand hand, float weight) {
  // ik_pass() zeroes both weights before it calls the handlers, so a weight has to be set from
  // on_animator_ik in each frame; one set elsewhere is gone before it is used.
  goal(hand).position_weight = std::clamp(weight, 0.f, 1.f);
}

void Animator::set_ik_rotation_weight(Hand hand, float weight) {
  goal(hand).rotation_weight = std::clamp(weight, 0.f, 1.f);
}

// ---------------------------------------------------------------------------
// The state machine

double Animator::clip_length(int layer, int state) const {
  const AnimationClip* clip = layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
  return clip ? clip->length : 1.0;  // a state without a clip counts one second
}

void Animator::enter(int layer, int state, float fade_s) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (fade_s > 0.f && run.current.state >= 0) {
    // The old state is copied with its times, so it goes on playing from where it was while it
    // fades out.
    run.fading = run.current;
    run.fade_elapsed_s = 0.f;
    run.fade_s = fade_s;
  } else {
    run.fading = Playing{};
  }
  run.current = Playing{state, 0.0, 0.0, true};
  // Tells advance() and animate() that the layer was re-entered, even when it went to the same
  // state.
  ++run.generation;
}

void Animator::advance(int layer, Playing& p, double step) {
  if (p.state < 0) return;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorState& state = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
  const double from = p.time;
  // The span from previous_time to time is what exit times and root motion are measured over, so
  // it has to be set even for a state without a clip.
  p.previous_time = from;
  p.time = from + step * state.speed;
  const bool from_start = p.fresh;
  p.fresh = false;
  const AnimationClip* clip = run.states[static_cast<size_t>(p.state)].clip;
  if (!clip) return;
  const uint32_t generation = run.generation;
  // Copied because `p` refers into the layer: an event that calls play() overwrites it during the
  // walk below.
  const double to = p.time;
  clip->crossed_events(from, to, from_start, [&](const ClipEvent& e) {
    run_clip_event(game_object(), *clip, e);
    // An event may jump this layer elsewhere, or take the animator away.
    return alive() && is_live() && layers_[static_cast<size_t>(layer)].generation == generation;
  });
}

bool Animator::transition_ready(const LayerRun& run, const StateTransition& t) const {
  for (const Condition& c : t.conditions)
    if (!c.holds(values_[static_cast<size_t>(c.parameter)])) return false;
  // An exit time of zero or less does not hold the transition back; the conditions alone decide.
  if (!t.has_exit_time || t.exit_time <= 0.f) return true;
  const double len = run.states[static_cast<size_t>(run.current.state)].clip
                         ? run.states[static_cast<size_t>(run.current.state)].clip->length
                         : 1.0;
  const double from = run.current.previous_time / len;
  const double to = run.current.time / len;
  const double e = t.exit_time;
  // Passed e (or, for e below 1, e plus a whole number of loops) this frame.
  const double last = std::floor(to - e);
  // Numbers of the first and last loop whose exit point lies in this frame's step. With e 0.75,
  // from 1.7 and to 1.8, both are 1, so the point at 1.75 was passed. From 1.8 to 1.9 first is 2
  // and last is 1, so there was none.
  const double first = std::max(0.0, std::floor(from - e) + 1.0);
  // Below 1 the exit point comes round in every loop; from 1 upwards it is a single moment, so 2.0
  // fires only as the second loop ends.
  return e < 1.0 ? last >= first : from < e && e <= to;
}

void Animator::evaluate_transitions(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.current.state < 0) return;
  const AnimatorLayer& info = controller_->layers[static_cast<size_t>(layer)];
  for (const StateTransition& t : info.any_state) {
    // Without this, a transition from any state would re-enter its own target in every frame its
    // conditions hold.
    if (t.to == run.current.state) continue;
    // The first ready transition in list order wins and ends the search, with the any-state ones
    // ahead of the state's own. At most one is taken per layer and frame.
    if (transition_ready(run, t)) return enter(layer, t.to, t.duration_s);
  }
  for (const StateTransition& t : info.states[static_cast<size_t>(run.current.state)].transitions)
    if (transition_ready(run, t)) return enter(layer, t.to, t.duration_s);
}

void Animator::animate(float dt) {
  if (!load()) return;
  if (!bound_) bind();
  // The animator's speed scales fades as well as clips: at 0.5 a 0.2 s fade takes 0.4 s. A
  // negative speed counts as zero, which freezes both.
  const double step = static_cast<double>(dt) * std::max(speed, 0.f);
  // A layer's weight is not looked at here, so a layer at weight 0 still advances, changes state
  // and fires its clip events.
  for (size_t l = 0; l < layers_.size(); ++l) {
    const int layer = static_cast<int>(l);
    const uint32_t generation = layers_[l].generation;
    advance(layer, layers_[l].current, step);
    // An event may have destroyed or disabled this animator, and then nothing more may be posed.
    if (!alive() || !is_live()) return;
    if (layers_[l].fading.state >= 0) {
      advance(layer, layers_[l].fading, step);
      if (!alive() || !is_live()) return;
      LayerRun& run = layers_[l];
      run.fade_elapsed_s += static_cast<float>(step);
      if (run.fade_elapsed_s >= run.fade_s) run.fading = Playing{};
    } else if (layers_[l].generation == generation) {
      evaluate_transitions(layer);
    }
  }
  pose();
  ik_pass();
}

// ---------------------------------------------------------------------------
// Posing

void Animator::accumulate(int layer, const Playing& p, float weight) {
  if (p.state < 0 || weight <= 0.f) return;
  const StateClip& sc = layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
  if (!sc.clip) return;
  const AnimationClip& clip = *sc.clip;
  const float local = clip.local_time(p.time);
  for (size_t c = 0; c < clip.channels.size(); ++c) {
    // Valid because bind() stored one entry per channel, in channel order.
    const int i = sc.properties[c];
    if (i < 0) continue;
    const size_t k = static_cast<size_t>(i);
    const Channel& ch = clip.channels[c];
    // For the root bone under root motion the slot holds this frame's change, not a pose.
    const bool moves_object = apply_root_motion && properties_[k].root;
    const float before = layer_cover_[k];
    layer_cover_[k] = before + weight;
    if (ch.property == TrackProperty::Rotation) {
      const Quat q =
          moves_object ? rotation_delta(clip, ch.curve, p.previous_time, p.time) : euler_quat(ch.curve.sample(local));
      // Folds rotations in one at a time by their share of the total so far: weights 0.75 then
      // 0.25 slerp a quarter of the way to the second. The first one is taken whole, as there is
      // nothing yet to blend with.
      layer_rotation_[k] = before <= 0.f ? q : glm::slerp(layer_rotation_[k], q, weight / (before + weight));
    } else {
      const Vec3 v = moves_object ? position_delta(clip, ch.curve, p.previous_time, p.time) : ch.curve.sample(local);
      // A weighted sum; pose() divides it by the cover.
      layer_value_[k] += weight * v;
    }
  }
}

void Animator::pose() {
  const size_t n = properties_.size();
  for (size_t i = 0; i < n; ++i) {
    const bool moves_object = apply_root_motion && properties_[i].root;
    // Starting from rest every frame lets a bone that no playing state animates go back to it.
    // Root motion starts from no change, so an uncovered root leaves the object where it is.
    pose_[i] = moves_object ? Vec3(0.f) : properties_[i].rest;
    pose_rotation_[i] = moves_object ? Quat(1.f, 0.f, 0.f, 0.f) : properties_[i].rest_rotation;
  }
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& run = layers_[l];
    std::fill(layer_cover_.begin(), layer_cover_.end(), 0.f);
    std::fill(layer_value_.begin(), layer_value_.end(), Vec3(0.f));
    if (run.fading.state >= 0) {
      const float f = run.fade_s > 0.f ? std::clamp(run.fade_elapsed_s / run.fade_s, 0.f, 1.f) : 1.f;
      accumulate(static_cast<int>(l), run.fading, 1.f - f);
      accumulate(static_cast<int>(l), run.current, f);
    } else {
      accumulate(static_cast<int>(l), run.current, 1.f);
    }
    for (size_t i = 0; i < n; ++i) {
      const float cover = layer_cover_[i];
      if (cover <= 0.f) continue;
      // Cover is the summed weight of the states that animate this property. If only the incoming
      // state does, a quarter into its fade the cover is 0.25, so its full value is mixed in by a
      // quarter over the layers below.
      const float w = run.weight * std::min(cover, 1.f);
      if (properties_[i].kind == TrackProperty::Rotation) {
        pose_rotation_[i] = glm::slerp(pose_rotation_[i], layer_rotation_[i], w);
      } else {
        pose_[i] = glm::mix(pose_[i], layer_value_[i] / cover, w);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Property& p = properties_[i];
    // The root bone itself stays put; its motion goes to the object below.
    if (apply_root_motion && p.root) continue;
    GameObject* target = p.target.get();
    // The bone may have been destroyed since it was bound.
    if (!target) continue;
    switch (p.kind) {
      case TrackProperty::Position: target->set_local_position(pose_[i]); break;
      case TrackProperty::Rotation: target->set_local_rotation(glm::normalize(pose_rotation_[i])); break;
      case TrackProperty::Scale: target->set_local_scale(pose_[i]); break;
    }
  }
  if (apply_root_motion) apply_root_motion_delta();
}

void Animator::apply_root_motion_delta() {
  GameObject& self = game_object();
  Vec3 move{0.f};
  Quat turn{1.f, 0.f, 0.f, 0.f};
  for (size_t i = 0; i < properties_.size(); ++i) {
    if (!properties_[i].root) continue;
    if (properties_[i].kind == TrackProperty::Position) move = pose_[i];
    else if (properties_[i].kind == TrackProperty::Rotation) turn = pose_rotation_[i];
  }
  // The root's changes are in the object's own frame: along its facing, at its scale.
  const glm::mat3 basis(self.local_to_world());
  self.set_position(self.position() + basis * move);
  // The turn is multiplied on the right, so it acts in the object's own frame. It comes after the
  // move, which used the facing from before this turn.
  self.set_local_rotation(glm::normalize(self.local_rotation() * turn));
}

// ---------------------------------------------------------------------------
// IK

void Animator::ik_pass() {
  bool any = false;
  for (const AnimatorLayer& l : controller_->layers) any = any || l.ik_pass;
  if (!any) return;
  // Weights last one frame: if no handler asks for a goal again, the arm stays as pose() left it.
  for (Goal& g : goals_) g.position_weight = g.rotation_weight = 0.f;
  // Handlers may add or remove components, so the calls go over a list of weak references taken
  // beforehand and check each one again.
  ik_listeners_.clear();
  for (const auto& c : game_object().components())
    if (c.get() != this && c->is_live()) ik_listeners_.emplace_back(c.get());
  for (size_t l = 0; l < layers_.size(); ++l) {
    if (!controller_->layers[l].ik_pass) continue;
    for (const Ref<Component>& ref : ik_listeners_) {
      Component* c = ref.get();
      if (!c || !c->is_live()) continue;
      // Called once per IK layer, but the goals are shared by all of them, so the last value set
      // is the one solved for.
      world().guarded(*c, "on_animator_ik", [&] { c->on_animator_ik(*this, static_cast<int>(l)); });
      if (!alive() || !is_live()) return;
    }
  }
  const Vec3 bend_hint = -game_object().up();
  for (size_t side = 0; side < 2; ++side) {
    const Goal& g = goals_[side];
    GameObject* upper = arms_[side][0].get();
    GameObject* lower = arms_[side][1].get();
    GameObject* hand = arms_[side][2].get();
    if (!upper || !lower || !hand) continue;
    if (g.position_weight > 0.f) {
      // pose() has already run, so the hand's position is the animated one; a weight of 0.5 aims
      // halfway between it and the goal.
      const Vec3 target = glm::mix(hand->position(), g.position, g.position_weight);
      solve_two_bone_ik(*upper, *lower, *hand, target, bend_hint);
    }
    // Has to follow the arm solve, since bending the upper and lower arm carries the hand along
    // and would undo a rotation set earlier.
    if (g.rotation_weight > 0.f) hand->set_rotation(glm::slerp(hand->rotation(), g.rotation, g.rotation_weight));
  }
}

// ---------------------------------------------------------------------------

void Animator::reflect(TypeBuilder<Animator>& t) {
  // The operation named "play" is bound to play_state, not to the three-argument play() above.
  t.field<&Animator::controller>("controller")
      .field<&Animator::apply_root_motion>("apply_root_motion")
      .field<&Animator::root_bone>("root_bone")
      .field<&Animator::speed>("speed")
      .field<&Animator::left_upper_arm>("left_upper_arm")
      .field<&Animator::left_lower_arm>("left_lower_arm")
      .field<&Animator::left_hand>("left_hand")
      .field<&Animator::right_upper_arm>("right_upper_arm")
      .field<&Animator::right_lower_arm>("right_lower_arm")
      .field<&Animator::right_hand>("right_hand")
      .op<&Animator::play_state>("play");
}

}  // namespace engine
