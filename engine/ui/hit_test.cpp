#include "engine/ui/hit_test.h"

#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"

namespace engine {

void collect_ui_targets(UiWalker& walker, const World& world, const Vec2& screen_size, std::vector<UiTarget>& out) {
  out.clear();
  walker.walk(world, screen_size, [&](const GameObject& object, const ScreenRect& rect, float) {
    for (const auto& c : object.components()) {
      Component* control = c.get();
      if (!control->is_live()) continue;
      if (dynamic_cast<Button*>(control)) out.push_back({UiTarget::Kind::Button, control, rect});
      else if (dynamic_cast<OnScreenJoystick*>(control)) out.push_back({UiTarget::Kind::Joystick, control, rect});
      else if (dynamic_cast<OnScreenButton*>(control)) out.push_back({UiTarget::Kind::TouchButton, control, rect});
    }
    return Vec2(0.f);
  });
}

const UiTarget* hit_test(const std::vector<UiTarget>& targets, const Vec2& point) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.contains(point)) return &*it;
  return nullptr;
}

}  // namespace engine
