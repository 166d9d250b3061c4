/*
 * Translates window events into named keys, axes and pointer state in world.input(), offering them
 * to the interface first where it may want them. handle sends each event to the navigator, the
 * pointer router or the held-state lists. Keyboard and controller holds are kept apart and merged
 * when written, so letting go of one does not cancel the other. Most state is written as events
 * arrive, but "Mouse X" is summed over the frame, so end_events must run once after a frame's
 * events.
 */
#include "engine/platform/input_pump.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/world.h"
#include "engine/platform/keys.h"
#include "engine/platform/pad.h"

namespace engine {

namespace {
constexpr float kReferenceHeight = 720.f;

// Travel inside `dead_zone` reads 0; the rest is stretched back over 0..1.
float past_dead_zone(float travel, float dead_zone) {
  if (travel <= dead_zone) return 0.f;
  // With a dead zone of 0.2, a travel of 0.6 reads 0.5 and full travel reads 1. The cap matters
  // for diagonals, whose length can exceed 1.
  return std::min((travel - dead_zone) / (1.f - dead_zone), 1.f);
}

// A stick's dead zone is round, so a diagonal push is not cut more than a straight one.
Vec2 stick_past_dead_zone(const Vec2& raw, float dead_zone) {
  // Scales the length and keeps the direction: (0.3, 0.4) has length 0.5, which reads 0.375 past a
  // 0.2 zone, giving (0.225, 0.3). A centred stick has no length to divide by.
  const float travel = glm::length(raw);
  return travel > 0.f ? raw * (past_dead_zone(travel, dead_zone) / travel) : Vec2(0.f);
}

float signed_past_dead_zone(float raw, float dead_zone) {
  return std::copysign(past_dead_zone(std::abs(raw), dead_zone), raw);
}

// The one pushed further.
float furthest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// The key a controller button holds, or nullptr.
const char* key_of_button(uint8_t button) {
  // The names share one space with those of keys::name_of, which is how refresh_key can merge a
  // button with the same key on the keyboard.
  switch (button) {
    case pad::kButtonA: return "space";
    case pad::kButtonB: return "left shift";
    default: return nullptr;
  }
}

// Keys and controller buttons by the number the navigator knows their presses by.
int64_t press_id_of_button(uint8_t button) { return -1000 - static_cast<int64_t>(button); }

bool is_enter(int32_t k) { return k == keys::kReturn || k == keys::kKeypadEnter; }

std::optional<UiDirection> direction_of_key(int32_t k) {
  switch (k) {
    case keys::kLeft: return UiDirection::Left;
    case keys::kRight: return UiDirection::Right;
    case keys::kUp: return UiDirection::Up;
    case keys::kDown: return UiDirection::Down;
    default: return std::nullopt;
  }
}

std::optional<UiDirection> direction_of_button(uint8_t b) {
  switch (b) {
    case pad::kDpadLeft: return UiDirection::Left;
    case pad::kDpadRight: return UiDirection::Right;
    case pad::kDpadUp: return UiDirection::Up;
    case pad::kDpadDown: return UiDirection::Down;
    default: return std::nullopt;
  }
}

// These are the keys update_axes reads; a key added there belongs here too, or its press would not
// move the axis at once.
bool is_axis_key(int32_t k) {
  return k == keys::kW || k == keys::kA || k == keys::kS || k == keys::kD || k == keys::kUp || k == keys::kDown ||
         k == keys::kLeft || k == keys::kRight;
}
}  // namespace

void InputPump::set_screen(const Vec2& window_points, const Vec2& drawable_pixels) {
  // A size with a zero or negative side is ignored and the last good one stays, so the divisions
  // by window_ and drawable_ never meet a zero.
  if (window_points.x > 0.f && window_points.y > 0.f) window_ = window_points;
  if (drawable_pixels.x > 0.f && drawable_pixels.y > 0.f) drawable_ = drawable_pixels;
}

Vec2 InputPump::mouse_point(const PlatformEvent& e) const {
  // Converts points to pixels and flips y to grow upwards. With a 1280 x 720 window and a 2560 x
  // 1440 drawable, (100, 50) becomes (200, 1340).
  const Vec2 per_point = drawable_ / window_;
  return Vec2(e.x * per_point.x, drawable_.y - e.y * per_point.y);
}

Vec2 InputPump::finger_point(const PlatformEvent& e) const {
  // Fractions need only the drawable's size: (0.25, 0.25) of 1280 x 720 is (320, 540).
  return Vec2(e.x * drawable_.x, (1.f - e.y) * drawable_.y);
}

void InputPump::handle(World& world, const PlatformEvent& e) {
  using Type = PlatformEvent::Type;
  switch (e.type) {
    case Type::KeyDown:
      key_down(world, e.key, e.repeat);
      return;
    case Type::KeyUp:
      key_up(world, e.key);
      return;
    case Type::MouseDown:
      // The navigator hears of every mouse button, while only the left one goes on to the
      // controls.
      navigator_.pointer_down(true);
      if (e.button == 1) pointer_down(world, kMousePointer, mouse_point(e));
      return;
    case Type::MouseUp:
      if (e.button == 1) pointer_up(world, kMousePointer, mouse_point(e));
      return;
    case Type::MouseMove:
      // SDL reports a move of nothing when a window appears under the pointer: no player moved it.
      if (e.dx != 0.f || e.dy != 0.f) navigator_.mouse_moved(mouse_point(e));
      pointer_moved(kMousePointer, mouse_point(e), e.dx * drawable_.x / window_.x);
      return;
    case Type::MouseLeft:
      navigator_.mouse_left();
      return;
    case Type::MouseWheel:
      router_.wheel(world, mouse_point(e), e.value, drawable_);
      return;
    case Type::FingerDown:
      navigator_.pointer_down(false);
      if (!has_primary_finger_) {
        primary_finger_ = e.finger;
        has_primary_finger_ = true;
      }
      pointer_down(world, e.finger, finger_point(e));
      return;
    case Type::FingerUp:
      pointer_up(world, e.finger, finger_point(e));
      // Fingers still down are not promoted; the next one to land becomes the primary.
      if (has_primary_finger_ && e.finger == primary_finger_) has_primary_finger_ = false;
      return;
    case Type::FingerMove:
      pointer_moved(e.finger, finger_point(e), e.dx * drawable_.x);
      return;
    case Type::FocusLost:
      release_all(world);
      return;
    case Type::ControllerAxis:
      controller_axis(world, e.control, e.value);
      return;
    case Type::ControllerButtonDown:
    case Type::ControllerButtonUp:
      controller_button(world, e.control, e.type == Type::ControllerButtonDown);
      return;
    case Type::ControllerRemoved:
      release_controllers(world);
      return;
    case Type::Quit:
      return;
  }
}

void InputPump::key_down(World& world, int32_t keycode, bool repeat) {
  if (keycode == keys::kEscape) {
    // Back, and nothing else: no component reads Escape.
    if (!repeat) navigator_.back(world, drawable_);
    return;
  }
  if (is_enter(keycode)) {
    // A repeat stops here even if the navigator would not take it, so holding Enter presses once.
    if (repeat || navigator_.press(world, keycode, drawable_)) return;
  } else if (const std::optional<UiDirection> direction = direction_of_key(keycode)) {
    // A held arrow repeats its move through a menu.
    if (navigator_.move(world, *direction, drawable_)) return;
  }
  // Dropping repeats also means that an arrow whose first press went to a menu does not start a
  // walk when the menu closes with the arrow still held.
  if (!repeat) key(world, keycode, true);
}

void InputPump::key_up(World& world, int32_t keycode) {
  if (is_enter(keycode)) navigator_.release(keycode);
  // Always: a key held for the hero before a menu opened lets go.
  key(world, keycode, false);
}

void InputPump::key(World& world, int32_t keycode, bool down) {
  const std::string name = keys::name_of(keycode);
  // A key without a name cannot be held in the game's input.
  if (name.empty()) return;
  auto it = std::find(held_keys_.begin(), held_keys_.end(), name);
  if (down && it == held_keys_.end()) held_keys_.push_back(name);
  if (!down && it != held_keys_.end()) held_keys_.erase(it);
  // Must come before the axes, which are worked out from the key states written here.
  refresh_key(world, name);
  if (is_axis_key(keycode)) update_axes(world);
}

void InputPump::controller_axis(World& world, uint8_t axis, float value) {
  Controllers& c = controllers_;
  switch (axis) {
    // An event brings one axis at a time, so flick judges the new value together with the last
    // known one of the other axis.
    case pad::kLeftX: c.left.x = value; flick(world); break;
    case pad::kLeftY: c.left.y = value; flick(world); break;
    case pad::kRightX: c.right_x = value; return;  // read at the end of the frame's events
    case pad::kTriggerLeft: c.trigger_left = value; break;
    case pad::kTriggerRight: c.trigger_right = value; break;
    default: return;
  }
  update_axes(world);
}

void InputPump::flick(World& world) {
  const Vec2 travel = glm::abs(controllers_.left);
  // A push to 0.7 moves once; easing to 0.4 and pushing again does nothing, while falling below
  // 0.3 on both axes arms it again.
  if (travel.x < kFlickRest && travel.y < kFlickRest) flick_armed_ = true;
  if (!flick_armed_ || std::max(travel.x, travel.y) < kFlickTravel) return;
  // Disarmed whether or not the navigator uses the move, so a stick already pushed in play does
  // not shift the focus of a menu that opens meanwhile.
  flick_armed_ = false;
  const Vec2& v = controllers_.left;  // y down
  // An exact diagonal counts as horizontal.
  const UiDirection direction = travel.x >= travel.y ? (v.x > 0.f ? UiDirection::Right : UiDirection::Left)
                                                     : (v.y > 0.f ? UiDirection::Down : UiDirection::Up);
  navigator_.move(world, direction, drawable_);
}

bool InputPump::navigate_by_button(World& world, uint8_t button, bool down) {
  // Reported as taken even when no focus moves, so the d-pad never falls through to the game.
  if (const std::optional<UiDirection> direction = direction_of_button(button)) {
    if (down) navigator_.move(world, *direction, drawable_);
    return true;
  }
  if (button == pad::kButtonStart) {
    if (down) navigator_.back(world, drawable_);
    return true;
  }
  // The id is negative to stay apart from the keycodes that key_down passes for Enter. A press the
  // navigator declines goes on to become "space".
  if (button == pad::kButtonA) return down ? navigator_.press(world, press_id_of_button(button), drawable_)
                                           : navigator_.release(press_id_of_button(button));
  // Only the press is taken; the lift falls through so that a "left shift" held since before the
  // menu opened is let go.
  if (button == pad::kButtonB && down && navigator_.owns_keys(world, drawable_)) {
    navigator_.back(world, drawable_);
    return true;
  }
  return false;
}

void InputPump::controller_button(World& world, uint8_t button, bool down) {
  // A lift goes on to the keys too: what the button held for the hero lets go.
  if (navigate_by_button(world, button, down) && down) return;
  if (button == pad::kButtonX) {
    controllers_.brake = down;
    update_axes(world);
    return;
  }
  const char* key = key_of_button(button);
  // Lifts of the d-pad and Start also get this far and end here, as they hold no key.
  if (!key) return;
  std::vector<std::string>& keys = controllers_.keys;
  auto it = std::find(keys.begin(), keys.end(), key);
  if (down && it == keys.end()) keys.emplace_back(key);
  if (!down && it != keys.end()) keys.erase(it);
  refresh_key(world, key);
}

void InputPump::release_controllers(World& world) {
  // The names are moved out and the state reset before refreshing, so refresh_key sees no
  // controller holding them. A "space" also held on the keyboard stays down.
  const std::vector<std::string> keys = std::move(controllers_.keys);
  controllers_ = Controllers{};
  for (const std::string& key : keys) refresh_key(world, key);
  update_axes(world);
}

void InputPump::refresh_key(World& world, const std::string& name) {
  const auto holds = [&name](const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), name) != keys.end();
  };
  // Either source is enough: lifting A while the space bar is down changes nothing.
  world.input().set_key(name, holds(held_keys_) || holds(controllers_.keys));
}

