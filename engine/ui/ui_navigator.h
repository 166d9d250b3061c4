#pragma once
// UiNavigator: the interface without a finger on it. The mouse hovering
// over buttons, and keys (arrows, Enter, Escape; a controller's d-pad and
// buttons, engine/platform/input_pump.h) moving a focus between controls
// and pressing them.
//
// The keys reach what a tap could reach now (hit_test.h): the live controls
// on top, from the last shown ModalPanel on. Of those, a Button (a Toggle
// too) or a Slider is focusable when it can act and a tap at its centre
// lands on it, so a control under another one is skipped.
//
//   focus   appears with the first navigation key, not for mouse and touch
//           players: on the control focused before if it is still
//           focusable, else on the button under the mouse, else on the one
//           nearest where the focus last was, else the top-most (then
//           left-most) one. The first key only
//           shows it; the next ones move it to the nearest focusable
//           control in the pressed direction: the smallest distance along
//           the direction plus kOffAxisWeight times the distance across it,
//           centre to centre, of the controls whose centre lies ahead. A
//           focused slider takes the moves along its own axis (Slider::step).
//           Moving the mouse, or a finger or the mouse button going down,
//           hides the focus. When the focused control stops being
//           focusable (hidden, covered, no longer interactable), the focus
//           goes to the focusable control nearest where it was.
//   press   presses the focused button: press() when the key goes down,
//           release() when it lifts, so a tap runs on_click and a hold
//           button on_press, then on_release.
//   back    a click of the top-most back button (Button::back) that can act
//           and that a tap at its centre reaches; the focus shows.
//   hover   the button under the mouse pointer (Button::is_hovered); a
//           finger going down ends it: touch has no hover.
//
// The navigation keys are the interface's only while it owns them
// (owns_keys): some control is focusable and no on-screen joystick or
// on-screen button is reachable, which holds on menus and while a modal
// panel covers the play controls. Otherwise the same keys steer the hero,
// and only back acts (pause). The focus is drawn only while the interface
// owns the keys.
//
// State lives in handles: a control destroyed while focused, hovered or
// pressed is forgotten. Scratch storage is kept between calls.
#include <cstdint>
#include <vector>

#include "engine/ui/hit_test.h"

namespace engine {

class Button;

enum class UiDirection : uint8_t { Left, Right, Up, Down };

class UiNavigator {
 public:
  // How much a step across the pressed direction counts against a control,
  // per pixel, beside a step along it.
  static constexpr float kOffAxisWeight = 2.f;

  // Once a frame after the frame's events: the hover under the mouse, the
  // focus kept on a focusable control. Pixels of a screen of `screen_size`.
  void refresh(World& world, const Vec2& screen_size);
  // The interface takes the navigation keys now (see above).
  bool owns_keys(World& world, const Vec2& screen_size);

  // A direction key: shows the focus, or moves it. True when the interface
  // took the key (it owns the keys).
  bool move(World& world, UiDirection direction, const Vec2& screen_size);
  // A press key going down; `key` names it, so that its lift releases what
  // it pressed. True when the interface took the key.
  bool press(World& world, int64_t key, const Vec2& screen_size);
  // That key lifting. True when it had pressed a button.
  bool release(int64_t key);
  // Escape and the like. True when a back button was clicked.
  bool back(World& world, const Vec2& screen_size);

  // The mouse pointer moved to `point` (pixels): the hover follows it at the
  // next refresh, and the focus hides.
  void mouse_moved(const Vec2& point);
  // The mouse pointer left the window: nothing is hovered.
  void mouse_left();
  // A finger (`mouse` false) or the mouse button went down.
  void pointer_down(bool mouse);
  // Lets go of every key press (the window lost the keyboard): a hold
  // button is released, a tap forgotten without its click.
  void release_all();

  // The focused control while the focus shows and is drawn; nullptr otherwise.
  Component* focused() const;
  bool focus_shown() const { return focus_shown_; }
  Button* hovered() const;

 private:
  struct Candidate {
    Component* control;
    ScreenRect rect;
  };
  struct KeyPress {
    int64_t key;
    Ref<Component> button;
  };

  // Collects the controls on top and the focusable ones among them.
  void gather(World& world, const Vec2& screen_size);
  bool owns_gathered() const;
  // The focused control among the candidates; nullptr when it is not one.
  const Candidate* current() const;
  // Puts the focus on a focusable control (see the top of this file), or
  // on none when there is none; draws it when `drawn`.
  void keep_focus(bool drawn);
  void focus_on(const Candidate* c, bool drawn);
  void hover(Component* button);
  const Candidate* nearest_towards(const Candidate& from, UiDirection direction) const;

  std::vector<UiTarget> targets_;
  std::vector<Candidate> candidates_;
  UiWalker walker_;

  Ref<Component> focus_;
  bool focus_drawn_ = false;
  bool focus_shown_ = false;
  bool has_focus_at_ = false;
  Vec2 focus_at_{0.f};  // the centre of the focused control when last seen, pixels

  Ref<Component> hovered_;
  bool has_mouse_ = false;
  Vec2 mouse_at_{0.f};

  std::vector<KeyPress> presses_;
};

}  // namespace engine
