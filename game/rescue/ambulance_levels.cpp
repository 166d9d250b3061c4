/*
 * Describes a rescue level's record to the reflection system, field by field under the names its
 * content file uses, and attaches a check of the loaded values. The check gathers readable
 * problems in a list instead of stopping at the first, so one pass can report several mistakes in
 * a level.
 */
#include "game/rescue/ambulance_levels.h"

namespace game {

// As a member function it may name the private check_data as the validator.
void AmbulanceLevels::reflect(engine::TypeBuilder<AmbulanceLevels>& t) {
  using L = AmbulanceLevels;
  t.field<&L::Name>("Name")
      .field<&L::VehiclePoint>("VehiclePoint")
      .field<&L::PatientPoint>("PatientPoint")
      .field<&L::HospitalPoint>("HospitalPoint")
      .field<&L::vehiclePickPoint>("vehiclePickPoint")
      .field<&L::WorkingPoints>("WorkingPoints")
      .field<&L::Patient>("Patient")
      .field<&L::WorkingText>("WorkingText")
      .field<&L::levelInstruction>("levelInstruction")
      .field<&L::Objects>("Objects")
      .field<&L::PatientVlc>("PatientVlc")
      .field<&L::CutScene>("CutScene")
      .field<&L::GamePlayObject>("GamePlayObject")
      .field<&L::WayToPick>("WayToPick")
      .field<&L::WaytoDrop>("WaytoDrop")
      .field<&L::CallButton>("CallButton")
      .field<&L::Timer>("Timer")
      .field<&L::Steps>("Steps")
      .field<&L::StepShape>("StepShape")
      .field<&L::ShapeParams>("ShapeParams")
      .field<&L::DriveYaw>("DriveYaw")
      .field<&L::FireDimming>("FireDimming")
      .field<&L::FinishWithFamily>("FinishWithFamily")
      .validator<&L::check_data>();
}

// What the level's steps and actions need of the record itself; the hint
// lines the steps reach are checked by the rescue manager, which knows
// which levels start on foot.
void AmbulanceLevels::check_data(const AmbulanceLevels& level, std::vector<std::string>& problems) {
  // Called only for the problems it adds to the list; the composed steps are not kept here.
  steps::compose_steps(level, &problems);
  if (level.WorkingPoints.empty()) problems.push_back("WorkingPoints needs at least WP0");
  const SprayDimming& dim = level.FireDimming;
  // The default of -1 means no spray dims a fire, so the remaining checks are skipped.
  if (dim.fire >= 0) {
    // With 3 objects the valid indexes are 0 to 2, so 3 is reported. Negative values were ruled
    // out above, so the cast cannot turn one into a huge index.
    if (static_cast<size_t>(dim.fire) >= level.Objects.size()) {
      problems.push_back("FireDimming.fire " + std::to_string(dim.fire) + " is past Objects (" +
                         std::to_string(level.Objects.size()) + " entries)");
    } else if (const engine::GameObject* fire = level.Objects[dim.fire].get()) {
      // The child is required only if one of the two stages hides it; stages that change just the
      // lifetime or the particle limit pass without it.
      if ((dim.first.hideFlames || dim.then.hideFlames) && !fire->find_child("Flames"))
        problems.push_back("FireDimming: the fire '" + fire->name() + "' has no child 'Flames'");
    }
  }
}

}  // namespace game
