/*
 * Builds an AnimatorController from parsed YAML and tests single conditions against parameter
 * values. Names in the file become indices as they are read, which fixes the order: parameters
 * before layers, and all states of a layer before its transitions. Mistakes go to the problem list
 * through AnimYamlReader and reading carries on, so one pass can report several and the controller
 * holds what could be used.
 */
#include "engine/anim/controller.h"

#include <charconv>

#include "engine/anim/anim_yaml.h"

namespace engine {

// `value` matters only to the four comparisons; the flag tests look at zero or not zero.
bool Condition::holds(int32_t v) const {
  switch (test) {
    case ConditionTest::IsSet: return v != 0;
    case ConditionTest::IsClear: return v == 0;
    case ConditionTest::Equals: return v == value;
    case ConditionTest::NotEquals: return v != value;
    case ConditionTest::Greater: return v > value;
    case ConditionTest::Less: return v < value;
  }
  return false;
}

// Gives the first match, or -1. The reader uses the -1 both to find unknown targets and to tell
// that a name is still free.
int AnimatorLayer::state_index(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameter_index(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Strips spaces and tabs only. The result is a view into the caller's text, so that text must
// outlive it; blank text gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

class ControllerReader {
 public:
  ControllerReader(AnimYamlReader& in, AnimatorController& c) : in_(in), c_(c) {}

  void read(const YAML::Node& doc) {
    if (!doc.IsMap()) {
      in_.error(doc, "a controller needs parameters and layers (a map)");
      return;
    }
    in_.known_keys(doc, {"parameters", "layers"}, "a controller");
    // Must come before the layers, because read_condition looks its names up among the parameters
    // read so far. A key with nothing after it is null and counts as no parameters.
    if (const YAML::Node params = doc["parameters"]; params && !params.IsNull()) read_parameters(params);
    const YAML::Node layers = doc["layers"];
    if (!layers || layers.IsNull()) {
      in_.error(doc, "a controller needs at least one layer");
      return;
    }
    if (!in_.list(layers, "layers")) return;
    for (const auto& layer : layers) read_layer(layer);
    // Catches an empty list as well as one whose layers were all dropped by read_layer.
    if (c_.layers.empty()) in_.error(layers, "a controller needs at least one layer");
  }

 private:
  void read_parameters(const YAML::Node& params) {
    if (!in_.map(params, "parameters {name: default}")) return;
    for (const auto& kv : params) {
      AnimatorParameter p;
      if (!in_.text(kv.first, p.name) || p.name.empty()) continue;
      // The first declaration stays, so indices already given out keep their meaning.
      if (c_.parameter_index(p.name) >= 0) {
        in_.error(kv.first, "parameter '" + p.name + "' is declared twice");
        continue;
      }
      const YAML::Node& v = kv.second;
      int32_t i = 0;
      // Only these two spellings make a flag. A default of 0 or 1 makes an integer, which
      // conditions must then compare with a number.
      if (v.IsScalar() && (v.Scalar() == "true" || v.Scalar() == "false")) {
        p.kind = ParameterKind::Flag;
        p.default_value = v.Scalar() == "true" ? 1 : 0;
      } else if (v.IsScalar() && parse_int(v.Scalar(), i)) {
        p.kind = ParameterKind::Integer;
        p.default_value = i;
      } else {
        in_.error(v, "parameter '" + p.name + "': the default must be true, false or a whole number");
        continue;
      }
      c_.parameters.push_back(std::move(p));
    }
  }

  void read_layer(const YAML::Node& node) {
    if (!in_.map(node, "a layer")) return;
    in_.known_keys(node, {"name", "weight", "ik_pass", "entry", "states", "any_state"}, "a layer");
    AnimatorLayer layer;
    if (const YAML::Node n = node["name"]) in_.text(n, layer.name);
    // Numbered by the layers kept so far: an unnamed layer after one kept layer is "Layer 1", even
    // if another was dropped between them.
    if (layer.name.empty()) layer.name = "Layer " + std::to_string(c_.layers.size());
    if (const YAML::Node n = node["weight"];
        n && in_.number(n, layer.weight) && (layer.weight < 0.f || layer.weight > 1.f)) {
      in_.error(n, "a layer weight is between 0 and 1");
      // An out-of-range weight costs only the weight, not the layer: 1.5 is reported and becomes
      // 1.
      layer.weight = 1.f;
    }
    if (const YAML::Node n = node["ik_pass"]) in_.flag(n, layer.ik_pass);
    const YAML::Node states = node["states"];
    if (!states || !states.IsSequence() || states.size() == 0) {
      in_.error(states ? states : node, "layer '" + layer.name + "' needs a list of states");
      return;
    }
    // Names first, so transitions may point at states further down.
    for (const auto& s : states) {
      AnimatorState state;
      if (!in_.map(s, "a state")) continue;
      in_.known_keys(s, {"name", "clip", "speed", "transitions"}, "a state");
      const YAML::Node name = s["name"];
      if (!name || !in_.text(name, state.name) || state.name.empty()) {
        in_.error(s, "a state needs a name");
        continue;
      }
      // Transitions and entry refer to states by name, so a name must lead to one index.
      if (layer.state_index(state.name) >= 0) {
        in_.error(name, "layer '" + layer.name + "' has two states named '" + state.name + "'");
        continue;
      }
      if (const YAML::Node n = s["clip"]) {
        in_.text(n, state.clip);
        state.clip_line = AnimYamlReader::line_of(n);
      }
      if (const YAML::Node n = s["speed"]; n && in_.number(n, state.speed) && state.speed < 0.f) {
        in_.error(n, "a state speed is 0 or more");
        state.speed = 1.f;
      }
      layer.states.push_back(std::move(state));
    }
    // Each dropped state has already been reported, so the layer goes without another message.
    // Past this point state 0 exists, which the default entry relies on.
    if (layer.states.empty()) return;
    for (const auto& s : states) {
      if (!s.IsMap() || !s["name"] || !s["name"].IsScalar()) continue;
      // Looked up by name, since dropped states shift the indices: if the second of three has no
      // name, the third is at index 1, not 2.
      const int index = layer.state_index(s["name"].Scalar());
      const YAML::Node transitions = s["transitions"];
      if (index < 0 || !transitions || transitions.IsNull() || !in_.list(transitions, "transitions")) continue;
      // The vector passed for output lies inside `layer`; the reference stays valid because no
      // state is added during this pass.
      for (const auto& t : transitions) read_transition(t, layer, layer.states[static_cast<size_t>(index)].transitions);
    }
    if (const YAML::Node any = node["any_state"]; any && !any.IsNull() && in_.list(any, "any_state transitions"))
      for (const auto& t : any) read_transition(t, layer, layer.any_state);
    if (const YAML::Node entry = node["entry"]) {
      std::string name;
      in_.text(entry, name);
      layer.entry = layer.state_index(name);
      if (layer.entry < 0) {
        in_.error(entry, "layer '" + layer.name + "' has no state '" + name + "' to enter");
        // -1 is no state index, so an unknown entry falls back to the first state, as when no
        // entry is given.
        layer.entry = 0;
      }
    }
    c_.layers.push_back(std::move(layer));
  }

  void read_transition(const YAML::Node& node, const AnimatorLayer& layer, std::vector<StateTransition>& out) {
    if (!in_.map(node, "a transition")) return;
    in_.known_keys(node, {"to", "when", "exit_time", "duration"}, "a transition");
    StateTransition t;
    // Cleared by an unknown target, a bad condition or a negative time, while reading goes on to
    // report the rest. The transition is then dropped whole: kept without its bad condition, it
    // would have less to wait for and fire too readily.
    bool ok = true;
    const YAML::Node to = node["to"];
    std::string target;
    if (!to || !in_.text(to, target) || target.empty()) {
      in_.error(node, "a transition needs a state to go to");
      return;
    }
    t.to = layer.state_index(target);
    if (t.to < 0) {
      in_.error(to, "layer '" + layer.name + "' has no state '" + target + "'");
      ok = false;
    }
    if (const YAML::Node when = node["when"]; when && !when.IsNull()) {
      // A single condition may stand without a list: `when: Open` reads like `when: [Open]`.
      if (when.IsScalar()) {
        ok = read_condition(when, t) && ok;
      } else if (in_.list(when, "conditions")) {
        // The call stands left of && so that later conditions are still read, and reported, after
        // one has failed.
        for (const auto& c : when) ok = read_condition(c, t) && ok;
      }
    }
    if (const YAML::Node n = node["exit_time"]) {
      t.has_exit_time = in_.number(n, t.exit_time);
      if (t.has_exit_time && t.exit_time < 0.f) {
        in_.error(n, "an exit time is 0 or more");
        ok = false;
      }
    }
    if (const YAML::Node n = node["duration"]; n && in_.number(n, t.duration_s) && t.duration_s < 0.f) {
      in_.error(n, "a duration is 0 or more seconds");
      ok = false;
    }
    // Tested only while ok, so a transition whose sole condition was refused does not get a
    // second, misleading message.
    if (ok && t.conditions.empty() && !t.has_exit_time) {
      in_.error(node, "a transition needs conditions (when), an exit time or both");
      ok = false;
    }
    if (ok) out.push_back(std::move(t));
  }

  bool read_condition(const YAML::Node& node, StateTransition& t) {
    if (!node.IsScalar()) {
      in_.error(node, "a condition is a text: Name, not Name, or Name == / != / > / < number");
      return false;
    }
    const std::string& text = node.Scalar();
    Condition c;
    std::string_view rest = trim(text);
    std::string_view name;
    std::string_view number;
    struct Op {
      std::string_view token;
      ConditionTest test;
    };
    static constexpr Op kOps[] = {{"==", ConditionTest::Equals},
                                  {"!=", ConditionTest::NotEquals},
                                  {">", ConditionTest::Greater},
                                  {"<", ConditionTest::Less}};
    bool comparison = false;
    // "CheckUp == 3" splits into "CheckUp" and "3". There is no >= or <=: "CheckUp >= 3" matches
    // ">", leaving "= 3", which parse_int refuses.
    for (const Op& op : kOps) {
      const size_t at = rest.find(op.token);
      if (at == std::string_view::npos) continue;
      name = trim(rest.substr(0, at));
      number = trim(rest.substr(at + op.token.size()));
      c.test = op.test;
      comparison = true;
      break;
    }
    if (!comparison) {
      // The space is part of the prefix, so a parameter called "notify" is still read as a plain
      // name.
      if (rest.substr(0, 4) == "not ") {
        name = trim(rest.substr(4));
        c.test = ConditionTest::IsClear;
      } else {
        name = rest;
        c.test = ConditionTest::IsSet;
      }
    }
    c.parameter = c_.parameter_index(name);
    if (name.empty() || c.parameter < 0) {
      in_.error(node, "condition '" + text + "': no parameter '" + std::string(name) + "'");
      return false;
    }
    // The form must suit the kind: flags take `Name` or `not Name`, integers a comparison.
    const ParameterKind kind = c_.parameters[static_cast<size_t>(c.parameter)].kind;
    if (comparison) {
      if (kind != ParameterKind::Integer) {
        in_.error(node, "condition '" + text + "': '" + std::string(name) + "' is a flag, not an integer");
        return false;
      }
      if (!parse_int(std::string(number), c.value)) {
        in_.error(node, "condition '" + text + "': expected a whole number after the comparison");
        return false;
      }
    } else if (kind != ParameterKind::Flag) {
      in_.error(node,
                "condition '" + text + "': '" + std::string(name) + "' is an integer; compare it with ==, !=, > or <");
      return false;
    }
    t.conditions.push_back(c);
    return true;
  }

  // True only if the whole text is one number that fits int32_t: "12" passes, while "1.5", "3x",
  // empty text and 3000000000 fail.
  static bool parse_int(const std::string& s, int32_t& out) {
    const char* first = s.data();
    const char* last = first + s.size();
    // std::from_chars takes a minus sign but no plus, so "+3" needs its sign skipped. A lone "+"
    // leaves nothing to read and fails.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
  }

  AnimYamlReader& in_;
  AnimatorController& c_;
};

}  // namespace

// Adds to `controller` and does not set its name, which is left to the caller. Problems do not
// empty it, so a caller that needs a sound controller must look at `problems`.
void read_controller(const YAML::Node& doc, const std::string& file, AnimatorController& controller,
                     Problems& problems) {
  AnimYamlReader in(file, problems);
  ControllerReader(in, controller).read(doc);
}

}  // namespace engine
