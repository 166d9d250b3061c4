#pragma once
// A screen that shows either its ambulance version or its stunt car version
// (the vehicle selection): when first activated, Stunt mode ("Mode" 3) hides
// every object of ambulanceThings and then shows every one of carsThings;
// any other mode (none chosen yet included) does the reverse.
#include "engine/core/reflection.h"

namespace game {

class CheckForSelection : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> ambulanceThings;
  engine::List<engine::Ref<engine::GameObject>> carsThings;

  void on_start() override;

  static void reflect(engine::TypeBuilder<CheckForSelection>& t) {
    t.field<&CheckForSelection::ambulanceThings>("ambulanceThings")
        .field<&CheckForSelection::carsThings>("carsThings");
  }
};

}  // namespace game
