/*
 * Flattens one walk of the interface into a list of touchable controls and answers point queries
 * against it. The list is filled in drawing order and searched from the back, so the control drawn
 * last wins. Each target carries a raw, non-owning control pointer together with the rect, scale
 * and viewport it was walked with.
 */
#include "engine/ui/hit_test.h"

#include "engine/ui/button.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {

// What kind of control `c` is; false when it takes no fingers.
bool control_kind(Component* c, UiTarget::Kind& kind) {
  using Kind = UiTarget::Kind;
  if (dynamic_cast<Button*>(c)) kind = Kind::Button;
  else if (dynamic_cast<OnScreenJoystick*>(c)) kind = Kind::Joystick;
  else if (dynamic_cast<OnScreenButton*>(c)) kind = Kind::TouchButton;
  else if (dynamic_cast<Slider*>(c)) kind = Kind::Slider;
  else if (dynamic_cast<ScrollContent*>(c)) kind = Kind::Scroll;
  else return false;
  return true;
}

}  // namespace

void collect_ui_targets(UiWalker& walker, const World& world, const Vec2& screen_size, std::vector<UiTarget>& out) {
  out.clear();
  walker.walk(world, screen_size,
              [&](const GameObject& object, const ScreenRect& rect, float scale, const UiViewport& viewport) {
                // A modal panel covers everything drawn before it.
                if (const auto* modal = object.get_component<ModalPanel>(); modal && modal->is_live()) out.clear();
                // Runs after the modal check, so controls on the modal panel's own object are
                // kept. Several controls on one object share its rect, and the last of them wins
                // the hit test.
                for (const auto& c : object.components()) {
                  Component* control = c.get();
                  UiTarget::Kind kind = UiTarget::Kind::Button;
                  if (control->is_live() && control_kind(control, kind))
                    out.push_back({kind, control, rect, scale, viewport});
                }
                return Vec2(0.f);
              });
}

// The result points into `targets`, so refilling that vector invalidates it.
const UiTarget* hit_test(const std::vector<UiTarget>& targets, const Vec2& point) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.contains(point) && it->viewport.shows(point)) return &*it;
  return nullptr;
}

}  // namespace engine
