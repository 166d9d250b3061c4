/*
 * Shows a star rating by clearing the filled stars and both outcomes, then filling up to the
 * chosen star and showing either the submit button or the thanks text.
 */
#include "game/menus/main_menu_script.h"

namespace game {

void KX_MainMenuScript::ActivateStars(int i) {
  submitButton->set_active(false);
  ThanksText->set_active(false);
  for (engine::Ref<engine::GameObject>& star : FilledStars) star->set_active(false);
  // The index counts from zero and is included: 2 fills three stars. It must stay below the size
  // of FilledStars.
  for (int k = 0; k <= i; ++k) FilledStars[k]->set_active(true);
  if (i >= kSubmitFromStar) submitButton->set_active(true);
  else ThanksText->set_active(true);
}

void KX_MainMenuScript::OnReset() {
  for (engine::Ref<engine::GameObject>& star : EmptyStars) star->set_active(true);
  for (engine::Ref<engine::GameObject>& star : FilledStars) star->set_active(false);
  submitButton->set_active(false);
  ThanksText->set_active(false);
}

}  // namespace game
