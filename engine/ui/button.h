#pragma once
// Button: an interface object the player taps or holds.
//
//   finger down on it    press()    runs on_press
//   finger lifted on it  release()  runs on_release, then on_click
//   a tap                click()    both at once
//   the finger is taken  cancel()   runs on_release only: a hold ends,
//   away (a drag)                   a tap is forgotten without a click
//
// With hide_on_click the button hides its own object when a tap finishes,
// just before on_click runs.
//
// A button acts only while it is live (enabled, its object active in the
// scene) and interactable; otherwise each of these does nothing and returns
// false. A button that stops being live while held forgets the press without
// running anything, as a hidden button never sees the finger lift.
// Bindings run in list order, each inside the engine's error guard; a binding
// that hides or destroys the button does not stop the ones after it.
//
// How it shows (engine/ui/draw_list.h): the Image on its object takes the
// tint and scale of the button's state, the first that holds of
//   not interactable   disabled_color
//   pressed            pressed_color, pressed_scale (a finger, the mouse or a key holds it)
//   under the mouse    hover_color, hover_scale (the mouse only: touch has no hover)
// and a frame of focus_color around it while it has the keys' focus
// (engine/ui/ui_navigator.h). The defaults suit any picture, so content
// names them only to change them.
//
// `back` marks the button that means "back" (or "pause") on its panel:
// Escape, and a controller's B or Start, press the top-most shown one.
#include <string_view>

#include "engine/core/reflection.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  List<Binding> on_click;    // a finished tap: finger down and up on the button
  List<Binding> on_press;    // the finger goes down (hold buttons)
  List<Binding> on_release;  // the finger lifts after a press (hold buttons)
  bool hide_on_click = false;  // a one-shot button: a finished tap hides its object
  bool back = false;           // the panel's back button (see above)
  // The image's tint (RGBA multipliers, each 0..1) and scale about its
  // centre (> 0) in each state.
  Vec4 hover_color{0.82f, 0.9f, 1.f, 1.f};
  float hover_scale = 1.05f;
  Vec4 pressed_color{0.7f, 0.7f, 0.7f, 1.f};
  float pressed_scale = 0.95f;
  Vec4 disabled_color{0.75f, 0.75f, 0.75f, 0.5f};
  Vec4 focus_color{1.f, 0.8f, 0.2f, 1.f};  // the frame around it while it has the focus

  // Each returns true when the button acted.
  bool press();
  bool release();
  bool click();
  bool cancel();
  bool is_pressed() const { return pressed_; }
  // Live and interactable.
  bool can_act() const { return interactable && is_live(); }
  // True when on_click or on_press calls `operation` of the component type `component`.
  bool calls(std::string_view component, std::string_view operation) const;

  // The mouse is over it; the keys' focus is on it (set by the interface's
  // navigation, read by the drawing).
  bool is_hovered() const { return hovered_; }
  void set_hovered(bool hovered) { hovered_ = hovered; }
  bool has_focus() const { return focused_; }
  void set_focus(bool focused) { focused_ = focused; }

  void on_disable() override {
    pressed_ = false;
    hovered_ = false;
  }

  static void reflect(TypeBuilder<Button>& t);

 protected:
  // A finished tap, after on_release and before on_click: what a kind of
  // button does of its own (a Toggle flips).
  virtual void on_tapped() {}
  void run(const List<Binding>& bindings);

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool focused_ = false;
};

// The first button, in hierarchy order, that is live (shown) and whose
// on_click or on_press calls `component`.`operation`; nullptr when none.
// Interactable or not: the caller decides what pressing a dead button means.
Button* find_shown_button_calling(const World& world, std::string_view component, std::string_view operation);

}  // namespace engine
