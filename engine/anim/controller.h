#pragma once
// Animator controllers: the state machine an Animator runs, described in
// content/animations/controllers/NAME.yaml and shared by every Animator
// that names it.
//
//   parameters:                # name: default; true/false is a flag, a whole number an integer
//     Open: false
//     CheckUp: 0
//   layers:                    # in blending order; each later layer overrides the ones before
//     - name: Base
//       weight: 1              # 0..1, default 1
//       ik_pass: false         # call on_animator_ik after posing this layer
//       entry: Closed          # the state it starts in; default the first state
//       states:
//         - name: Closed
//           clip: DoorClosed   # none: the layer leaves the pose alone in this state
//           speed: 1           # times the clip's own speed, >= 0
//           transitions:
//             - {to: Opening, when: [Open]}
//         - name: Opening
//           clip: DoorOpen
//           transitions:
//             - {to: Closed, when: [not Open], duration: 0.25}   # cross-fade seconds
//             - {to: Wide, exit_time: 1}                          # at the end of the clip
//         - name: Wide
//       any_state:             # from whichever state the layer is in
//         - {to: Closed, when: [CheckUp == 3]}
//
// Conditions, all of which must hold: `Name` (flag set), `not Name` (flag
// clear), `Name == N`, `Name != N`, `Name > N`, `Name < N` (integers).
// `exit_time` is in lengths of the state's clip (a state without a clip
// counts one second): with it a transition waits until the state's play time
// passes that point, and an exit time below 1 is met again on every later
// loop. A transition needs conditions, an exit time or both. An any-state
// transition never re-enters the state the layer is already in.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/problems.h"

namespace YAML {
class Node;
}

namespace engine {

enum class ParameterKind : uint8_t { Flag, Integer };

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Flag;
  int32_t default_value = 0;  // flags: 0 or 1
};

enum class ConditionTest : uint8_t { IsSet, IsClear, Equals, NotEquals, Greater, Less };

struct Condition {
  int parameter = 0;  // index into the controller's parameters
  ConditionTest test = ConditionTest::IsSet;
  int32_t value = 0;
  bool holds(int32_t parameter_value) const;
};

struct StateTransition {
  int to = 0;  // state index in the same layer
  std::vector<Condition> conditions;
  bool has_exit_time = false;
  float exit_time = 0.f;   // lengths of the clip, >= 0
  float duration_s = 0.f;  // cross-fade, game seconds, >= 0
};

struct AnimatorState {
  std::string name;
  std::string clip;   // "" = none
  int clip_line = 0;  // where the file names the clip, for messages
  float speed = 1.f;
  std::vector<StateTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.f;
  bool ik_pass = false;
  int entry = 0;
  std::vector<AnimatorState> states;
  std::vector<StateTransition> any_state;
  int state_index(std::string_view state) const;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  int parameter_index(std::string_view parameter) const;
};

// Reads a controller from parsed YAML; problems are appended with `file` as label.
void read_controller(const YAML::Node& document, const std::string& file, AnimatorController& controller,
                     Problems& problems);

}  // namespace engine
