#include "engine/platform/input_pump.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/keys.h"

namespace engine {

namespace {
constexpr float kReferenceHeight = 720.f;

bool is_axis_key(int32_t k) {
  return k == keys::kW || k == keys::kA || k == keys::kS || k == keys::kD || k == keys::kUp || k == keys::kDown ||
         k == keys::kLeft || k == keys::kRight;
}
}  // namespace

void InputPump::set_screen(const Vec2& window_points, const Vec2& drawable_pixels) {
  if (window_points.x > 0.f && window_points.y > 0.f) window_ = window_points;
  if (drawable_pixels.x > 0.f && drawable_pixels.y > 0.f) drawable_ = drawable_pixels;
}

Vec2 InputPump::mouse_point(const PlatformEvent& e) const {
  const Vec2 per_point = drawable_ / window_;
  return Vec2(e.x * per_point.x, drawable_.y - e.y * per_point.y);
}

Vec2 InputPump::finger_point(const PlatformEvent& e) const {
  return Vec2(e.x * drawable_.x, (1.f - e.y) * drawable_.y);
}

void InputPump::handle(World& world, const PlatformEvent& e) {
  using Type = PlatformEvent::Type;
  switch (e.type) {
    case Type::KeyDown:
      if (!e.repeat) key(world, e.key, true);
      return;
    case Type::KeyUp:
      key(world, e.key, false);
      return;
    case Type::MouseDown:
      if (e.button == 1) pointer_down(world, kMousePointer, mouse_point(e));
      return;
    case Type::MouseUp:
      if (e.button == 1) pointer_up(world, kMousePointer, mouse_point(e));
      return;
    case Type::MouseMove:
      pointer_moved(kMousePointer, mouse_point(e), e.dx * drawable_.x / window_.x);
      return;
    case Type::FingerDown:
      if (!has_primary_finger_) {
        primary_finger_ = e.finger;
        has_primary_finger_ = true;
      }
      pointer_down(world, e.finger, finger_point(e));
      return;
    case Type::FingerUp:
      pointer_up(world, e.finger, finger_point(e));
      if (has_primary_finger_ && e.finger == primary_finger_) has_primary_finger_ = false;
      return;
    case Type::FingerMove:
      pointer_moved(e.finger, finger_point(e), e.dx * drawable_.x);
      return;
    case Type::FocusLost:
      release_all(world);
      return;
    case Type::Quit:
      return;
  }
}

void InputPump::key(World& world, int32_t keycode, bool down) {
  const std::string name = keys::name_of(keycode);
  if (name.empty()) return;
  auto it = std::find(held_keys_.begin(), held_keys_.end(), name);
  if (down && it == held_keys_.end()) held_keys_.push_back(name);
  if (!down && it != held_keys_.end()) held_keys_.erase(it);
  world.input().set_key(name, down);
  if (is_axis_key(keycode)) update_axes(world);
}

void InputPump::update_axes(World& world) {
  const Input& in = world.input();
  auto held = [&](const char* a, const char* b) { return in.key_held(a) || in.key_held(b) ? 1.f : 0.f; };
  world.input().set_axis("Horizontal", held("d", "right") - held("a", "left"));
  world.input().set_axis("Vertical", held("w", "up") - held("s", "down"));
}

void InputPump::pointer_down(World& world, int64_t pointer, const Vec2& point) {
  if (std::find(pointers_down_.begin(), pointers_down_.end(), pointer) == pointers_down_.end())
    pointers_down_.push_back(pointer);
  world.input().set_pointer_held(true);
  router_.down(world, pointer, point, drawable_);
}

void InputPump::pointer_up(World& world, int64_t pointer, const Vec2& point) {
  std::erase(pointers_down_, pointer);
  world.input().set_pointer_held(!pointers_down_.empty());
  router_.up(pointer, point);
}

void InputPump::pointer_moved(int64_t pointer, const Vec2& point, float dx_pixels) {
  router_.move(pointer, point);
  const bool primary = pointer == kMousePointer || (has_primary_finger_ && pointer == primary_finger_);
  if (primary && !router_.holds(pointer)) mouse_x_pixels_ += dx_pixels;
}

void InputPump::end_events(World& world) {
  const float reference_pixels = mouse_x_pixels_ * kReferenceHeight / drawable_.y;
  world.input().set_axis("Mouse X", reference_pixels * kMouseXPerReferencePixel);
  mouse_x_pixels_ = 0.f;
}

void InputPump::release_all(World& world) {
  for (const std::string& name : held_keys_) world.input().set_key(name, false);
  held_keys_.clear();
  update_axes(world);
  router_.release_all();
  pointers_down_.clear();
  has_primary_finger_ = false;
  world.input().set_pointer_held(false);
}

}  // namespace engine
