#pragma once
// Toggle: a button that is on or off (shadows, full screen). A finished tap
// flips it; a check mark object shows while it is on.
//
// Everything a Button does, a Toggle does (it is one: fingers, the mouse,
// the keys' focus, its look), then its own part of a tap, before its
// on_click bindings: it flips `is_on`, shows or hides `check_mark`, and runs
// on_value_changed. Those bindings pass the new state to operations that
// take a bool (in place of the binding's own argument, which the content
// check still asks for); every other binding runs as written.
// set_on_without_notify() sets it up from saved settings without running them.
#include "engine/ui/button.h"

namespace engine {

class Toggle : public Button {
 public:
  Ref<GameObject> check_mark;  // shown while on; usually a child with the tick's image
  List<Binding> on_value_changed;

  bool is_on() const { return on_; }
  // Sets the state, shows the check mark and runs on_value_changed when it
  // changed. True when it changed.
  bool set_on(bool on);
  void set_on_without_notify(bool on);
  void flip() { set_on(!on_); }

  void on_wake() override { show_check_mark(); }

  static void reflect(TypeBuilder<Toggle>& t);

 protected:
  void on_tapped() override { flip(); }

 private:
  void show_check_mark();
  void run_value_changed();

  bool on_ = false;
};

}  // namespace engine
