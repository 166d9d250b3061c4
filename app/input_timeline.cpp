/*
 * Plays a scripted list of inputs against a running world, driving the shown buttons, the
 * on-screen joystick and the input state. The caller passes the current time once a frame, before
 * it steps the world. A cursor walks the time-sorted events, while keys and joysticks that must
 * stay down wait in a heap until their end time. A target that can't be found is logged and the
 * script goes on.
 */
#include "app/input_timeline.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"

namespace app {

namespace {

// The text before the first dot decides the meaning: if it names a registered type, as in
// `KX_GameManager.skip`, the shown button calling that operation is sought. Otherwise the whole
// target goes to the object lookup, so object names may contain dots.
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

void InputTimeline::play_due(engine::World& world, double real_time) {
  // A clock a hair short still counts: 1.99999995 plays an event at 2.0.
  constexpr double kEpsilon = 1e-7;
  // Holds that ran out end first, the earliest first, then the due events start.
  while (!holds_.empty() && holds_.front().until <= real_time + kEpsilon) {
    // pop_heap only moves the earliest hold to the back, so it is read there before pop_back drops
    // it.
    std::pop_heap(holds_.begin(), holds_.end(), ends_later);
    end(world, events_[holds_.back().event]);
    holds_.pop_back();
  }
  while (next_ < events_.size() && events_[next_].at <= real_time + kEpsilon) start(world, next_++);
}

void InputTimeline::start(engine::World& world, size_t index) {
  const InputEvent& e = events_[index];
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
      // The axes are set even when no joystick is shown, so code reading them still gets the
      // input.
      if (engine::OnScreenJoystick* j = joystick(world)) j->set_value(e.stick);
      else log.error("input: joystick: no joystick shown");
      world.input().set_axis("Horizontal", e.stick.x);
      world.input().set_axis("Vertical", e.stick.y);
      // The end counts from the scripted time, not from the frame that noticed it: at 3.0 for 2.0
      // ends at 5.0. Even a zero-length hold lasts one frame, as holds are ended before new ones
      // start.
      holds_.push_back({e.at + e.duration, index});
      std::push_heap(holds_.begin(), holds_.end(), ends_later);
      return;
    case Kind::Key:
      world.input().set_key(e.target, true);
      holds_.push_back({e.at + e.duration, index});
      std::push_heap(holds_.begin(), holds_.end(), ends_later);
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
