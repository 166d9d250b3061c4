/*
 * Registers the jungle scene component types with the engine, each under a string equal to its C++
 * class name. The calls run straight through without conditions, and none uses the result of
 * another. The class definitions come from the included headers, so a new component needs both its
 * header and a line of its own in the function.
 */
#include "game/jungle_scenes/register_jungle_scenes.h"

#include "game/jungle_scenes/accident_scenes.h"
#include "game/jungle_scenes/animal_shoot.h"
#include "game/jungle_scenes/bystanders.h"
#include "game/jungle_scenes/dog_attack.h"
#include "game/jungle_scenes/fight.h"
#include "game/jungle_scenes/hunt.h"
#include "game/jungle_scenes/jungle_cameras.h"
#include "game/jungle_scenes/man_things.h"
#include "game/jungle_scenes/sheep.h"
#include "game/jungle_scenes/struck_animals.h"
#include "game/jungle_scenes/vehicle_hits.h"

namespace game {

void register_jungle_scene_types() {
  using engine::register_component;
  // The incidents
  register_component<BearAccidentScene>("BearAccidentScene");
  register_component<CrocoAccidentScene>("CrocoAccidentScene");
  register_component<DogAccidentScene>("DogAccidentScene");
  register_component<DogAttackScene>("DogAttackScene");
  register_component<TigerLionFight>("TigerLionFight");
  register_component<AnimalShootScene>("AnimalShootScene");
  // SheepStuck looks up the SheepThings on the object in its sheep field, so a scene that uses the
  // one needs the other, registered further down.
  register_component<SheepStuck>("SheepStuck");
  register_component<ManThings>("ManThings");
  register_component<GoToDestination>("GoToDestination");
  register_component<GoToDestination2>("GoToDestination2");
  // The animals, bystanders and cars
  register_component<BearAccident>("BearAccident");
  register_component<CrocoAccident>("CrocoAccident");
  register_component<DogAccident>("DogAccident");
  register_component<SheepThings>("SheepThings");
  register_component<DogThings>("DogThings");
  register_component<ElephantAttack>("ElephantAttack");
  register_component<TigerFight>("TigerFight");
  register_component<LionFight>("LionFight");
  register_component<TigerEscape>("TigerEscape");
  register_component<SheepSaved>("SheepSaved");
  register_component<FollowDestiny>("FollowDestiny");
  // The string repeats the spelling of the class name, double l included; changing it here alone
  // would make the two differ.
  register_component<SetCivillianDestination>("SetCivillianDestination");
  register_component<StopCar>("StopCar");
  // HitAnimal and Hitcar have empty reflect functions: they offer no fields or operations by name
  // and act from on_trigger_enter.
  register_component<HitAnimal>("HitAnimal");
  register_component<Hitcar>("Hitcar");
  // The cameras
  register_component<DogCam>("DogCam");
  register_component<CrocoCam>("CrocoCam");
  register_component<AnimalShootCamera>("AnimalShootCamera");
  register_component<TigerLionFightCam>("TigerLionFightCam");
}

}  // namespace game
