#pragma once
// The robot hero's own component: its instruments, the carried casualties
// and its guide arrow. The contact handling of working points, the drop zone,
// tools and the Vlc volume lives here too.
#include "engine/core/reflection.h"

namespace game {

class RobotController : public engine::Component {
 public:
  static inline engine::Ref<RobotController> instance;

  engine::List<engine::Ref<engine::GameObject>> Instruments;  // held tools; child 0: the working effect
  engine::List<engine::Ref<engine::GameObject>> patient;      // carried casualty per catalogue index
  engine::Ref<engine::GameObject> Arrow;                      // carries an AmbulanceArrow

  void on_start() override { instance = this; }

  static void reflect(engine::TypeBuilder<RobotController>& t) {
    t.field<&RobotController::Instruments>("Instruments")
        .field<&RobotController::patient>("patient")
        .field<&RobotController::Arrow>("Arrow");
  }
};

}  // namespace game
