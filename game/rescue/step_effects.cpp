/*
 * Turns the effect lines written on a level into the typed steps that the manager runs.
 * compose_steps chooses the level's own steps or a shared shape, fills in the level's parameters,
 * and hands each line to parse_effect, which matches its first word against a table and reads the
 * rest as that effect's arguments. Lines that can't be read are left out and, if the caller passes
 * a problem list, described there. find_step then looks a step up by its number.
 */
#include "game/rescue/step_effects.h"

#include <array>
#include <charconv>
#include <set>

#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"

namespace game::steps {

namespace {

using G = KX_GameManager;
using Kind = Effect::Kind;

// One row of the effect vocabulary. `args` decides how many words must follow the name and which
// Effect field receives them.
struct Verb {
  std::string_view name;
  Kind kind;
  // The order matters: parse_effect uses these values as indexes into its kNeeds messages.
  enum Args { None, PlaceArg, Button, Angles, Number, Count, Text } args;
};

// A new effect needs a row here and a case in KX_GameManager::apply; without the row its name is
// refused as unknown.
constexpr std::array kVerbs{
    Verb{"point_at", Kind::PointAt, Verb::PlaceArg},
    Verb{"drop_zone", Kind::DropZone, Verb::None},
    Verb{"controls_on", Kind::ControlsOn, Verb::None},
    Verb{"controls_off", Kind::ControlsOff, Verb::None},
    Verb{"show", Kind::Show, Verb::Button},
    Verb{"hide", Kind::Hide, Verb::Button},
    Verb{"panel", Kind::Panel, Verb::None},
    Verb{"cam", Kind::Cam, Verb::Angles},
    Verb{"yaw", Kind::Yaw, Verb::Number},
    Verb{"snap", Kind::Snap, Verb::None},
    Verb{"skip_to", Kind::SkipTo, Verb::Count},
    Verb{"camera_yaw", Kind::CameraYaw, Verb::Number},
    Verb{"shift", Kind::Shift, Verb::Number},
    Verb{"route_to_hospital", Kind::RouteToHospital, Verb::None},
    Verb{"drop_instrument", Kind::DropInstrument, Verb::None},
    Verb{"instrument", Kind::Instrument, Verb::Count},
    Verb{"vlc_volume", Kind::VlcVolume, Verb::None},
    Verb{"plus_one", Kind::PlusOne, Verb::None},
    Verb{"debug", Kind::Debug, Verb::Text},
    Verb{"minimap_follow_hero", Kind::MiniMapFollowHero, Verb::None},
    Verb{"show_object", Kind::ShowObject, Verb::Count},
};

struct NamedPlace {
  std::string_view name;
  Place place;
};
// The kNeeds text in parse_effect spells these names out again, so a new place belongs in both.
constexpr std::array kPlaces{NamedPlace{"WP0", Place::WP0}, NamedPlace{"WP1", Place::WP1}, NamedPlace{"WP2", Place::WP2},
                             NamedPlace{"D0", Place::D0},   NamedPlace{"D1", Place::D1},   NamedPlace{"D2", Place::D2},
                             NamedPlace{"HP", Place::HP}};

struct NamedButton {
  std::string_view name;
  ButtonField field;
};
// Maps the names used in level data to members of the manager. Holding member pointers rather than
// objects lets parsing work without a manager at hand.
constexpr std::array kButtons{
    NamedButton{"Pullbutton", &G::Pullbutton},         NamedButton{"OpenVanDoor", &G::OpenVanDoor},
    NamedButton{"PickInstrument", &G::PickInstrument}, NamedButton{"CuttingButton", &G::CuttingButton},
    NamedButton{"pickpatient", &G::pickpatient},       NamedButton{"StraitcherButton", &G::StraitcherButton},
    NamedButton{"DoorButton", &G::DoorButton},         NamedButton{"StandtoSitButton", &G::StandtoSitButton},
    NamedButton{"PumpHeartButton", &G::PumpHeartButton}, NamedButton{"StandUpButton", &G::StandUpButton},
    NamedButton{"DoorOpenButton", &G::DoorOpenButton}, NamedButton{"ActiveSprayButton", &G::ActiveSprayButton},
    NamedButton{"SprayingButton", &G::SprayingButton}, NamedButton{"VlcButton", &G::VlcButton},
};

// Splits at spaces only, and runs of spaces count as one: "cam  30 -10" gives three words. The
// results are views into `text`, which must outlive them.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    at = end == std::string_view::npos ? text.size() : end;
  }
  return words;
}

