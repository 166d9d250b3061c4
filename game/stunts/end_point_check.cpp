/*
 * Ends a stunt run when the player's car reaches the finish: the clock stops, the car is placed on
 * its mark, the hero figure is staged and the controls are hidden. After a delay the UI is told
 * that the game is completed. AllAudioSources supplies the sound objects that are silenced on the
 * way.
 */
#include "game/stunts/end_point_check.h"

#include "engine/anim/animator.h"
#include "engine/control/car_controller.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/all_audio_sources.h"
#include "game/stunts/hero_stunt.h"
#include "game/stunts/required.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

using engine::GameObject;

// Searches direct children only and keeps the first match.
void AllAudioSources::on_start() {
  for (GameObject* child : game_object().children())
    if (child->name() == "All Audio Sources") {
      source = child;
      return;
    }
}

// What enters is the object that carries the collider's body: the car
// itself, wherever on it its colliders sit.
void EndPointCheck::on_trigger_enter(engine::Collider& other) {
  GameObject& car = other.body_object();
  // The car may enter with several colliders; reached_ lets the first one through and turns the
  // others away.
  if (reached_ || !car.compare_tag("Player")) return;
  KX_GameManager& manager = *KX_GameManager::instance;
  if (!manager.TimeCount) return;  // the level has ended
  reached_ = true;
  // Cleared before the celebration, so other finish points that test it also turn the car away.
  manager.TimeCount = false;
  celebrate(car);
}

void EndPointCheck::celebrate(GameObject& car) {
  auto* body = car.get_component<engine::Rigidbody>();
  // Held kinematic while the car is placed and the figure staged, then given back to physics
  // below.
  if (body) body->set_kinematic(true);
  car.set_position_and_rotation(endCarPos->position(), endCarPos->rotation());
  particles->set_active(true);
  finalCam->set_active(true);

  if (auto* stunt = car.get_component<HeroStunt>()) {
    // Running stunt sequences are stopped first so they cannot go on acting on the figure posed
    // below.
    stunt->stop_sequences();
    stunt->set_enabled(false);
    GameObject& figure = *stunt->hero;
    figure.set_active(true);
    figure.set_position(stunt->targetPos->position() - engine::Vec3(0.f, kFigureBelowTarget, 0.f));
    auto& animator = required(figure.get_component<engine::Animator>());
    // The upper bound is excluded, so the value is 1 to 4.
    animator.set_integer("Random", world().random().range(1, 5));
    animator.apply_root_motion = true;
  }

  if (body) {
    body->set_kinematic(false);
    body->drag = kSettleDrag;
  }

  if (auto* controller = car.get_component<engine::CarController>()) {
    controller->set_enabled(false);
    // Covers the sounds of all vehicles found, not just this car's, but runs only if this car has
    // a CarController.
    for (AllAudioSources* sounds : world().find_objects_of_type<AllAudioSources>())
      if (GameObject* source = sounds->source.get()) source->set_active(false);
  }

  StuntGameManager::instance->HideControlles();
  call_later(&EndPointCheck::CallLevelComplete, kCelebration);
}

void EndPointCheck::CallLevelComplete() { KX_Ui_Handler::instance->GameCompleted(); }

}  // namespace game
