/*
 * Reduces keys, axes and joystick to one stick vector by comparing lengths and taking the longest
 * whole, never mixing x from one source with y from another.
 */
#include "engine/control/control_input.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/touch_controls.h"

namespace engine {

Vec2 keyboard_stick(const Input& input) {
  const auto held = [&input](const char* a, const char* b) { return input.key_held(a) || input.key_held(b); };
  // Opposite keys cancel to 0. Two neighbouring ones give (1, 1), about 1.41 long, hence the clamp
  // to the unit circle at the end.
  const Vec2 keys{axis_from(held("a", "left"), held("d", "right")), axis_from(held("s", "down"), held("w", "up"))};
  const Vec2 axes{input.axis("Horizontal"), input.axis("Vertical")};
  const Vec2 stick = glm::dot(keys, keys) >= glm::dot(axes, axes) ? keys : axes;
  return OnScreenJoystick::clamp_to_unit_circle(stick);
}

OnScreenJoystick* live_joystick(const World& world, const Ref<OnScreenJoystick>& preferred, JoystickCache& cache) {
  if (OnScreenJoystick* own = preferred.get(); own && own->is_live()) return own;
  if (OnScreenJoystick* known = cache.found.get(); known && known->is_live()) return known;
  // No joystick has been shown or hidden since the last search found none.
  if (cache.searched_at == world.structure_version()) return nullptr;
  cache.found.reset();
  // Noted before the search, so that finding nothing is remembered too and the world is not walked
  // again every step.
  cache.searched_at = world.structure_version();
  for (OnScreenJoystick* found : world.find_objects_of_type<OnScreenJoystick>()) {
    if (found->is_live()) {
      cache.found = found;
      return found;
    }
  }
  return nullptr;
}

Vec2 player_stick(World& world, const Ref<OnScreenJoystick>& preferred, JoystickCache& cache) {
  const Vec2 keys = keyboard_stick(world.input());
  const OnScreenJoystick* joystick = live_joystick(world, preferred, cache);
  const Vec2 stick = joystick ? joystick->output() : Vec2(0.f);
  // Squared lengths order the same as lengths; on a tie the joystick wins.
  return glm::dot(stick, stick) >= glm::dot(keys, keys) ? stick : keys;
}

}  // namespace engine
