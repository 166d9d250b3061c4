/*
 * Moves a key focus over the buttons and sliders on screen, and tracks the button under the mouse
 * and the buttons held by keys. Calls that need the layout gather targets and candidates first,
 * and Candidate pointers hold only until the next gathering. Focus, hover and presses are kept as
 * references, since a control may vanish between calls. Mouse movement or a pointer press hides
 * the focus, and the next arrow or press key only brings it back.
 */
#include "engine/ui/ui_navigator.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

Vec2 unit_of(UiDirection direction) {
  switch (direction) {
    case UiDirection::Left: return Vec2(-1.f, 0.f);
    case UiDirection::Right: return Vec2(1.f, 0.f);
    case UiDirection::Up: return Vec2(0.f, 1.f);
    case UiDirection::Down: return Vec2(0.f, -1.f);
  }
  return Vec2(0.f);
}

void set_focus_flag(Component* control, bool focused) {
  if (auto* button = dynamic_cast<Button*>(control)) button->set_focus(focused);
  else if (auto* slider = dynamic_cast<Slider*>(control)) slider->set_focus(focused);
}

// The kind decides the cast, so it must match the control's class. Joysticks and touch buttons
// never become candidates.
bool can_act(const UiTarget& t) {
  if (t.kind == UiTarget::Kind::Button) return static_cast<const Button*>(t.control)->can_act();
  if (t.kind == UiTarget::Kind::Slider) return static_cast<const Slider*>(t.control)->can_act();
  return false;
}

// A tap at the centre of `t` lands on it.
bool reachable(const std::vector<UiTarget>& targets, const UiTarget& t) {
  // Compares addresses, so `t` must be an element of `targets` itself, not a copy.
  return hit_test(targets, t.rect.center()) == &t;
}

}  // namespace

void UiNavigator::gather(World& world, const Vec2& screen_size) {
  collect_ui_targets(walker_, world, screen_size, targets_);
  candidates_.clear();
  for (const UiTarget& t : targets_)
    if (can_act(t) && reachable(targets_, t)) candidates_.push_back({t.control, t.rect});
}

// One joystick or touch button among the targets is enough to leave the keys to the game, even
// with buttons on screen.
bool UiNavigator::owns_gathered() const {
  if (candidates_.empty()) return false;
  for (const UiTarget& t : targets_)
    if (t.kind == UiTarget::Kind::Joystick || t.kind == UiTarget::Kind::TouchButton) return false;
  return true;
}

bool UiNavigator::owns_keys(World& world, const Vec2& screen_size) {
  gather(world, screen_size);
  return owns_gathered();
}

const UiNavigator::Candidate* UiNavigator::current() const {
  const Component* focused = focus_.get();
  if (!focused) return nullptr;
  for (const Candidate& c : candidates_)
    if (c.control == focused) return &c;
  return nullptr;
}

// Focus can be held without being drawn. The old control's flag is cleared when the focus moves on
// or stops being drawn.
void UiNavigator::focus_on(const Candidate* c, bool drawn) {
  Component* before = focus_.get();
  Component* after = c ? c->control : nullptr;
  if (before && (before != after || !drawn)) set_focus_flag(before, false);
  focus_ = Ref<Component>(after);
  focus_drawn_ = drawn && after;
  // Clearing the focus leaves focus_at_ as it was, so the next focus can start near the old place.
  if (!c) return;
  if (drawn) set_focus_flag(after, true);
  focus_at_ = c->rect.center();
  has_focus_at_ = true;
}

void UiNavigator::keep_focus(bool drawn) {
  if (const Candidate* c = current()) return focus_on(c, drawn);
  // The player's hand goes from the mouse to the keys: start where the pointer is.
  if (const Component* under = hovered_.get())
    for (const Candidate& c : candidates_)
      if (c.control == under) return focus_on(&c, drawn);
  // In the first-time score one pixel of height outweighs up to 10000 pixels sideways: a centre at
  // (300, 900) scores -8999700 and beats (100, 500) at -4999900. With no candidates `best` stays
  // null and the focus is cleared.
  const Candidate* best = nullptr;
  float best_score = 0.f;
  for (const Candidate& c : candidates_) {
    const Vec2 at = c.rect.center();
    // Nearest where the focus was; the first time, the top-most, then left-most.
    const float score = has_focus_at_ ? glm::length(at - focus_at_) : -at.y * 1e4f + at.x;
    if (!best || score < best_score) {
      best = &c;
      best_score = score;
    }
  }
  focus_on(best, drawn);
}

// Going right, a centre offset by (100, 30) is 100 ahead and 30 aside, and scores 100 + 30 *
// kOffAxisWeight. The lowest score wins, and a tie goes to the earlier candidate.
const UiNavigator::Candidate* UiNavigator::nearest_towards(const Candidate& from, UiDirection direction) const {
  const Vec2 along = unit_of(direction);
  const Vec2 across(-along.y, along.x);
  const Vec2 start = from.rect.center();
  const Candidate* best = nullptr;
  float best_score = 0.f;
  for (const Candidate& c : candidates_) {
    if (&c == &from) continue;
    const Vec2 offset = c.rect.center() - start;
    const float ahead = glm::dot(offset, along);
    if (ahead < 1.f) continue;  // beside or behind: not in the pressed direction
    const float score = ahead + kOffAxisWeight * std::abs(glm::dot(offset, across));
    if (!best || score < best_score) {
      best = &c;
      best_score = score;
    }
  }
  return best;
}

