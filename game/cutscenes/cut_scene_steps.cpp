/*
 * Stateless helpers for the cut scenes: ring() and hide_call_panel() quietly do nothing when an
 * object is missing, while the others need theirs to be there.
 */
#include "game/cutscenes/cut_scene_steps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/rescue/kx_game_manager.h"

namespace game::cutscenes {

// Both indices must lie within the list. If they are equal, the camera ends up on.
void switch_camera(Cameras& cameras, long from, long to) {
  cameras[from]->set_active(false);
  cameras[to]->set_active(true);
}

void ring(engine::World& world) {
  if (engine::GameObject* phone = world.find("CallRingSound"))
    if (auto* sound = phone->get_component<engine::AudioSource>()) sound->play();
}

void show_instruction(bool keep_text) {
  // The manager's instance must exist before a scene calls this.
  KX_GameManager& manager = *KX_GameManager::instance;
  if (!keep_text) manager.InstructionText->set_text(manager.current_level().levelInstruction);
  manager.InstructionPannel->set_active(true);
}

void hide_call_panel(const engine::Ref<engine::GameObject>& call_button) {
  // Without a button, or with one that has no parent, nothing is hidden.
  if (engine::GameObject* button = call_button.get())
    if (engine::GameObject* panel = button->parent()) panel->set_active(false);
}

engine::Animator& animator_of(const engine::Ref<engine::GameObject>& object) {
  return engine::require_component<engine::Animator>(object);
}

engine::WaypointMover& mover_of(const engine::Ref<engine::GameObject>& object) {
  return engine::require_component<engine::WaypointMover>(object);
}

void start_mover(const engine::Ref<engine::GameObject>& object) {
  engine::WaypointMover& mover = mover_of(object);
  // The flag covers later activations; start() is still needed for an object that is already
  // active.
  mover.start_on_activation = true;
  mover.start();
}

}  // namespace game::cutscenes