void InputPump::update_axes(World& world) {
  const Input& in = world.input();
  // Reads the merged state, so opposite keys held together cancel to 0 and leave the axis to the
  // stick.
  auto held = [&](const char* a, const char* b) { return in.key_held(a) || in.key_held(b) ? 1.f : 0.f; };
  const Controllers& c = controllers_;
  const Vec2 stick = stick_past_dead_zone(c.left, kStickDeadZone);
  // The brake button counts as a full left trigger. With the right trigger full as well, drive is
  // 1 - 1 = 0.
  const float brake = std::max(past_dead_zone(c.trigger_left, kTriggerDeadZone), c.brake ? 1.f : 0.f);
  const float drive = past_dead_zone(c.trigger_right, kTriggerDeadZone) - brake;
  world.input().set_axis("Horizontal", furthest(held("d", "right") - held("a", "left"), stick.x));
  // The stick's y grows downwards, hence the minus. On equal travel furthest keeps its first
  // argument, so keys win over the stick and both over the triggers.
  world.input().set_axis("Vertical", furthest(furthest(held("w", "up") - held("s", "down"), -stick.y), drive));
}

void InputPump::pointer_down(World& world, int64_t pointer, const Vec2& point) {
  // A pointer is listed once, so a repeated press still needs only one lift.
  if (std::find(pointers_down_.begin(), pointers_down_.end(), pointer) == pointers_down_.end())
    pointers_down_.push_back(pointer);
  world.input().set_pointer_held(true);
  router_.down(world, pointer, point, drawable_);
}