void UiNavigator::refresh(World& world, const Vec2& screen_size) {
  // Nothing to keep up for touch players.
  if (!has_mouse_ && !focus_shown_ && !hovered_ && !focus_) return;
  gather(world, screen_size);
  if (has_mouse_) {
    // Tested against all targets, so a slider or stick lying over a button ends that button's
    // hover.
    const UiTarget* under = hit_test(targets_, mouse_at_);
    hover(under && under->kind == UiTarget::Kind::Button ? under->control : nullptr);
  } else {
    hover(nullptr);
  }
  // While touch controls are on screen the focus is kept up to date but not drawn.
  if (focus_shown_) keep_focus(owns_gathered());
  else focus_on(nullptr, false);
}

bool UiNavigator::move(World& world, UiDirection direction, const Vec2& screen_size) {
  gather(world, screen_size);
  if (!owns_gathered()) return false;
  const Candidate* from = current();
  // The first key only shows the focus, so the player sees where it stands before anything moves.
  if (!focus_shown_ || !from) {
    focus_shown_ = true;
    keep_focus(true);
    return true;
  }
  if (auto* slider = dynamic_cast<Slider*>(from->control)) {
    const bool along_track = slider->vertical ? direction == UiDirection::Up || direction == UiDirection::Down
                                              : direction == UiDirection::Left || direction == UiDirection::Right;
    if (along_track) {
      // The result of step() is ignored: at the end of the track the key still counts as used, and
      // the focus does not slip to a neighbour.
      slider->step(direction == UiDirection::Right || direction == UiDirection::Up);
      focus_on(from, true);
      return true;
    }
  }
  const Candidate* to = nearest_towards(*from, direction);
  // With nothing in that direction the focus stays put and the key is still used up.
  focus_on(to ? to : from, true);
  return true;
}

bool UiNavigator::press(World& world, int64_t key, const Vec2& screen_size) {
  gather(world, screen_size);
  if (!owns_gathered()) return false;
  const Candidate* on = current();
  if (!focus_shown_ || !on) {
    focus_shown_ = true;
    keep_focus(true);
    return true;
  }
  focus_on(on, true);
  auto* button = dynamic_cast<Button*>(on->control);
  // The key is stored with its button, so letting go reaches the button that was pressed even if
  // the focus has moved since.
  if (button && button->press()) presses_.push_back({key, Ref<Component>(button)});
  return true;
}

bool UiNavigator::release(int64_t key) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->key != key) continue;
    // Copied out because erasing ends the entry, which goes before the button reacts to the
    // release.
    const Ref<Component> pressed = it->button;
    presses_.erase(it);
    // Gone or hidden meanwhile: release() does nothing.
    if (auto* button = static_cast<Button*>(pressed.get())) button->release();
    return true;
  }
  return false;
}

bool UiNavigator::back(World& world, const Vec2& screen_size) {
  gather(world, screen_size);
  // Walks from the last target collected to the first and clicks the first usable back button it
  // meets.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (it->kind != UiTarget::Kind::Button) continue;
    auto* button = static_cast<Button*>(it->control);
    if (!button->back || !button->can_act() || !reachable(targets_, *it)) continue;
    // Set before the click, so the next refresh() finds a focus for whatever the click leaves on
    // screen.
    focus_shown_ = true;
    button->click();
    return true;
  }
  return false;
}

// `button` must be a Button or null, as the casts here and in hovered() are unchecked.
void UiNavigator::hover(Component* button) {
  Component* before = hovered_.get();
  if (before && before != button) static_cast<Button*>(before)->set_hovered(false);
  hovered_ = Ref<Component>(button);
  // Set again each time: a button hidden and shown under a still mouse forgot it.
  if (button) static_cast<Button*>(button)->set_hovered(true);
}

void UiNavigator::mouse_moved(const Vec2& point) {
  has_mouse_ = true;
  mouse_at_ = point;
  focus_shown_ = false;
  focus_on(nullptr, false);
}

void UiNavigator::mouse_left() {
  has_mouse_ = false;
  hover(nullptr);
}

// A finger also ends the mouse's hover, while a mouse press leaves it.
void UiNavigator::pointer_down(bool mouse) {
  focus_shown_ = false;
  focus_on(nullptr, false);
  if (!mouse) mouse_left();
}

void UiNavigator::release_all() {
  // The list is taken over and emptied first, so nothing a button does in response can disturb the
  // loop.
  const std::vector<KeyPress> all = std::move(presses_);
  presses_.clear();
  for (const KeyPress& p : all) {
    auto* button = static_cast<Button*>(p.button.get());
    if (!button) continue;
    if (button->on_release.empty()) button->cancel();
    else button->release();
  }
  hover(nullptr);
  has_mouse_ = false;
}

// A focus that is held but not drawn reads as none.
Component* UiNavigator::focused() const { return focus_drawn_ ? focus_.get() : nullptr; }

Button* UiNavigator::hovered() const { return static_cast<Button*>(hovered_.get()); }

}  // namespace engine
