#pragma once
// The stunt level manager: runs one Stunt mode level in the gameplay scene.
// So far it holds what the level's panels and timer read through `instance`:
// the stunt level being played and the car the player drives.
#include "engine/core/reflection.h"

namespace game {

class StuntGameManager : public engine::Component {
 public:
  static inline engine::Ref<StuntGameManager> instance;

  int32_t currentLevel = 0;               // the stunt level number, 0..14
  engine::Ref<engine::GameObject> mainCar;  // the car the player drives; carries a Rigidbody

  void on_wake() override { instance = this; }

  static void reflect(engine::TypeBuilder<StuntGameManager>& t);
};

}  // namespace game
