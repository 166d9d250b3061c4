#include "app/input_timeline.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"

namespace app {

namespace {

std::string where(const std::string& label, const YAML::Node& n) {
  return label + ":" + std::to_string(n.Mark().line + 1);
}

engine::Button* button_for(engine::World& world, const std::string& target) {
  const size_t dot = target.find('.');
  if (dot != std::string::npos && engine::TypeRegistry::get().find(target.substr(0, dot)))
    return engine::find_shown_button_calling(world, target.substr(0, dot), target.substr(dot + 1));
  engine::GameObject* object = world.find(target);
  return object ? object->get_component<engine::Button>() : nullptr;
}

engine::OnScreenJoystick* joystick(engine::World& world) {
  for (engine::OnScreenJoystick* j : world.find_objects_of_type<engine::OnScreenJoystick>())
    if (j->is_live()) return j;
  return nullptr;
}

}  // namespace

bool InputTimeline::load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the input file '" + file + "'";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file, error);
}

bool InputTimeline::parse(const std::string& yaml, const std::string& label, std::string& error) {
  events_.clear();
  next_ = 0;
  YAML::Node doc;
  try {
    doc = YAML::Load(yaml);
  } catch (const YAML::Exception& e) {
    error = label + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
    return false;
  }
  if (doc.IsNull()) return true;
  if (!doc.IsSequence()) {
    error = label + ": an input timeline is a list of events";
    return false;
  }
  for (const auto& n : doc) {
    InputEvent e;
    e.line = n.Mark().line + 1;
    try {
      if (!n.IsMap() || !n["at"]) throw std::runtime_error("an event needs 'at'");
      e.at = n["at"].as<double>();
      if (e.at < 0) throw std::runtime_error("'at' must be >= 0");
      int actions = 0;
      if (n["tap"]) e.kind = InputEvent::Kind::Tap, e.target = n["tap"].as<std::string>(), ++actions;
      if (n["press"]) e.kind = InputEvent::Kind::Press, e.target = n["press"].as<std::string>(), ++actions;
      if (n["release"]) e.kind = InputEvent::Kind::Release, e.target = n["release"].as<std::string>(), ++actions;
      if (n["key"]) e.kind = InputEvent::Kind::Key, e.target = n["key"].as<std::string>(), ++actions;
      if (n["joystick"]) {
        const auto xy = n["joystick"].as<std::vector<float>>();
        if (xy.size() != 2) throw std::runtime_error("'joystick' needs [x, y]");
        e.kind = InputEvent::Kind::Joystick;
        e.stick = engine::Vec2(std::clamp(xy[0], -1.f, 1.f), std::clamp(xy[1], -1.f, 1.f));
        ++actions;
      }
      if (actions != 1) throw std::runtime_error("an event needs exactly one of tap, press, release, joystick, key");
      if (n["for"]) e.duration = n["for"].as<double>();
      const bool holds = e.kind == InputEvent::Kind::Joystick || e.kind == InputEvent::Kind::Key;
      if (holds && !n["for"]) throw std::runtime_error("joystick and key events need 'for'");
      if (e.duration < 0) throw std::runtime_error("'for' must be >= 0");
    } catch (const YAML::Exception&) {
      error = where(label, n) + ": malformed event";
      return false;
    } catch (const std::runtime_error& problem) {
      error = where(label, n) + ": " + problem.what();
      return false;
    }
    events_.push_back(e);
  }
  std::stable_sort(events_.begin(), events_.end(), [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
  return true;
}

void InputTimeline::play_due(engine::World& world, double real_time) {
  constexpr double kEpsilon = 1e-7;
  for (size_t i = 0; i < holds_.size();) {
    if (holds_[i].until <= real_time + kEpsilon) {
      end(world, holds_[i].event);
      holds_.erase(holds_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  while (next_ < events_.size() && events_[next_].at <= real_time + kEpsilon) start(world, events_[next_++]);
}

void InputTimeline::start(engine::World& world, const InputEvent& e) {
  using Kind = InputEvent::Kind;
  engine::Log& log = world.log();
  switch (e.kind) {
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release: {
      engine::Button* button = button_for(world, e.target);
      const char* verb = e.kind == Kind::Tap ? "tap" : e.kind == Kind::Press ? "press" : "release";
      if (!button) {
        log.error(std::string("input: ") + verb + " " + e.target + ": no shown button");
        return;
      }
      log.info(std::string("input: ") + verb + " " + e.target);
      if (e.kind == Kind::Tap) button->click();
      else if (e.kind == Kind::Press) button->press();
      else button->release();
      return;
    }
    case Kind::Joystick:
      if (engine::OnScreenJoystick* j = joystick(world)) j->set_value(e.stick);
      else log.error("input: joystick: no joystick shown");
      world.input().set_axis("Horizontal", e.stick.x);
      world.input().set_axis("Vertical", e.stick.y);
      holds_.push_back({e, e.at + e.duration});
      return;
    case Kind::Key:
      world.input().set_key(e.target, true);
      holds_.push_back({e, e.at + e.duration});
      return;
  }
}

void InputTimeline::end(engine::World& world, const InputEvent& e) {
  if (e.kind == InputEvent::Kind::Joystick) {
    if (engine::OnScreenJoystick* j = joystick(world)) j->set_value(engine::Vec2(0.f));
    world.input().set_axis("Horizontal", 0.f);
    world.input().set_axis("Vertical", 0.f);
  } else if (e.kind == InputEvent::Kind::Key) {
    world.input().set_key(e.target, false);
  }
}

}  // namespace app
