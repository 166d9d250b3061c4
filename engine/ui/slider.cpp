/*
 * Keeps a number between two ends, in step with a fill image and a handle, and tells bindings when
 * it changes. A pointer (drag_to) and a key press (step) both end in set_value(), which constrains
 * and stores the number and places the parts before any binding runs. The ends may come in either
 * order, so positions are measured from min_value towards max_value, not from small to large.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// A component or operation the registry does not know counts as not taking an int, so its binding
// runs as written.
bool takes_int(const Binding& binding) {
  const TypeInfo* type = TypeRegistry::get().find(binding.component);
  const OperationInfo* op = type ? type->operation(binding.operation) : nullptr;
  return op && op->arg == ArgKind::Int;
}

}  // namespace

float Slider::constrain(float value, float a, float b, bool whole) {
  float lo = std::min(a, b), hi = std::max(a, b);
  if (whole) {
    // The limits are pulled inward so that rounding cannot leave the range: 0.5..3.7 becomes 1..3.
    // For 0.2..0.8 they cross (1 and 0), and the value stays unrounded.
    const float first = std::ceil(lo), last = std::floor(hi);
    if (first <= last) {
      lo = first;
      hi = last;
      value = std::round(value);
    }
  }
  // The negated test catches NaN too, which starts over from `a` so that it also gets rounded and
  // limited.
  if (!(value >= lo)) return std::isnan(value) ? constrain(a, a, b, whole) : lo;
  return value > hi ? hi : value;
}

float Slider::normalized_value() const {
  const float span = max_value - min_value;
  // Equal ends would divide by zero. Reversed ends need no special case, as the signs cancel: from
  // 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  if (span == 0.f || !std::isfinite(span)) return 0.f;
  return std::clamp((value_ - min_value) / span, 0.f, 1.f);
}

bool Slider::set_value(float value) {
  const float before = value_;
  set_value_without_notify(value);
  // Compared after constraining, so dragging on beyond an end, or within the same whole number,
  // runs no bindings.
  if (value_ == before) return false;
  run_value_changed();
  return true;
}

void Slider::set_value_without_notify(float value) {
  value_ = constrain(value, min_value, max_value, whole_numbers);
  place_parts();
}

float Slider::value_at(const ScreenRect& track, const Vec2& point) const {
  const int axis = vertical ? 1 : 0;
  const float length = track.size()[axis];
  // A track without length reads as min_value.
  const float t = length > 0.f ? std::clamp((point[axis] - track.min[axis]) / length, 0.f, 1.f) : 0.f;
  return min_value + t * (max_value - min_value);
}

// True means the slider took the pointer, even when the value stayed the same.
bool Slider::drag_to(const ScreenRect& track, const Vec2& point) {
  if (!can_act()) return false;
  set_value(value_at(track, point));
  return true;
}

bool Slider::step(bool towards_max) {
  if (!can_act()) return false;
  float size = key_step > 0.f ? key_step : std::abs(max_value - min_value) / 20.f;
  // For 0..5 a twentieth is 0.25, which rounds to 0; the floor of 1 keeps the key from doing
  // nothing.
  if (whole_numbers) size = std::max(std::round(size), 1.f);
  // With min_value 10 and max_value 0, a step towards the maximum has to subtract.
  const float direction = (max_value >= min_value) == towards_max ? 1.f : -1.f;
  return set_value(value_ + direction * size);
}

void Slider::place_parts() {
  const float t = normalized_value();
  const int axis = vertical ? 1 : 0;
  if (Image* image = fill.get()) {
    image->filled = true;
    image->fill_method = vertical ? Image::kFillVertical : Image::kFillHorizontal;
    image->set_fill_amount(t);
  }
  if (UiRect* rect = handle.get()) {
    rect->anchor_min[axis] = t;
    rect->anchor_max[axis] = t;
  }
}

void Slider::run_value_changed() {
  // A binding may change this list or destroy the slider: walk a copy.
  const List<Binding> snapshot = on_value_changed;
  World& w = world();
  for (const Binding& b : snapshot) {
    if (b.empty()) continue;
    if (whole_numbers && takes_int(b)) {
      Binding with_value = b;
      with_value.arg = static_cast<int32_t>(std::lround(value_));
      with_value.invoke(w);
    } else {
      b.invoke(w);
    }
  }
}

void Slider::check(const Slider& slider, std::vector<std::string>& problems) {
  if (slider.min_value == slider.max_value)
    problems.push_back("min_value and max_value must differ, else there is nothing to slide over");
  if (const UiRect* rect = slider.handle.get(); rect && rect->game_object().parent() != &slider.game_object())
    problems.push_back("handle '" + rect->game_object().path() + "' is not a child of the track: it is not placed on it");
}

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field<&Slider::min_value>("min_value")
      .field<&Slider::max_value>("max_value")
      .field<&Slider::value_>("value")
      .field<&Slider::whole_numbers>("whole_numbers")
      .field<&Slider::interactable>("interactable")
      .field<&Slider::vertical>("vertical")
      .field<&Slider::on_value_changed>("on_value_changed")
      .field<&Slider::fill>("fill")
      .field<&Slider::handle>("handle")
      .field<&Slider::key_step>("key_step")
      .field<&Slider::focus_color>("focus_color")
      .validator<&Slider::check>();
}

}  // namespace engine
