#include "game/stunts/stunt_game_manager.h"

namespace game {

void StuntGameManager::reflect(engine::TypeBuilder<StuntGameManager>& t) {
  t.field<&StuntGameManager::currentLevel>("currentLevel").field<&StuntGameManager::mainCar>("mainCar");
}

}  // namespace game
