/*
 * Runs one rescue level from cut scene to hospital. on_start picks the level from the progress
 * store, reads its step list and shows the cut scene; skip goes from there to the instruction
 * panel, and GamePlay puts the hero or the ambulance into the world. After that NextWorking begins
 * a step and working handles arriving at its point, both turning the step's effect list into scene
 * changes through apply. WorkingCount ties these together: it selects the hint line and the step,
 * and effects can move it too. Most lookups go through LevelCount, so that has to be set first.
 */
#include "game/rescue/kx_game_manager.h"

#include "engine/control/orbit_camera.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/minimap.h"
#include "engine/ui/touch_controls.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"

namespace game {

using engine::GameObject;

namespace {

// Copies a stored object to the position and rotation of `at`. An unset prototype throws
// MissingReference instead of being skipped, so callers may use the result unchecked.
engine::GameObject& spawn(engine::World& world, const engine::StoredObject& stored, const GameObject& at) {
  if (!stored.prototype) throw engine::MissingReference(&stored.prototype);
  return world.instantiate(*stored.prototype, at.position(), at.rotation());
}

}  // namespace

void KX_GameManager::reflect(engine::TypeBuilder<KX_GameManager>& t) {
  using G = KX_GameManager;
  // The min_size values match how the lists are indexed: Vehicles by VehicleCount, Audios and
  // _ambulanceLevels by LevelCount.
  t.field<&G::flyController>("flyController")
      .field<&G::Ambulance>("Ambulance")
      .field<&G::Player>("Player")
      .field<&G::Vehicles>("Vehicles", {.min_size = kAmbulanceCount})
      .field<&G::AccidentCollider>("AccidentCollider")
      .field<&G::HospitalCollide>("HospitalCollide")
      .field<&G::WorkingCollider>("WorkingCollider")
      .field<&G::VlcCollider>("VlcCollider")
      .field<&G::VehicleCanvas>("VehicleCanvas")
      .field<&G::VehicleCamera>("VehicleCamera")
      .field<&G::VehicleMinimap>("VehicleMinimap")
      .field<&G::PlayerCanvas>("PlayerCanvas")
      .field<&G::PlayerJoystick>("PlayerJoystick")
      .field<&G::PlayerButton>("PlayerButton")
      .field<&G::PlayerCamera>("PlayerCamera")
      .field<&G::TouchPad>("TouchPad")
      .field<&G::InstructionPannel>("InstructionPannel")
      .field<&G::Workingpannel>("Workingpannel")
      .field<&G::InstructionText>("InstructionText")
      .field<&G::WorkingText>("WorkingText")
      .field<&G::fadingPanel>("fadingPanel")
      .field<&G::skipbutton>("skipbutton")
      .field<&G::ParkingImage>("ParkingImage")
      .field<&G::Pullbutton>("Pullbutton")
      .field<&G::OpenVanDoor>("OpenVanDoor")
      .field<&G::PickInstrument>("PickInstrument")
      .field<&G::CuttingButton>("CuttingButton")
      .field<&G::pickpatient>("pickpatient")
      .field<&G::StraitcherButton>("StraitcherButton")
      .field<&G::DoorButton>("DoorButton")
      .field<&G::StandtoSitButton>("StandtoSitButton")
      .field<&G::PumpHeartButton>("PumpHeartButton")
      .field<&G::StandUpButton>("StandUpButton")
      .field<&G::DoorOpenButton>("DoorOpenButton")
      .field<&G::ActiveSprayButton>("ActiveSprayButton")
      .field<&G::SprayingButton>("SprayingButton")
      .field<&G::VlcButton>("VlcButton")
      .field<&G::ambulanceSoundClip>("ambulanceSoundClip")
      .field<&G::ambulanceBt>("ambulanceBt")
      .field<&G::soundOn>("soundOn")
      .field<&G::soundOff>("soundOff")
      .field<&G::instrumentBt>("instrumentBt")
      .field<&G::instrumentImg>("instrumentImg")
      .field<&G::Audios>("Audios", {.min_size = kRescueLevelCount})
      .field<&G::soundCounter>("soundCounter")
      .field<&G::LevelCount>("LevelCount")
      .field<&G::VehicleCount>("VehicleCount")
      .field<&G::WorkingCount>("WorkingCount")
      .field<&G::VlcCount>("VlcCount")
      .field<&G::InstrumentCount>("InstrumentCount")
      .field<&G::FireCount>("FireCount")
      .field<&G::PumpHeart>("PumpHeart")
      .field<&G::SprayingFire>("SprayingFire")
      .field<&G::currentAngle>("currentAngle")
      .field<&G::targetAngle>("targetAngle")
      .field<&G::newWorkingCollider>("newWorkingCollider")
      .field<&G::TimeCount>("TimeCount")
      .field<&G::_ambulanceLevels>("_ambulanceLevels", {.min_size = kRescueLevelCount})
      .op<&G::skip>("skip")
      .op<&G::GamePlay>("GamePlay")
      .op<&G::AmbulanceSound>("AmbulanceSound")
      .op<&G::ShuffleSound>("ShuffleSound")
      .op<&G::Hospital>("Hospital")
      .op<&G::NextWorking>("NextWorking")
      .op<&G::working>("working")
      .op<&G::PullButtonFun>("PullButtonFun")
      .op<&G::GrabButtonFun>("GrabButtonFun")
      .op<&G::PickButtonFun>("PickButtonFun")
      .op<&G::Cutting>("Cutting")
      .op<&G::PickPatientFun>("PickPatientFun")
      .op<&G::StandtositFun>("StandtositFun")
      .op<&G::StandUpFun>("StandUpFun")
      .op<&G::Straitcher>("Straitcher")
      .op<&G::DoorOpenFun>("DoorOpenFun")
      .op<&G::ActiveSprayingFun>("ActiveSprayingFun")
      .op<&G::PumpHeartFun>("PumpHeartFun")
      .op<&G::PumheartFalse>("PumheartFalse")
      .op<&G::SprayingFun>("SprayingFun")
      .op<&G::SprayingFalse>("SprayingFalse")
      .op<&G::VlcPlayerFun>("VlcPlayerFun")
      .op<&G::DoorButtonFun>("DoorButtonFun")
      .validator<&G::check_data>();
}

// Every step a level reaches needs its hint line: GamePlay shows hint 1 on
// an on-foot level (it begins step 1 itself), the driving hint 0 otherwise.
void KX_GameManager::check_data(const KX_GameManager& m, std::vector<std::string>& problems) {
  for (size_t i = 0; i < m._ambulanceLevels.size(); ++i) {
    const AmbulanceLevels* level = m._ambulanceLevels[static_cast<long>(i)].get();
    if (!level) continue;  // an unresolved reference is reported as such
    const int index = static_cast<int>(i);
    // Collects the hint numbers the level can ask for: the one GamePlay shows first, then the
    // number of each composed step.
    std::vector<int> reached{is_on_foot_level(index) ? 1 : 0};
    for (const steps::Step& step : steps::compose_steps(*level)) reached.push_back(step.number);
    for (int step : reached) {
      // Hints are indexed from zero, so step 5 needs six entries. A negative step number becomes
      // huge in the cast and is reported as well.
      if (static_cast<size_t>(step) >= level->WorkingText.size()) {
        problems.push_back("_ambulanceLevels[" + std::to_string(i) + "].WorkingText needs an entry for step " +
                           std::to_string(step) + ", has " + std::to_string(level->WorkingText.size()) + " (on '" +
                           level->game_object().path() + "')");
        // One report per level is enough, since the first gap already shows that the list is too
        // short.
        break;
      }
    }
  }
  if (!m.PlayerJoystick) problems.push_back("PlayerJoystick: the on-foot joystick is missing");
  if (!m.PlayerButton) problems.push_back("PlayerButton: the on-foot button is missing");
  const engine::GameObject* point = m.WorkingCollider.prototype.get();
  if (point && !point->find_child("Marker")) problems.push_back("WorkingCollider has no child 'Marker'");
}

// ---------------------------------------------------------------------------
// Level start

void KX_GameManager::on_start() {
  engine::World& w = world();
  // A theme that can't be loaded is passed over, so a build may carry just one of them.
  for (const char* theme : {"CityTheme", "VillageTheme"}) {
    if (GameObject* stored = w.load_resource(theme)) w.instantiate(*stored, stored->position(), stored->rotation());
  }
  w.services().device.keep_screen_awake(true);

  engine::ProgressStore& store = store_of(*this);
  // Both modes share one catalogue: CurrentLevel2 = 3 in mode 2 gives LevelCount 13, while the
  // statistics event still reports 3. With another Mode value, LevelCount keeps the value it had
  // as a field.
  if (store.read_int("Mode") == 1) {
    LevelCount = store.read_int("CurrentLevel");
    send_statistics_event(w, "Start_CityModeLevel", LevelCount);
  } else if (store.read_int("Mode") == 2) {
    LevelCount = store.read_int("CurrentLevel2") + 10;
    send_statistics_event(w, "Start_JungleModeLevel", LevelCount - 10);
  }
  // The cut scene plays at double speed except on level 7. Both skip and GamePlay set the scale
  // back to 1, and a new way out of the cut scene has to do so too.
  w.set_time_scale(LevelCount == 7 ? 1.f : 2.f);
  VehicleCount = store.read_int("CurrentVehicle");
  log().info("'Level lock" + std::to_string(store.read_int("LevelLock")));
  log().info(" current level " + std::to_string(store.read_int("CurrentLevel")));

  // Needs the final LevelCount. Recording it in steps_level_ keeps current_step from composing the
  // same list again.
  steps_ = steps::compose_steps(current_level());
  steps_level_ = LevelCount;
  current_level().CutScene->set_active(true);
  // Level 0 stays without its music here; GamePlay turns on Audios[0] when play begins.
  if (LevelCount != 0) Audios[LevelCount]->set_active(true);
  // ShuffleSound switches off the entry at soundCounter, so the counter has to start at the
  // level's own track.
  soundCounter = LevelCount;
  engine::require_component<engine::OrbitCamera>(PlayerCamera).player = Player;
  InstructionText->set_text(current_level().levelInstruction);
}

// Ends the cut scene early and leaves the player at the instruction panel. Nothing is spawned and
// no step begins here; that is left to GamePlay, which closes the panel again.
void KX_GameManager::skip() {
  world().set_time_scale(1.f);
  (is_on_foot_level(LevelCount) ? PlayerCamera : VehicleCamera)->set_active(true);
  AmbulanceLevels& level = current_level();
  InstructionText->set_text(level.levelInstruction);
  InstructionPannel->set_active(true);
  level.CutScene->set_active(false);
  skipbutton->set_active(false);
  level.CallButton->set_active(false);
  stop_sequences();
}

// Starts play in one of two ways: on foot at the first working point, or in the ambulance with the
// accident zone as the target. The shared part below the branch relies on WorkingCount already
// being right for the chosen start.
void KX_GameManager::GamePlay() {
  engine::World& w = world();
  w.set_time_scale(1.f);
  VehicleMinimap->set_active(true);
  AmbulanceLevels& level = current_level();
  if (is_on_foot_level(LevelCount)) {
    PlayerCamera->set_active(true);
    PlayerCanvas->set_active(true);
    TouchPad->set_active(true);
    Player->set_position_and_rotation(level.VehiclePoint->position(), level.VehiclePoint->rotation());
    Player->set_active(true);
    // The point must exist before the next line, because the arrow finds its target by tag.
    spawn(w, WorkingCollider, *level.WorkingPoints[0]);
    point_hero_arrow_at_tag("WorkingCollider");
    // The on-foot start counts as the beginning of step 1, but run_effects isn't called: the
    // spawned point and the camera angles set here do that work. From a count of 0, the hint shown
    // below is WorkingText[1].
    WorkingCount += 1;
    auto& orbit = engine::require_component<engine::OrbitCamera>(PlayerCamera);
    orbit.angleH = -120.f;
    orbit.angleV = -20.f;
  } else {
    VehicleCamera->set_active(true);
    VehicleCanvas->set_active(true);
    spawn(w, Vehicles[VehicleCount], *level.VehiclePoint);
    spawn(w, AccidentCollider, *level.PatientPoint);
    // The new ambulance is found by its tag, so this must follow the spawn. AmbulanceSound and the
    // door places later read their AmbulanceController through this link.
    Ambulance = w.find_with_tag("Vehicle");
    if (auto* switcher = w.find_object_of_type<KX_FlyingCarController>()) switcher->MianGroundAmbulance = Ambulance;
    point_arrow(*engine::require_component<AmbulanceController>(Ambulance).Arrow, w.find_with_tag("PickCollider"));
  }
  WorkingText->set_text(level.WorkingText[WorkingCount]);
  InstructionPannel->set_active(false);
  level.CallButton->set_active(false);
  level.GamePlayObject->set_active(true);
  level.WayToPick->set_active(true);
  if (LevelCount == 0) {
    instrumentBt->sprite = instrumentImg;
    Audios[0]->set_active(true);
  }
  skipbutton->set_active(false);
  level.CutScene->set_active(false);
  TimeCount = true;
  stop_sequences();
}

// The siren and its icon follow the playing state, while the lights simply flip from whatever they
// are. They agree with the sound only if both started in the same state.
void KX_GameManager::AmbulanceSound() {
  if (ambulanceSoundClip->is_playing()) {
    ambulanceSoundClip->stop();
    ambulanceBt->sprite = soundOff;
  } else {
    ambulanceSoundClip->play();
    ambulanceBt->sprite = soundOn;
  }
  GameObject& lights = *engine::require_component<AmbulanceController>(Ambulance).lights;
  lights.set_active(!lights.active_self());
}

// Moves to the next track, staying inside the mode's ten entries: in mode 1 track 9 leads to 0, in
// mode 2 track 19 leads to 10. The old track is switched off before the counter moves, since the
// counter is the only record of it.
void KX_GameManager::ShuffleSound() {
  Audios[soundCounter]->set_active(false);
  soundCounter += 1;
  const int mode = store_of(*this).read_int("Mode");
  if (mode == 1 && soundCounter > 9) soundCounter = 0;
  else if (mode == 2 && soundCounter > 19) soundCounter = 10;
  Audios[soundCounter]->set_active(true);
}

// Places the drop zone without touching the hero's arrow; the DropZone effect does both.
void KX_GameManager::Hospital() { spawn(world(), HospitalCollide, *current_level().HospitalPoint); }

// ---------------------------------------------------------------------------
// Step engine

void KX_GameManager::NextWorking() {
  // Advancing first makes the hint and the effects below belong to the new step. With WorkingCount
  // at 2, this call shows WorkingText[3] and runs the beginning of step 3.
  WorkingCount += 1;
  // Looked up before the effects run, so this can't be a point that the new step itself spawns.
  newWorkingCollider = world().find_with_tag("WorkingCollider");
  WorkingText->set_text(current_level().WorkingText[WorkingCount]);
  // A number without a step is allowed and changes only the hint. The hint is set before the
  // effects, so a counter change made by an effect doesn't alter the text already shown.
  if (const steps::Step* step = current_step()) run_effects(step->beginning);
  // The hero disabled the joystick binding on arriving; every step gives it back.
  PlayerJoystick->set_binding_enabled(true);
}

// Arrival leaves WorkingCount alone unless an effect changes it, so the hint and the effects are
// those of the step NextWorking or GamePlay began.
void KX_GameManager::working() {
  InstructionText->set_text(current_level().WorkingText[WorkingCount]);
  newWorkingCollider = world().find_with_tag("WorkingCollider");
  if (const steps::Step* step = current_step()) run_effects(step->arrival);
}

// Composes the list again when LevelCount has changed since the last read. The returned pointer
// leads into steps_ and is good only until the next such read; it is null when no step has the
// current number.
const steps::Step* KX_GameManager::current_step() {
  if (steps_level_ != LevelCount) {
    steps_ = steps::compose_steps(current_level());
    steps_level_ = LevelCount;
  }
  return steps::find_step(steps_, WorkingCount);
}

// Effects run in written order, and later ones see what earlier ones did. The list lives inside
// steps_, so apply must not cause steps_ to be composed again while this loop runs.
void KX_GameManager::run_effects(const std::vector<steps::Effect>& effects) {
  for (const steps::Effect& e : effects) apply(e);
}

GameObject& KX_GameManager::place(steps::Place p) {
  using steps::Place;
  switch (p) {
    case Place::WP0: return *current_level().WorkingPoints[0];
    case Place::WP1: return *current_level().WorkingPoints[1];
    case Place::WP2: return *current_level().WorkingPoints[2];
    // The door places belong to the ambulance, not the level, so Ambulance must be linked and
    // carry an AmbulanceController before a step uses them.
    case Place::D0: return *engine::require_component<AmbulanceController>(Ambulance).DoorPosition[0];
    case Place::D1: return *engine::require_component<AmbulanceController>(Ambulance).DoorPosition[1];
    case Place::D2: return *engine::require_component<AmbulanceController>(Ambulance).DoorPosition[2];
    case Place::HP: return *current_level().HospitalPoint;
  }
  // Reached only by a value that no case lists.
  return *current_level().HospitalPoint;
}

// The target is known by its tag alone, so whatever carries the tag must be spawned before this
// call.
void KX_GameManager::point_hero_arrow_at_tag(const char* tag) {
  point_arrow(*engine::require_component<RobotController>(Player).Arrow, world().find_with_tag(tag));
}

void KX_GameManager::apply(const steps::Effect& e) {
  using Kind = steps::Effect::Kind;
  switch (e.kind) {
    case Kind::PointAt:
      spawn(world(), WorkingCollider, place(e.place));
      point_hero_arrow_at_tag("WorkingCollider");
      break;
    case Kind::DropZone:
      spawn(world(), HospitalCollide, place(steps::Place::HP));
      point_hero_arrow_at_tag("DropCollider");
      break;
    case Kind::ControlsOn: PlayerCanvas->set_active(true); break;
    case Kind::ControlsOff: PlayerCanvas->set_active(false); break;
    // The button is a pointer to a member, resolved against this manager. It must be set for Show
    // and Hide, which parse_effect ensures by refusing unknown button names.
    case Kind::Show: (this->*e.button)->set_active(true); break;
    case Kind::Panel: Workingpannel->set_active(true); break;
    // Cam sets the orbit camera's own angles, whereas CameraYaw below turns the camera object
    // directly.
    case Kind::Cam: {
      auto& orbit = engine::require_component<engine::OrbitCamera>(PlayerCamera);
      orbit.angleH = e.h;
      orbit.angleV = e.v;
      break;
    }
    // Sets an absolute heading and clears pitch and roll; it doesn't add to the current rotation.
    case Kind::Yaw: Player->set_rotation(engine::quat_from_euler_deg({0.f, e.h, 0.f})); break;
    case Kind::Snap: {
      GameObject& wp0 = place(steps::Place::WP0);
      Player->set_position_and_rotation(wp0.position(), wp0.rotation());
      break;
    }
    // NextWorking adds one before it looks up a step, so after "skip_to 6" the next step to begin
    // is 7.
    case Kind::SkipTo: WorkingCount = e.n; break;
    case Kind::CameraYaw: PlayerCamera->set_rotation(engine::quat_from_euler_deg({0.f, e.h, 0.f})); break;
    case Kind::Shift: Player->translate({e.h, 0.f, 0.f}); break;
    // Swaps the route markers: GamePlay showed the way to the patient, and from here the way to
    // the hospital replaces it.
    case Kind::RouteToHospital:
      current_level().WaytoDrop->set_active(true);
      current_level().WayToPick->set_active(false);
      break;
    case Kind::DropInstrument: {
      // InstrumentCount selects what is dropped, so a step that also changes instrument must list
      // "drop_instrument" before "instrument", or the new one falls instead.
      GameObject& held = *engine::require_component<RobotController>(Player).Instruments[InstrumentCount];
      held.set_parent(nullptr, true);
      // The check avoids a second body when the same instrument is dropped again.
      if (!held.get_component<engine::Rigidbody>()) held.add_component<engine::Rigidbody>();
      if (auto* box = held.get_component<engine::BoxCollider>()) box->set_enabled(true);
      break;
    }
    case Kind::Instrument: InstrumentCount = e.n; break;
    case Kind::VlcVolume:
      spawn(world(), VlcCollider, *current_level().PatientVlc[0]);
      point_hero_arrow_at_tag("VlcCollider");
      break;
    // In an arrival list this passes over a step: from 3 the count becomes 4, and the next
    // NextWorking begins step 5.
    case Kind::PlusOne: WorkingCount += 1; break;
    case Kind::Debug: log().info(e.text); break;
    case Kind::MiniMapFollowHero:
      VehicleMinimap->set_active(true);
      engine::require_component<engine::MiniMapController>(VehicleMinimap).set_follow(Player.get());
      break;
    case Kind::Hide: (this->*e.button)->set_active(false); break;
    // The number is a zero-based index, so "show_object 2" needs at least three entries in the
    // level's Objects.
    case Kind::ShowObject: current_level().Objects[e.n]->set_active(true); break;
  }
}

}  // namespace game
