#pragma once
// Swaps the ground ambulance for the flying one at the same place, and back.
#include "engine/core/reflection.h"

namespace game {

class KX_FlyingCarController : public engine::Component {
 public:
  static inline engine::Ref<KX_FlyingCarController> instance;

  engine::Ref<engine::GameObject> MianGroundAmbulance;  // set by the rescue manager's GamePlay
  engine::Ref<engine::GameObject> MianFlyingAmbulance;  // root of the flying ambulance
  engine::List<engine::Ref<engine::GameObject>> ambulance;
  engine::List<engine::Ref<engine::GameObject>> GroundControls;
  engine::List<engine::Ref<engine::GameObject>> FlyingAmbulance;  // by ambulance number
  engine::List<engine::Ref<engine::GameObject>> FlyControls;
  engine::Ref<engine::GameObject> FlyButton;
  engine::Ref<engine::GameObject> GroundButton;
  float flyingspeed = 0.f;
  bool ismoving = false;

  void on_start() override { instance = this; }

  static void reflect(engine::TypeBuilder<KX_FlyingCarController>& t) {
    t.field<&KX_FlyingCarController::MianGroundAmbulance>("MianGroundAmbulance")
        .field<&KX_FlyingCarController::MianFlyingAmbulance>("MianFlyingAmbulance")
        .field<&KX_FlyingCarController::ambulance>("ambulance")
        .field<&KX_FlyingCarController::GroundControls>("GroundControls")
        .field<&KX_FlyingCarController::FlyingAmbulance>("FlyingAmbulance")
        .field<&KX_FlyingCarController::FlyControls>("FlyControls")
        .field<&KX_FlyingCarController::FlyButton>("FlyButton")
        .field<&KX_FlyingCarController::GroundButton>("GroundButton")
        .field<&KX_FlyingCarController::flyingspeed>("flyingspeed")
        .field<&KX_FlyingCarController::ismoving>("ismoving");
  }
};

}  // namespace game
