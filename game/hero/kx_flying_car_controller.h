#pragma once
// Swaps the ground ambulance for the flying one at the same place, and back.
#include "engine/core/reflection.h"
#include "game/rescue/rescue_counts.h"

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
  // The flying ambulance's forward speed while the forward button is held.
  void update() override;

  void FlyControlsHandler();     // the fly button: switch to flying
  void GroundControlsHandler();  // the ground button: back on the road
  void move_forward(bool move) { ismoving = move; }
  void DisableAllControls();
  void DisableAllFlyControls();

  static void reflect(engine::TypeBuilder<KX_FlyingCarController>& t) {
    t.field<&KX_FlyingCarController::MianGroundAmbulance>("MianGroundAmbulance")
        .field<&KX_FlyingCarController::MianFlyingAmbulance>("MianFlyingAmbulance")
        .field<&KX_FlyingCarController::ambulance>("ambulance")
        .field<&KX_FlyingCarController::GroundControls>("GroundControls")
        .field<&KX_FlyingCarController::FlyingAmbulance>("FlyingAmbulance", {.min_size = kAmbulanceCount})
        .field<&KX_FlyingCarController::FlyControls>("FlyControls")
        .field<&KX_FlyingCarController::FlyButton>("FlyButton")
        .field<&KX_FlyingCarController::GroundButton>("GroundButton")
        .field<&KX_FlyingCarController::flyingspeed>("flyingspeed")
        .field<&KX_FlyingCarController::ismoving>("ismoving")
        .op<&KX_FlyingCarController::FlyControlsHandler>("FlyControlsHandler")
        .op<&KX_FlyingCarController::GroundControlsHandler>("GroundControlsHandler")
        .op<&KX_FlyingCarController::move_forward>("move_forward")
        .op<&KX_FlyingCarController::DisableAllControls>("DisableAllControls")
        .op<&KX_FlyingCarController::DisableAllFlyControls>("DisableAllFlyControls");
  }
};

// Lets go of the forward button when the flying controls are hidden.
class FlyInputDisable : public engine::Component {
 public:
  engine::Ref<KX_FlyingCarController> flyController;

  void on_disable() override { flyController->move_forward(false); }

  static void reflect(engine::TypeBuilder<FlyInputDisable>& t) {
    t.field<&FlyInputDisable::flyController>("flyController");
  }
};

// The joystick it sits on reads input only while it is shown.
class JoystickBindingOnOff : public engine::Component {
 public:
  void on_enable() override;
  void on_disable() override;

  static void reflect(engine::TypeBuilder<JoystickBindingOnOff>&) {}
};

// Puts the vehicle camera on its marker whenever it is shown.
class KX_VehicleCamPos : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cam;
  engine::Ref<engine::GameObject> camPos;

  void on_enable() override { cam->set_position_and_rotation(camPos->position(), camPos->rotation()); }

  static void reflect(engine::TypeBuilder<KX_VehicleCamPos>& t) {
    t.field<&KX_VehicleCamPos::cam>("cam").field<&KX_VehicleCamPos::camPos>("camPos");
  }
};

}  // namespace game
