#pragma once
// The rate-us panel of the main menu: five stars, each a button bound to
// ActivateStars with its index (0 for the first). Four or five stars offer
// the submit button (bound to the store page), fewer thank the player.
#include "engine/core/reflection.h"

namespace game {

class KX_MainMenuScript : public engine::Component {
 public:
  static constexpr size_t kStarCount = 5;
  static constexpr int kSubmitFromStar = 3;  // star index from which the submit button is offered

  engine::List<engine::Ref<engine::GameObject>> EmptyStars;   // one per star, in order
  engine::List<engine::Ref<engine::GameObject>> FilledStars;  // the same stars filled, same order
  engine::Ref<engine::GameObject> submitButton;                // offered for a high rating
  engine::Ref<engine::GameObject> ThanksText;

  // Fills stars 0 to `i` (none when `i` is below 0), then shows the submit
  // button for 4 or 5 stars, else the thank-you text.
  void ActivateStars(int i);
  // Every star empty, no submit button, no thank-you text.
  void OnReset();

  static void reflect(engine::TypeBuilder<KX_MainMenuScript>& t) {
    using S = KX_MainMenuScript;
    t.field<&S::EmptyStars>("EmptyStars", {.min_size = kStarCount})
        .field<&S::FilledStars>("FilledStars", {.min_size = kStarCount})
        .field<&S::submitButton>("submitButton")
        .field<&S::ThanksText>("ThanksText")
        .op<&S::ActivateStars>("ActivateStars")
        .op<&S::OnReset>("OnReset");
  }
};

}  // namespace game
