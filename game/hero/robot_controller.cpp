/*
 * Turns the hero's trigger contacts into level progress, choosing the action by the tag of the
 * object touched. A working point stops the hero and starts the rescue manager's next step, a drop
 * zone leads to the level complete call, and the stunt tags hand over to the stunt manager, which
 * makes the change into a car after a delay. While contact lasts, the stay handler reads the
 * joystick state that the enter handler changed, to decide whether the hero is still held in
 * place. The validator checks the instruments' set-up, and LookAtPatient turns its object on its
 * own every frame.
 */
#include "game/hero/robot_controller.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/control/character_controller.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/touch_controls.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

using engine::GameObject;

namespace {

constexpr std::array<const char*, 3> kCarZones{"DrivingCar", "DrivingCar2", "DrivingCar3"};

engine::OnScreenJoystick& player_joystick(const KX_GameManager& manager) { return *manager.PlayerJoystick; }
engine::OnScreenButton& player_button(const KX_GameManager& manager) { return *manager.PlayerButton; }

}  // namespace

void RobotController::on_trigger_enter(engine::Collider& other) {
  GameObject& zone = other.game_object();
  const std::string tag = zone.tag();
  if (tag == "WorkingCollider") {
    arrive_at_working_point(zone);
  } else if (tag == "DropCollider") {
    finish_on_foot(zone);
    return;
  }

  if (tag == "start_stunt") {
    auto* found = game_object().get_component<engine::Animator>();
    // Without an Animator this throws before anything is queued, so no change into a car follows.
    if (!found) throw engine::MissingReference(&instance);
    engine::Animator& animator = *found;
    animator.set_layer_weight(0, 1.f);
    animator.play("StuntJump", 0);
    // The 1.8 s wait gives the jump animation time to show before the car takes over.
    StuntGameManager::instance->call_later(&StuntGameManager::TransformIntoCar, 1.8f);
    return;
  }
  for (const char* car_zone : kCarZones)
    if (tag == car_zone) choose_stunt_car(tag);
}

void RobotController::arrive_at_working_point(GameObject& point) {
  WorkingCheck* check = point.get_component<WorkingCheck>();
  // The flag is set before any other work, so touching the same point again cannot start working()
  // twice. A point without a WorkingCheck is ignored.
  if (!check || check->once) return;
  check->once = true;
  if (GameObject* marker = point.find_child("Marker")) marker->set_active(false);
  // The call is a toggle, so the flying state is tested first; otherwise a hero arriving on foot
  // would take off.
  if (auto* character = game_object().get_component<engine::CharacterController>())
    if (character->is_flying()) character->toggle_flying();
  KX_GameManager& manager = *KX_GameManager::instance;
  manager.PlayerCanvas->set_active(false);
  // Besides stopping input, this is the condition on_trigger_stay uses to keep the hero on the
  // point.
  player_joystick(manager).set_binding_enabled(false);
  manager.working();
}

void RobotController::finish_on_foot(GameObject& zone) {
  // Removes the zone so that it cannot finish the level a second time.
  world().destroy(zone);
  KX_GameManager& manager = *KX_GameManager::instance;
  if (manager.current_level().FinishWithFamily) {
    player_joystick(manager).set_binding_enabled(false);
    player_button(manager).set_binding_enabled(false);
    patient[manager.LevelCount]->set_active(false);
    manager.working();
    // The family ending runs its working step first and opens the complete panel 3.5 s later; the
    // other levels complete at once.
    call_later(&RobotController::CallLevelComplete, 3.5f);
  } else {
    CallLevelComplete();
  }
}

void RobotController::choose_stunt_car(std::string_view tag) {
  StuntGameManager& stunt = *StuntGameManager::instance;
  // The plain "DrivingCar" tag matches neither branch and keeps the mainCar already set. The
  // choice has to be made before TransformIntoCar runs 0.4 s later.
  if (tag == "DrivingCar2") stunt.mainCar = stunt.drivingCar2;
  else if (tag == "DrivingCar3") stunt.mainCar = stunt.drivingCar3;
  KX_GameManager::instance->fadingPanel->set_active(true);
  stunt.call_later(&StuntGameManager::TransformIntoCar, 0.4f);
  // Looks up one object per tag and hides it, so another car cannot be chosen during the fade; a
  // tag with no match is skipped.
  for (const char* car_zone : kCarZones)
    if (GameObject* car = world().find_with_tag(car_zone)) car->set_active(false);
}

void RobotController::on_trigger_stay(engine::Collider& other) {
  GameObject& thing = other.game_object();
  const std::string& tag = thing.tag();
  if (tag == "WorkingCollider") {
    // The point holds the hero while its step runs; once the next step gives
    // the stick back he walks off it (a drop zone or a cone place is no new point).
    const engine::OnScreenJoystick& stick = player_joystick(*KX_GameManager::instance);
    if (!stick.is_live() || !stick.binding_enabled())
      game_object().set_position_and_rotation(thing.position(), thing.rotation());
  } else if (tag == "Cutter") {
    thing.set_parent(&game_object(), true);
  } else if (tag == "VlcCollider") {
    KX_GameManager::instance->VlcButton->set_active(true);
  }
}

void RobotController::check_data(const RobotController& robot, std::vector<std::string>& problems) {
  for (size_t i = 0; i < robot.Instruments.size(); ++i) {
    const GameObject* tool = robot.Instruments[static_cast<long>(i)].get();
    // Empty slots are allowed. A filled slot can add two lines, one for the collider and one for
    // the effect.
    if (!tool) continue;
    if (!tool->get_component<engine::BoxCollider>())
      problems.push_back("Instruments[" + std::to_string(i) + "] '" + tool->name() +
                         "' has no BoxCollider to land on when it is dropped");
    if (!tool->find_child("Effect"))
      problems.push_back("Instruments[" + std::to_string(i) + "] '" + tool->name() +
                         "' has no child 'Effect' (shown while it is used)");
  }
}

void RobotController::CallLevelComplete() { KX_Ui_Handler::instance->GameCompleted(); }

void LookAtPatient::update() {
  GameObject& casualty = *KX_GameManager::instance->current_level().Patient;
  // A casualty without a "LookTarget" child leaves the rotation as it was.
  if (GameObject* target = casualty.find_child("LookTarget")) game_object().look_at(target->position());
}

}  // namespace game
