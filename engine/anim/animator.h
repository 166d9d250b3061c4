#pragma once
// Animator: runs a state machine (an AnimatorController, named by
// `controller`) on its object, poses the children its clips name, and runs
// the hand IK pass.
//
// Each frame, per layer in order: the playing state (and the one fading out)
// advances by the frame's game seconds × the animator's and the state's
// speed and runs its clip's events; then the first transition whose
// conditions hold (any-state transitions first, then the state's own, in
// file order) starts the next state, cut or cross-faded. While a cross-fade
// runs no other transition starts. The pose is built from the rest pose
// (every property any clip of the controller animates, as it was when the
// animator first posed its object) and each layer is mixed over the layers
// before it by its weight. With `apply_root_motion`, the tracks of
// `root_bone` are not posed: each frame's change in them moves and turns
// the object itself. Then, when some layer has `ik_pass`, every other live
// component of the object gets on_animator_ik(*this, layer) for each such
// layer, and the arms named by the arm fields are bent toward the hand goals
// they set, by their weights. Goal weights go back to 0 before each IK pass,
// so a goal holds only while a component keeps setting it.
//
// Parameters and the playing states are kept while the animator is not
// live, and whatever is set then is there when it runs again. An unknown
// parameter, a parameter of the other kind, or an unknown state or layer
// logs one error line (once per animator and name) and changes nothing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/reflection.h"

namespace engine {

enum class Hand : uint8_t { Left, Right };

class Animator : public Component {
 public:
  std::string controller;          // content/animations/controllers/NAME.yaml
  bool apply_root_motion = false;  // root_bone's tracks move the object itself
  std::string root_bone;           // child path of the root track; "" = the object's own tracks
  float speed = 1.f;               // playback speed of every layer, >= 0
  // The arm chains of the IK pass: child paths (below this object) of the
  // upper arm, the forearm and the hand; an empty path leaves that arm alone.
  std::string left_upper_arm, left_lower_arm, left_hand;
  std::string right_upper_arm, right_lower_arm, right_hand;

  // --- parameters ---------------------------------------------------------
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name);
  void set_integer(std::string_view name, int32_t value);
  int32_t get_integer(std::string_view name);

  // --- states and layers ----------------------------------------------------
  // Jumps to the state now, without a transition. A state that is already
  // playing goes on from where it is, unless `normalized_time` (in lengths of
  // its clip, >= 0) says where to start.
  void play(std::string_view state, int layer = 0, float normalized_time = -1.f);
  // The layer's state ("" when the layer does not exist or nothing is loaded).
  const std::string& current_state(int layer = 0);
  bool is_in_state(std::string_view state, int layer = 0) { return current_state(layer) == state; }
  bool in_transition(int layer = 0);
  // Play time of the layer's state in lengths of its clip (1.5 = half way through a second loop).
  float normalized_time(int layer = 0);
  int layer_count();
  void set_layer_weight(int layer, float weight);  // 0..1
  float layer_weight(int layer);

  // --- IK goals (world space), for on_animator_ik ------------------------------
  void set_ik_position(Hand hand, const Vec3& position) { goal(hand).position = position; }
  void set_ik_position_weight(Hand hand, float weight);
  void set_ik_rotation(Hand hand, const Quat& rotation) { goal(hand).rotation = rotation; }
  void set_ik_rotation_weight(Hand hand, float weight);
  Vec3 ik_position(Hand hand) const { return goal(hand).position; }
  float ik_position_weight(Hand hand) const { return goal(hand).position_weight; }
  Quat ik_rotation(Hand hand) const { return goal(hand).rotation; }
  float ik_rotation_weight(Hand hand) const { return goal(hand).rotation_weight; }

  void on_enable() override;

  // Called by the AnimationSystem once a frame while live.
  void animate(float dt);

  // Operation for content (events, bindings): play a state of layer 0.
  void play_state(const std::string& state) { play(state, 0); }

  static void reflect(TypeBuilder<Animator>& t);

 private:
  friend class AnimationSystem;

  struct Goal {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float position_weight = 0.f;
    float rotation_weight = 0.f;
  };
  // One animated property of one object.
  struct Property {
    Ref<GameObject> target;
    TrackProperty kind = TrackProperty::Position;
    bool root = false;  // a root_bone track
    Vec3 rest{0.f};     // position / scale
    Quat rest_rotation{1.f, 0.f, 0.f, 0.f};
  };
  // A state's clip and where its channels go among the properties.
  struct StateClip {
    const AnimationClip* clip = nullptr;
    std::vector<int> properties;  // per channel; -1 when its object is missing
  };
  struct Playing {
    int state = -1;
    double time = 0.0;  // seconds of playing, unwrapped
    double previous_time = 0.0;
    bool fresh = true;  // entered since the last advance
  };
  struct LayerRun {
    Playing current, fading;  // fading.state < 0: no cross-fade
    float fade_elapsed_s = 0.f, fade_s = 0.f;
    float weight = 1.f;
    uint32_t generation = 0;  // bumped whenever the state changes
    std::vector<StateClip> states;
  };

  Goal& goal(Hand hand) { return goals_[static_cast<size_t>(hand)]; }
  const Goal& goal(Hand hand) const { return goals_[static_cast<size_t>(hand)]; }

  bool load();  // the controller and parameter values; false when there is none
  void bind();  // clips and properties, the first time it poses
  int property_for(GameObject& target, TrackProperty kind, bool root);
  int parameter(std::string_view name, ParameterKind kind);
  bool layer_ok(int layer, const char* what);
  void report_once(const std::string& key, const std::string& message);

  void enter(int layer, int state, float fade_s);
  void advance(int layer, Playing& p, double step);
  bool transition_ready(const LayerRun& run, const StateTransition& t) const;
  void evaluate_transitions(int layer);
  double clip_length(int layer, int state) const;

  void pose();
  void accumulate(int layer, const Playing& p, float weight);
  void apply_root_motion_delta();
  void ik_pass();

  const AnimatorController* controller_ = nullptr;
  bool loaded_ = false;  // load() ran (found or not)
  bool bound_ = false;
  std::vector<int32_t> values_;  // per parameter
  std::vector<LayerRun> layers_;
  std::vector<Property> properties_;
  // Per frame, per property: the pose so far, and the layer being mixed in.
  std::vector<Vec3> pose_, layer_value_;
  std::vector<Quat> pose_rotation_, layer_rotation_;
  std::vector<float> layer_cover_;  // how much of the property the layer's states animate, 0..1
  std::array<Goal, 2> goals_{};
  std::array<std::array<Ref<GameObject>, 3>, 2> arms_{};  // upper, lower, hand per side
  std::vector<Ref<Component>> ik_listeners_;
  std::vector<std::string> reported_;
  bool registered_ = false;  // in the AnimationSystem's list
};

}  // namespace engine
