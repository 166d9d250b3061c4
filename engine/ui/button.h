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

  void on_disable() override { pressed_ = false; }

  static void reflect(TypeBuilder<Button>& t);

 private:
  void run(const List<Binding>& bindings);

  bool pressed_ = false;
};

// The first button, in hierarchy order, that is live (shown) and whose
// on_click or on_press calls `component`.`operation`; nullptr when none.
// Interactable or not: the caller decides what pressing a dead button means.
Button* find_shown_button_calling(const World& world, std::string_view component, std::string_view operation);

}  // namespace engine