void InputPump::pointer_up(World& world, int64_t pointer, const Vec2& point) {
  std::erase(pointers_down_, pointer);
  // Stays held until the last pointer lifts: with two fingers down, lifting one changes nothing.
  world.input().set_pointer_held(!pointers_down_.empty());
  router_.up(pointer, point);
}

void InputPump::pointer_moved(int64_t pointer, const Vec2& point, float dx_pixels) {
  router_.move(pointer, point);
  const bool primary = pointer == kMousePointer || (has_primary_finger_ && pointer == primary_finger_);
  // Movement of a pointer that a control holds is left out, so dragging a control does not turn
  // the camera.
  if (primary && !router_.holds(pointer)) mouse_x_pixels_ += dx_pixels;
}

void InputPump::end_events(World& world) {
  navigator_.refresh(world, drawable_);
  // Makes the turn independent of resolution: 20 pixels on a 1440 pixel high drawable are 10
  // reference pixels, or 1.0 of "Mouse X".
  const float reference_pixels = mouse_x_pixels_ * kReferenceHeight / drawable_.y;
  // The stick is a level, not a movement, so it adds its share every frame it is held: 0.6 of
  // travel reads 0.5 and adds 0.3.
  const float stick = signed_past_dead_zone(controllers_.right_x, kStickDeadZone) * kMouseXPerStickFrame;
  // Written even when nothing moved, so the last frame's turn does not carry on.
  world.input().set_axis("Mouse X", reference_pixels * kMouseXPerReferencePixel + stick);
  mouse_x_pixels_ = 0.f;
}

void InputPump::release_all(World& world) {
  // Written directly, since refresh_key would still find these names in held_keys_ and keep them
  // down.
  for (const std::string& name : held_keys_) world.input().set_key(name, false);
  held_keys_.clear();
  // Must follow the clearing of held_keys_, or keys held by both sources would be set down again.
  // Its update_axes then also brings the keyboard's part of the axes to rest.
  release_controllers(world);
  router_.release_all();
  navigator_.release_all();
  pointers_down_.clear();
  has_primary_finger_ = false;
  world.input().set_pointer_held(false);
}

}  // namespace engine