template <class Number>
bool read_number(std::string_view word, Number& out) {
  // from_chars doesn't accept a leading plus sign, so one is removed to let "+15" be written.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The whole word must be used up, which refuses "12x", and "1.5" where an integer is wanted. An
  // empty word or an out-of-range value fails through `ec`.
  return ec == std::errc() && ptr == word.data() + word.size();
}

// Replaces every "$NAME" word by the parameter; `used` collects the names met.
std::string substitute(std::string_view effect, const std::map<std::string, std::string>& params,
                       std::set<std::string>& used) {
  std::string out;
  for (std::string_view word : words_of(effect)) {
    std::string piece(word);
    if (word.size() > 1 && word.front() == '$') {
      const std::string name(word.substr(1));
      // Recorded even when the level has no value for the name, since this tracks what the steps
      // ask for.
      used.insert(name);
      auto it = params.find(name);
      // The value goes in whole and isn't searched for further names. With GO set to "point_at
      // WP1", the line "$GO" becomes that complete effect.
      piece = it == params.end() ? std::string() : it->second;
    }
    // A missing or empty parameter removes just its own word. "$GO" alone then leaves nothing and
    // is skipped, but "cam $H 10" shrinks to "cam 10", which parse_effect refuses.
    if (piece.empty()) continue;
    if (!out.empty()) out += ' ';
    out += piece;
  }
  return out;
}

// Appends the readable effects to `out` in written order; a bad line doesn't stop those after it.
// Problems quote the line as written, with its parameter names, so that it can be found in the
// level data.
void read_effects(const engine::List<std::string>& texts, const std::map<std::string, std::string>& params,
                  std::set<std::string>& used, int step, const char* part, std::vector<Effect>& out,
                  std::vector<std::string>* problems) {
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& written = texts[static_cast<long>(i)];
    const std::string text = substitute(written, params, used);
    if (text.empty()) continue;  // a parameter the level leaves out
    Effect effect;
    std::string error;
    if (parse_effect(text, effect, error)) out.push_back(std::move(effect));
    else if (problems)
      problems->push_back("step " + std::to_string(step) + " " + part + " '" + written + "': " + error);
  }
}

}  // namespace

