#pragma once
// Slider: a value the player sets by dragging along a track (volume,
// sensitivity). The slider's object is the track: a finger down on it sets
// the value under the finger, and the value follows the finger while it is
// held (pointer_router.h). Left to right, or bottom to top when vertical.
//
//   fill    an Image (usually a child stretched over the track) whose
//           fill_amount follows the normalised value; the slider makes it a
//           filled image revealed in the slider's direction.
//   handle  a child's UiRect, placed along the track: the slider sets its
//           anchors along the slider's axis to the normalised value, so give
//           it a size with its offsets (say -12..12).
//
// The value always lies between min_value and max_value (either may be the
// larger), a whole number when whole_numbers (see constrain()).
// on_value_changed runs only when the value changes, in list order, each
// inside the engine's error guard. A whole-number slider passes its new value
// to operations that take an int (in place of the binding's own argument,
// which the content check still asks for); every other binding runs as
// written and reads value() itself.
//
// With the keys' focus on it (engine/ui/ui_navigator.h) the arrow keys
// along its axis move it by key_step; it then shows a frame of focus_color.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Image;

class Slider : public Component {
 public:
  float min_value = 0.f;
  float max_value = 1.f;
  bool whole_numbers = false;
  bool interactable = true;
  bool vertical = false;  // bottom to top instead of left to right
  List<Binding> on_value_changed;
  Ref<Image> fill;
  Ref<UiRect> handle;
  float key_step = 0.f;  // value a key press moves it by, >= 0; 0: a twentieth of the range (whole numbers: at least 1)
  Vec4 focus_color{1.f, 0.8f, 0.2f, 1.f};  // the frame around it while it has the focus

  float value() const { return value_; }
  // 0 at min_value, 1 at max_value.
  float normalized_value() const;
  // Constrains `value`, moves the fill and the handle, and runs
  // on_value_changed when the value changed. True when it changed.
  bool set_value(float value);
  // The same without running on_value_changed (setting up a screen from
  // saved settings).
  void set_value_without_notify(float value);

  // The value under `point` on a track drawn in `track` (screen pixels).
  float value_at(const ScreenRect& track, const Vec2& point) const;
  // A pointer on the track: sets the value under it when the slider can act.
  bool drag_to(const ScreenRect& track, const Vec2& point);
  // Live and interactable.
  bool can_act() const { return interactable && is_live(); }
  // A key press towards max_value (`towards_max`) or min_value: moves the
  // value by one step when the slider can act. True when it changed.
  bool step(bool towards_max);
  bool has_focus() const { return focused_; }
  void set_focus(bool focused) { focused_ = focused; }

  void on_wake() override { set_value_without_notify(value_); }

  // `value` clamped between `a` and `b`; with `whole`, rounded to the nearest
  // whole number between them (unrounded when there is none). NaN reads as `a`.
  static float constrain(float value, float a, float b, bool whole);
  // Content checks: a range to slide over, the handle a child of the track.
  static void check(const Slider& slider, std::vector<std::string>& problems);
  static void reflect(TypeBuilder<Slider>& t);

 private:
  void place_parts();
  void run_value_changed();

  float value_ = 0.f;
  bool focused_ = false;
};

}  // namespace engine
