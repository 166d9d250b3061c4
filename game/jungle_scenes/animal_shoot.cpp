/*
 * Plays a timed shooting as a chain of delayed calls in which a step acts and then schedules its
 * successor, so cancelling the pending call ends the rest of the chain.
 */
#include "game/jungle_scenes/animal_shoot.h"

#include "game/jungle_scenes/hand_over.h"

namespace game {

void AnimalShootScene::reflect(engine::TypeBuilder<AnimalShootScene>& t) {
  t.field<&AnimalShootScene::muzzle>("muzzle")
      .field<&AnimalShootScene::animalAnim>("animalAnim")
      .field<&AnimalShootScene::bloodParticles>("bloodParticles")
      .field<&AnimalShootScene::blood>("blood")
      .op<&AnimalShootScene::PlayMuzzle>("PlayMuzzle")
      .op<&AnimalShootScene::PlayDeath>("PlayDeath")
      .op<&AnimalShootScene::OnPanel>("OnPanel");
}

void AnimalShootScene::on_start() {
  animalAnim->set_speed("Trot", kTrotSpeed);
  call_later(&AnimalShootScene::PlayMuzzle, 8.5f);
}

void AnimalShootScene::PlayMuzzle() {
  muzzle->play();
  call_later(&AnimalShootScene::PlayDeath, 5.4f);
}

void AnimalShootScene::PlayDeath() {
  animalAnim->play("Death");
  // Nothing in this class switches these two off again.
  bloodParticles->set_active(true);
  blood->set_active(true);
  call_later(&AnimalShootScene::OnPanel, 1.2f);
}

// With false the panel keeps whatever text it already holds.
void AnimalShootScene::OnPanel() { show_instruction_panel(false); }

}  // namespace game
