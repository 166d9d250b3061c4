/*
 * Registers with the engine the component classes declared in the effects, hand_ik and
 * object_toggles headers, one call per class.
 */
#include "game/scene_utils/register_object_utilities.h"

#include "game/scene_utils/effects.h"
#include "game/scene_utils/hand_ik.h"
#include "game/scene_utils/object_toggles.h"

namespace game {

void register_object_utility_types() {
  using engine::register_component;
  // The string is the registered name and is independent of the class name, so renaming a class
  // does not change it. A class added to those headers needs its own call here.
  register_component<OffThis>("OffThis");
  register_component<OnOffObjects>("OnOffObjects");
  register_component<OffOnObjects>("OffOnObjects");
  register_component<OffObjects>("OffObjects");
  register_component<OnRandomPanel>("OnRandomPanel");
  register_component<DontDestroy>("DontDestroy");
  register_component<OffPillar>("OffPillar");
  register_component<LightOnOff>("LightOnOff");
  register_component<RocketCollision>("RocketCollision");
  register_component<AnimSpeedAdjustment>("AnimSpeedAdjustment");
  register_component<IKHandler>("IKHandler");
  register_component<EnableIK>("EnableIK");
  register_component<Player>("Player");
}

}  // namespace game
