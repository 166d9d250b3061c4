/*
 * Reacts to a tagged car entering a trigger by changing the animation of the car or its rider.
 * Hitcar goes on to alter the crash scene, whose component it finds by type name and whose fields
 * it reads by name through reflection. Each lookup there can come back empty, and the step that
 * needs it is then skipped.
 */
#include "game/jungle_scenes/vehicle_hits.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/render_assets.h"

namespace game {

namespace {

constexpr const char* kCarTag = "DrivingCar";

// The City car crash scene is another subsystem's: it is reached by its
// type name and its fields' names, so this file does not depend on its code.
constexpr const char* kCrashScene = "CutScene4";

// Returns the first such component on an object active in the hierarchy, or nullptr if the type is
// unregistered or no active object has one. The walk visits every object; once found is set, later
// ones are passed over.
engine::Component* crash_scene(engine::World& world) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find(kCrashScene);
  if (!type) return nullptr;
  engine::Component* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && o.active_in_hierarchy()) found = o.get_component(*type);
  });
  return found;
}

}  // namespace

void HitAnimal::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& car = other.game_object();
  if (!car.compare_tag(kCarTag)) return;
  log().info("hit In");
  // The rider is taken by position, so the order of the car's children matters: another object
  // placed first would be asked for the ClipPlayer.
  const engine::Ref<engine::GameObject> rider = car.child(0);
  engine::require_component<engine::ClipPlayer>(rider).play("Death");
}

void Hitcar::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& car = other.game_object();
  if (!car.compare_tag(kCarTag)) return;
  log().info("hit In");
  const engine::Ref<engine::Animator> animator = car.get_component<engine::Animator>();
  animator->set_integer("Count", 2);
  break_the_crash_car();
}

void Hitcar::break_the_crash_car() {
  engine::Component* scene = crash_scene(world());
  if (!scene) return;
  if (auto* drivers = engine::field_value<engine::List<engine::Ref<engine::GameObject>>>(*scene, "Drivers"))
    (*drivers)[1]->set_active(true);
  auto* material = engine::field_value<engine::MaterialRef>(*scene, "carMat");
  auto* texture = engine::field_value<engine::Texture>(*scene, "breakTexture");
  engine::RenderAssets* assets = engine::RenderAssets::of(world());
  // The driver is already shown by now, so a missing material, texture or asset store skips only
  // the texture change.
  if (!material || !texture || !assets) return;
  if (engine::Material* m = assets->material(*material)) m->set_main_texture(texture->name);
}

}  // namespace game