// Reads one effect after parameters are filled in: "cam 30 -10" yields Kind::Cam with h = 30 and v
// = -10. On false, `error` says why and `out` may be partly filled, so it must not be used.
bool parse_effect(std::string_view text, Effect& out, std::string& error) {
  const std::vector<std::string_view> words = words_of(text);
  if (words.empty()) {
    error = "an empty effect";
    return false;
  }
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs)
    if (v.name == words[0]) verb = &v;
  if (!verb) {
    error = "unknown effect '" + std::string(words[0]) + "'";
    return false;
  }
  // Clears values left from an earlier parse, so fields this effect doesn't use hold their
  // defaults.
  out = Effect{};
  out.kind = verb->kind;
  const size_t wanted = verb->args == Verb::None ? 0 : verb->args == Verb::Angles ? 2 : 1;
  // Handled before the word count is checked, because a debug line may have any number of words.
  if (verb->args == Verb::Text) {
    if (words.size() < 2) {
      error = "debug needs its line";
      return false;
    }
    // Searching starts after the verb, so "debug debug on" logs "debug on" rather than matching
    // the verb itself.
    out.text = std::string(text.substr(text.find(words[1], text.find(words[0]) + words[0].size())));
    return true;
  }
  if (words.size() - 1 != wanted) {
    static const char* kNeeds[] = {"no argument", "a place (WP0, WP1, WP2, D0, D1, D2, HP)", "an action button",
                                   "two angles, H and V", "a number", "a whole number"};
    error = std::string(verb->name) + " takes " + kNeeds[verb->args];
    return false;
  }
  switch (verb->args) {
    case Verb::None: return true;
    case Verb::PlaceArg:
      for (const NamedPlace& p : kPlaces)
        if (p.name == words[1]) {
          out.place = p.place;
          return true;
        }
      error = "unknown place '" + std::string(words[1]) + "'";
      return false;
    case Verb::Button:
      for (const NamedButton& b : kButtons)
        if (b.name == words[1]) {
          out.button = b.field;
          return true;
        }
      error = "unknown action button '" + std::string(words[1]) + "'";
      return false;
    case Verb::Angles:
      if (read_number(words[1], out.h) && read_number(words[2], out.v)) return true;
      error = "cam takes two angles in degrees, not '" + std::string(text.substr(4)) + "'";
      return false;
    case Verb::Number:
      // The single-number effects share `h`: apply reads it as an angle for yaw and camera_yaw and
      // as a distance for shift.
      if (read_number(words[1], out.h)) return true;
      error = std::string(verb->name) + " takes a number, not '" + std::string(words[1]) + "'";
      return false;
    case Verb::Count:
      // Negative values are refused because apply uses them as counters or list indexes.
      if (read_number(words[1], out.n) && out.n >= 0) return true;
      error = std::string(verb->name) + " takes a whole number >= 0, not '" + std::string(words[1]) + "'";
      return false;
    case Verb::Text: break;
  }
  return true;
}

// Builds the steps in written order, keeping a step even when none of its effects remain, so its
// number still counts for the hint check. `problems` may be null, and then faults in the data are
// dropped silently.
std::vector<Step> compose_steps(const AmbulanceLevels& level, std::vector<std::string>* problems) {
  const engine::List<TreatmentStep>* written = &level.Steps;
  const TreatmentSteps* shape = nullptr;
  if (level.StepShape.prototype) {
    shape = level.StepShape.prototype->get_component<TreatmentSteps>();
    if (!shape && problems) problems->push_back("StepShape '" + level.StepShape.name + "' has no TreatmentSteps");
    // A shape takes over only if it really carries TreatmentSteps; otherwise the level's own Steps
    // stay in use.
    if (shape) {
      if (!level.Steps.empty() && problems) problems->push_back("both Steps and a StepShape: the shape is used");
      written = &shape->steps;
    }
  }
  // Shared by all steps, so that a parameter is reported as unused only if no beginning or arrival
  // line names it.
  std::set<std::string> used;
  std::vector<Step> out;
  for (const TreatmentStep& s : *written) {
    Step step;
    step.number = s.step;
    read_effects(s.beginning, level.ShapeParams, used, s.step, "beginning", step.beginning, problems);
    read_effects(s.arrival, level.ShapeParams, used, s.step, "arrival", step.arrival, problems);
    out.push_back(std::move(step));
  }
  if (problems)
    for (const auto& [name, value] : level.ShapeParams)
      if (!used.count(name))
        problems->push_back("ShapeParams '" + name + "' is used by no step" +
                            (shape ? " of " + level.StepShape.name : std::string(" (no StepShape)")));
  return out;
}

// Steps may be stored in any order; if two share a number, the first wins. The pointer leads into
// `steps` and lasts only while that vector is unchanged.
const Step* find_step(const std::vector<Step>& steps, int number) {
  for (const Step& s : steps)
    if (s.number == number) return &s;
  return nullptr;
}

}  // namespace game::steps
