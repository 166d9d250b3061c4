#pragma once
// One rescue level's places, objects and texts, filled in the scene data.
#include <string>

#include "engine/core/reflection.h"

namespace game {

struct AmbulanceLevels {
  std::string Name;                                   // editor label only
  engine::Ref<engine::GameObject> VehiclePoint;       // ambulance created here; on-foot levels: the hero
  engine::Ref<engine::GameObject> PatientPoint;       // the pick-up zone
  engine::Ref<engine::GameObject> HospitalPoint;      // the drop zone
  engine::Ref<engine::GameObject> vehiclePickPoint;   // where the ambulance parks at the pick-up zone
  engine::List<engine::Ref<engine::GameObject>> WorkingPoints;  // WP0, WP1, WP2
  engine::Ref<engine::GameObject> Patient;            // the casualty; child "LookTarget" is faced by the hero
  engine::List<std::string> WorkingText;              // hint line per step counter value
  std::string levelInstruction;                       // the briefing
  engine::List<engine::Ref<engine::GameObject>> Objects;     // props the actions switch
  engine::List<engine::Ref<engine::GameObject>> PatientVlc;  // places of the Vlc items
  engine::Ref<engine::GameObject> CutScene;
  engine::Ref<engine::GameObject> GamePlayObject;
  engine::Ref<engine::GameObject> WayToPick;
  engine::Ref<engine::GameObject> WaytoDrop;
  engine::Ref<engine::GameObject> CallButton;
  float Timer = 0.f;                                  // time limit, seconds

  static void reflect(engine::TypeBuilder<AmbulanceLevels>& t) {
    t.field<&AmbulanceLevels::Name>("Name")
        .field<&AmbulanceLevels::VehiclePoint>("VehiclePoint")
        .field<&AmbulanceLevels::PatientPoint>("PatientPoint")
        .field<&AmbulanceLevels::HospitalPoint>("HospitalPoint")
        .field<&AmbulanceLevels::vehiclePickPoint>("vehiclePickPoint")
        .field<&AmbulanceLevels::WorkingPoints>("WorkingPoints")
        .field<&AmbulanceLevels::Patient>("Patient")
        .field<&AmbulanceLevels::WorkingText>("WorkingText")
        .field<&AmbulanceLevels::levelInstruction>("levelInstruction")
        .field<&AmbulanceLevels::Objects>("Objects")
        .field<&AmbulanceLevels::PatientVlc>("PatientVlc")
        .field<&AmbulanceLevels::CutScene>("CutScene")
        .field<&AmbulanceLevels::GamePlayObject>("GamePlayObject")
        .field<&AmbulanceLevels::WayToPick>("WayToPick")
        .field<&AmbulanceLevels::WaytoDrop>("WaytoDrop")
        .field<&AmbulanceLevels::CallButton>("CallButton")
        .field<&AmbulanceLevels::Timer>("Timer");
  }
};

}  // namespace game
