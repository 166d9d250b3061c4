/*
 * Runs the dog's jump as a chain of delayed calls and speeds up its agent on request; on_start
 * fetches the mover, agent and clip player that the later steps use untested.
 */
#include "game/jungle_scenes/dog_attack.h"

#include "game/jungle_scenes/hand_over.h"

namespace game {

void DogAttackScene::OnPanel() { show_instruction_panel(false); }

void DogThings::reflect(engine::TypeBuilder<DogThings>& t) {
  t.op<&DogThings::IncreaseSpeed>("IncreaseSpeed")
      .op<&DogThings::Attack>("Attack")
      .op<&DogThings::Jump>("Jump")
      .op<&DogThings::PauseIt>("PauseIt")
      .op<&DogThings::ResumeIt>("ResumeIt");
}

void DogThings::on_start() {
  mover_ = game_object().get_component<engine::NavAgentMover>();
  agent_ = game_object().get_component<engine::NavAgent>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
  anim_->set_speed("Run", kRunSpeed);
}

void DogThings::IncreaseSpeed() {
  // Steps add up: two calls make the agent 2 x 0.72 = 1.44 m/s faster.
  agent_->speed += kSpeedStepMps;
}

void DogThings::Jump() {
  anim_->play("JumpLow");
  call_later(&DogThings::PauseIt, 0.4f);
}

void DogThings::PauseIt() {
  mover_->pause();
  call_later(&DogThings::ResumeIt, 1.7f);
}

void DogThings::ResumeIt() {
  mover_->resume();
  anim_->play("Run");
}

}  // namespace game
