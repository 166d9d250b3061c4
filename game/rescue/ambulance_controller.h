#pragma once
// The component on every ambulance model: its door places, stretcher,
// casualties and instruments inside, siren lights and guide arrow.
#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "game/rescue/rescue_counts.h"

namespace game {

class AmbulanceController : public engine::Component {
 public:
  static inline engine::Ref<AmbulanceController> instance;

  engine::Ref<engine::GameObject> PlayerPoint;                   // where the hero steps out
  engine::List<engine::Ref<engine::GameObject>> DoorPosition;    // D0, D1, D2
  engine::Ref<engine::GameObject> Straitcher;
  engine::List<engine::Ref<engine::GameObject>> Patients;        // by catalogue index
  engine::List<engine::Ref<engine::GameObject>> AmbulanceObjects;  // instruments, like the hero's
  engine::Ref<engine::GameObject> Arrow;                         // carries an AmbulanceArrow
  engine::Ref<engine::GameObject> lights;
  engine::List<engine::Ref<engine::Animator>> doors;             // flag "Open"

  void on_start() override { instance = this; }
  // The pick-up zone parks the ambulance and lets the hero out; the drop
  // zone by the hospital completes the level.
  void on_trigger_enter(engine::Collider& other) override;

  void OpenDoors() { set_doors_open(true); }
  void CloseDoors() { set_doors_open(false); }

  static void reflect(engine::TypeBuilder<AmbulanceController>& t) {
    t.field<&AmbulanceController::PlayerPoint>("PlayerPoint")
        .field<&AmbulanceController::DoorPosition>("DoorPosition", {.min_size = 3})
        .field<&AmbulanceController::Straitcher>("Straitcher")
        .field<&AmbulanceController::Patients>("Patients", {.min_size = kRescueLevelCount})
        .field<&AmbulanceController::AmbulanceObjects>("AmbulanceObjects", {.min_size = kInstrumentCount})
        .field<&AmbulanceController::Arrow>("Arrow")
        .field<&AmbulanceController::lights>("lights")
        .field<&AmbulanceController::doors>("doors")
        .op<&AmbulanceController::OpenDoors>("OpenDoors")
        .op<&AmbulanceController::CloseDoors>("CloseDoors");
  }

 private:
  // Parks the ground ambulance at the casualty and hands over to the hero on foot.
  void step_out();
  void set_doors_open(bool open) {
    for (const engine::Ref<engine::Animator>& door : doors) door->set_bool("Open", open);
  }
};

}  // namespace game
