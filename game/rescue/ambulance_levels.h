#pragma once
// One rescue level's record, on the level's root object in its own content
// file (content/levels/): its places, objects and texts, its time limit, its
// treatment steps (step_effects.h) and the values of the level that its
// actions use. The rescue manager lists the 20 records by catalogue index.
#include <map>
#include <optional>
#include <string>

#include "engine/core/reflection.h"
#include "game/rescue/step_effects.h"

namespace game {

// What the fire dimming of a spray does to the fire's particles at one moment;
// a value left out stays as it is.
struct FireDimmingStage {
  bool hideFlames = false;               // the fire's child "Flames" hidden
  std::optional<float> startLifetime;    // seconds
  std::optional<int32_t> maxParticles;

  static void reflect(engine::TypeBuilder<FireDimmingStage>& t) {
    t.field<&FireDimmingStage::hideFlames>("hideFlames")
        .field<&FireDimmingStage::startLifetime>("startLifetime")
        .field<&FireDimmingStage::maxParticles>("maxParticles");
  }
};

// A spray that dims its fire as it goes: 2.5 s after the press `first`,
// 1.2 s later `then`, on the particles of the fire Objects[fire].
struct SprayDimming {
  int32_t fire = -1;   // Objects index of the fire; -1: the level's sprays dim nothing
  int32_t spray = -1;  // the FireCount of the spray that dims it; -1: every spray
  FireDimmingStage first, then;

  static void reflect(engine::TypeBuilder<SprayDimming>& t) {
    t.field<&SprayDimming::fire>("fire")
        .field<&SprayDimming::spray>("spray")
        .field<&SprayDimming::first>("first")
        .field<&SprayDimming::then>("then");
  }
};

class AmbulanceLevels : public engine::Component {
 public:
  std::string Name;                                   // editor label only
  engine::Ref<engine::GameObject> VehiclePoint;       // ambulance created here; on-foot levels: the hero
  engine::Ref<engine::GameObject> PatientPoint;       // the pick-up zone
  engine::Ref<engine::GameObject> HospitalPoint;      // the drop zone
  engine::Ref<engine::GameObject> vehiclePickPoint;   // where the ambulance parks at the pick-up zone
  engine::List<engine::Ref<engine::GameObject>> WorkingPoints;  // WP0, WP1, WP2
  engine::Ref<engine::GameObject> Patient;            // the casualty; child "LookTarget" is faced by LookAtPatient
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

  // The treatment steps: the level's own, or a shared shape with its parameters.
  engine::List<TreatmentStep> Steps;
  engine::StoredObject StepShape;                     // a stored object with a TreatmentSteps
  std::map<std::string, std::string> ShapeParams;     // "$NAME" in the shape's effects
  // The ambulance's heading for the drive to the hospital (degrees); none:
  // it keeps the heading it was parked with.
  std::optional<float> DriveYaw;
  SprayDimming FireDimming;
  // The hero carries the animal back to its family on foot: at the drop zone
  // the family appears, the controls lock, and the level completes 3.5 s later.
  bool FinishWithFamily = false;

  static void reflect(engine::TypeBuilder<AmbulanceLevels>& t);

 private:
  static void check_data(const AmbulanceLevels& level, std::vector<std::string>& problems);
};

}  // namespace game
