#pragma once
// The way in and out of the cut-scene viewer: Open loads the scene named
// `scene`, putting the time scale back to 1 first (the viewer plays at 2,
// and the next screen must not).
#include <string>

#include "engine/core/reflection.h"

namespace game {

class SceneLink : public engine::Component {
 public:
  std::string scene;  // a name of the scene list

  void Open();

  static void reflect(engine::TypeBuilder<SceneLink>& t) {
    t.field<&SceneLink::scene>("scene").op<&SceneLink::Open>("Open");
  }
};

}  // namespace game
