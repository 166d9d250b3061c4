// The treatment actions behind the action buttons: each plays the hero's
// animation, switches scene objects, waits in a timed sequence and ends by
// showing the working panel, which begins the next step 5 s later. The heart
// pump and the spraying are hold actions whose progress bar fills in update.
#include "engine/anim/animator.h"
#include "engine/control/car_controller.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/minimap.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

using engine::GameObject;
using engine::wait;

namespace {

AmbulanceController& ambulance_of(const engine::Ref<GameObject>& ambulance) {
  return engine::require_component<AmbulanceController>(ambulance);
}

RobotController& robot_of(const engine::Ref<GameObject>& player) {
  return engine::require_component<RobotController>(player);
}

// A missing sound object or audio source just means silence; the action goes on.
void play_open_lock_sound(engine::World& world) {
  if (GameObject* sound = world.find("OpenLockSound"))
    if (auto* source = sound->get_component<engine::AudioSource>()) source->play();
}

// Looks for the particle system on the fire and below it, and throws MissingReference when there
// is none.
engine::ParticleSystem& fire_particles(const engine::Ref<GameObject>& fire) {
  GameObject& prop = *fire;
  auto* particles = prop.get_component_in_children<engine::ParticleSystem>();
  if (!particles) throw engine::MissingReference(&fire);
  return *particles;
}

// The working effect of an instrument (its spray), shown while in use.
GameObject& effect_of(const engine::Ref<GameObject>& instrument) {
  GameObject* effect = instrument->find_child("Effect");
  if (!effect) throw engine::MissingReference(&instrument);
  return *effect;
}

}  // namespace

engine::Animator& KX_GameManager::hero_animator() { return engine::require_component<engine::Animator>(Player); }

// Leaves InstrumentCount alone, so the index of the current instrument outlives the hiding.
void KX_GameManager::hide_instruments() {
  for (const engine::Ref<GameObject>& tool : robot_of(Player).Instruments) tool->set_active(false);
}

// The common ending of the simpler actions. Showing the panel matters beyond its look: switching
// it off through OffWorkingPanel::OffIt is what calls NextWorking.
engine::Sequence KX_GameManager::panel_after(float seconds) {
  co_await wait(seconds);
  Workingpannel->set_active(true);
}

// --- pull -------------------------------------------------------------------

void KX_GameManager::PullButtonFun() {
  // Stays set until pull_sequence clears it 3 s later.
  hero_animator().set_bool("Pull", true);
  play_open_lock_sound(world());
  start_sequence(pull_sequence());
}

engine::Sequence KX_GameManager::pull_sequence() {
  co_await wait(1.f);
  // The on-foot controls go only after the first second of the pull, where most other actions hide
  // them at the press.
  PlayerCanvas->set_active(false);
  co_await wait(2.f);
  hero_animator().set_bool("Pull", false);
  Workingpannel->set_active(true);
}

// --- ambulance doors --------------------------------------------------------

void KX_GameManager::GrabButtonFun() {
  ambulance_of(Ambulance).OpenDoors();
  PlayerCanvas->set_active(false);
  start_sequence(panel_after(1.f));
}

// --- take the instrument ------------------------------------------------------

void KX_GameManager::PickButtonFun() {
  PlayerCanvas->set_active(false);
  hero_animator().set_bool("PickBox", true);
  // The button goes at once, so it cannot be pressed again during the 2 s wait.
  PickInstrument->set_active(false);
  start_sequence(pick_sequence());
}

// InstrumentCount is read after the wait and indexes two lists, the hero's Instruments and the
// ambulance's AmbulanceObjects, so both must keep the same order. With 2, the hero's tool 2
// appears as the ambulance's object 2 disappears.
engine::Sequence KX_GameManager::pick_sequence() {
  co_await wait(2.f);
  // Clears whatever was held, so that only the newly taken tool shows.
  hide_instruments();
  robot_of(Player).Instruments[InstrumentCount]->set_active(true);
  ambulance_of(Ambulance).AmbulanceObjects[InstrumentCount]->set_active(false);
  hero_animator().set_bool("PickBox", false);
  Workingpannel->set_active(true);
}

// --- cutting --------------------------------------------------------------------

void KX_GameManager::Cutting() {
  PlayerCanvas->set_active(false);
  CuttingButton->set_active(false);
  hero_animator().set_bool("Pull", true);
  play_open_lock_sound(world());
  start_sequence(cutting_sequence());
}

// Needs at least four Objects in the record: 0 carries the animator that opens at 1 s, and at 4 s
// object 2 is replaced by object 3.
engine::Sequence KX_GameManager::cutting_sequence() {
  co_await wait(1.f);
  engine::require_component<engine::Animator>(current_level().Objects[0]).set_bool("OpenDoor", true);
  co_await wait(3.f);
  current_level().Objects[2]->set_active(false);
  current_level().Objects[3]->set_active(true);
  hero_animator().set_bool("Pull", false);
  // On City level 0 the hero keeps the cutter in hand.
  if (LevelCount != 0) hide_instruments();
  Workingpannel->set_active(true);
}

// --- take up the casualty ----------------------------------------------------------

void KX_GameManager::PickPatientFun() {
  PlayerCanvas->set_active(false);
  pickpatient->set_active(false);
  hero_animator().set_bool("PickPatient", true);
  hide_instruments();
  fadingPanel->set_active(true);
  start_sequence(pick_patient_sequence());
}

// The lying casualty is swapped for the one the hero carries 0.4 s after fadingPanel comes on; the
// panel follows at 1.4 s.
engine::Sequence KX_GameManager::pick_patient_sequence() {
  co_await wait(0.4f);
  current_level().Patient->set_active(false);
  // The hero's patient list is indexed by level, not by casualty, so a level that uses this needs
  // its own entry.
  robot_of(Player).patient[LevelCount]->set_active(true);
  co_await wait(1.f);
  hero_animator().set_bool("PickPatient", false);
  Workingpannel->set_active(true);
}

// --- check-up and stand-up ----------------------------------------------------------

void KX_GameManager::StandtositFun() {
  PlayerCanvas->set_active(false);
  StandtoSitButton->set_active(false);
  // CheckUp drives the whole check-up animation: 1 here, 2 while the heart is pumped, 3 when the
  // pump is released, and 0 on standing up.
  hero_animator().set_integer("CheckUp", 1);
  start_sequence(panel_after(5.f));
}

// Swaps the casualty for the carried one at the press itself, without the delay PickPatientFun
// has, then shows the panel after 3 s.
void KX_GameManager::StandUpFun() {
  hide_instruments();
  fadingPanel->set_active(true);
  PlayerCanvas->set_active(false);
  hero_animator().set_integer("CheckUp", 0);
  StandUpButton->set_active(false);
  robot_of(Player).patient[LevelCount]->set_active(true);
  current_level().Patient->set_active(false);
  // This extra count is why the step lists leave out the number after a stand-up: pressed at step
  // 2 it gives 3, and the panel then begins step 4.
  WorkingCount += 1;
  start_sequence(panel_after(3.f));
}

// --- stretcher --------------------------------------------------------------------

void KX_GameManager::Straitcher() {
  // Leaves the doors as they are, whereas DoorOpenFun opens them itself. With the last wait of 3 s
  // the panel comes 12 s after the press.
  StraitcherButton->set_active(false);
  PlayerCanvas->set_active(false);
  engine::require_component<engine::Animator>(ambulance_of(Ambulance).Straitcher).set_bool("Straticher", true);
  start_sequence(stretcher_sequence(3.f));
}

void KX_GameManager::DoorOpenFun() {
  DoorOpenButton->set_active(false);
  ambulance_of(Ambulance).OpenDoors();
  engine::require_component<engine::Animator>(ambulance_of(Ambulance).Straitcher).set_bool("Straticher", true);
  PlayerCanvas->set_active(false);
  start_sequence(stretcher_sequence(2.f));
}

// Both stretcher actions end here. After 5 s the casualty passes from the hero to the ambulance
// and the stretcher's flag is cleared; 4 s later the doors close, and last_wait then delays the
// panel.
engine::Sequence KX_GameManager::stretcher_sequence(float last_wait) {
  co_await wait(5.f);
  AmbulanceController& ambulance = ambulance_of(Ambulance);
  fadingPanel->set_active(true);
  // Patients is indexed by level too, in step with the hero's patient list on the next line.
  ambulance.Patients[LevelCount]->set_active(true);
  robot_of(Player).patient[LevelCount]->set_active(false);
  engine::require_component<engine::Animator>(ambulance.Straitcher).set_bool("Straticher", false);
  co_await wait(4.f);
  ambulance_of(Ambulance).CloseDoors();
  co_await wait(last_wait);
  Workingpannel->set_active(true);
}

// --- heart pump (hold) ----------------------------------------------------------------

void KX_GameManager::PumpHeartFun() {
  // From here update calls heart_pump_frame each frame until the flag is cleared.
  PumpHeart = true;
  hero_animator().set_integer("CheckUp", 2);
}

void KX_GameManager::PumheartFalse() {
  PumpHeart = false;
  hero_animator().set_integer("CheckUp", 3);
  // Letting go loses the progress: the bar has to fill within one hold.
  ParkingImage->set_fill_amount(0.f);
}

// The bar gains 0.1 per second, so a full pump takes about 10 s of holding.
void KX_GameManager::heart_pump_frame(float dt) {
  ParkingImage->set_fill_amount(ParkingImage->fill_amount() + 0.1f * dt);
  if (ParkingImage->fill_amount() == 1.f) {
    PumpHeartButton->set_active(false);
    PlayerCanvas->set_active(false);
    Workingpannel->set_active(true);
    // Clearing the flag together with the bar stops update from starting to fill it again on the
    // next frame.
    PumpHeart = false;
    ParkingImage->set_fill_amount(0.f);
  }
}

// --- spraying (hold) ----------------------------------------------------------------------

void KX_GameManager::ActiveSprayingFun() {
  SprayingButton->set_active(true);
  ActiveSprayButton->set_active(false);
}

// Starts a hold: update fills the bar and turns the hero through spraying_frame, while
// sweep_sequence moves the target angle and, where the record asks for it, fire_dimming_sequence
// weakens the fire.
void KX_GameManager::SprayingFun() {
  hero_animator().set_bool("Spraying", true);
  SprayingFire = true;
  ParkingImage->game_object().set_active(true);
  currentAngle = Player->euler_angles();
  // A first small turn of 4 degrees, which lasts until the sweep sets its own target at 0.6 s.
  targetAngle = currentAngle + engine::Vec3(0.f, 4.f, 0.f);
  start_sequence(sweep_sequence());
  const SprayDimming& dimming = current_level().FireDimming;
  // A negative fire means no dimming, and a negative spray means dimming at every press. Otherwise
  // only the matching spray counts: with spray 1, nothing dims while FireCount is 0, and the fire
  // dims once the first one is out.
  if (dimming.fire >= 0 && (dimming.spray < 0 || dimming.spray == FireCount)) start_sequence(fire_dimming_sequence());
}

// Stops the frame work and empties the bar, so the next press starts from zero; FireCount stays,
// so it is the same fire again.
void KX_GameManager::SprayingFalse() {
  SprayingFire = false;
  hero_animator().set_bool("Spraying", false);
  ParkingImage->set_fill_amount(0.f);
  effect_of(robot_of(Player).Instruments[InstrumentCount]).set_active(false);
}

void KX_GameManager::spraying_frame(float dt) {
  GameObject& spray = effect_of(robot_of(Player).Instruments[InstrumentCount]);
  ParkingImage->set_fill_amount(ParkingImage->fill_amount() + 0.1f * dt);
  spray.set_active(true);
  if (ParkingImage->fill_amount() == 1.f) {
    // FireCount doubles as the index into Objects, so a record lists its fires from 0 in the order
    // they are sprayed.
    current_level().Objects[FireCount]->set_active(false);  // the fire is out
    SprayingButton->set_active(false);
    PlayerCanvas->set_active(false);
    Workingpannel->set_active(true);
    SprayingFire = false;
    ParkingImage->set_fill_amount(0.f);
    ParkingImage->game_object().set_active(false);
    hero_animator().set_bool("Spraying", false);
    spray.set_active(false);
    // Raised only after the fire was hidden: the first spray clears Objects[0], the next
    // Objects[1].
    FireCount += 1;
  }
  // Each frame covers a share of the angle still left, so the turn eases out. At dt 0.02 the share
  // is 0.1, and a gap of 35 degrees shrinks by 3.5 in that frame.
  const float t = 5.f * dt;
  currentAngle = {engine::lerp_angle_deg(currentAngle.x, targetAngle.x, t),
                  engine::lerp_angle_deg(currentAngle.y, targetAngle.y, t),
                  engine::lerp_angle_deg(currentAngle.z, targetAngle.z, t)};
  Player->set_euler_angles(currentAngle);
}

// The hero sweeps the spray left and right of where it stands.
engine::Sequence KX_GameManager::sweep_sequence() {
  // Six turns at 0.6 s each, 3.6 s in all. The sequence only sets targets; spraying_frame does the
  // turning.
  for (float offset : {-35.f, 35.f, -35.f, 35.f, -35.f, 35.f}) {
    co_await wait(0.6f);
    // The offset counts from the yaw reached by now, not from the one at the press. Starting at 0,
    // the targets are 4, then roughly -31, then back near 4, and so on.
    const engine::Vec3 now = Player->euler_angles();
    targetAngle = {now.x, now.y + offset, now.z};
  }
}

// The level's fire dies down while it is sprayed: 2.5 s after the press,
// then 1.2 s later, as its record says.
engine::Sequence KX_GameManager::fire_dimming_sequence() {
  // Dimming and fire are taken before the first wait, so both stages work on the record that was
  // current at the press.
  const SprayDimming dimming = current_level().FireDimming;
  const engine::Ref<GameObject> fire = current_level().Objects[dimming.fire];
  // Captures a local of the coroutine, which lives on across the waits, so the reference holds for
  // both stages.
  auto dim = [&fire](const FireDimmingStage& stage) {
    if (stage.hideFlames) {
      GameObject* flames = fire->find_child("Flames");
      if (!flames) throw engine::MissingReference(&fire);
      flames->set_active(false);
    }
    engine::ParticleSystem& particles = fire_particles(fire);
    // An empty value leaves that particle setting as it was.
    if (stage.startLifetime) particles.start_lifetime = *stage.startLifetime;
    if (stage.maxParticles) particles.max_particles = *stage.maxParticles;
  };
  // The stages fall at 2.5 s and 3.7 s, well before the roughly 10 s the bar needs to put the fire
  // out.
  co_await wait(2.5f);
  dim(dimming.first);
  co_await wait(1.2f);
  dim(dimming.then);
}

// Drives the two hold actions; each runs only while its own flag is set.
void KX_GameManager::update() {
  const float dt = world().time().delta;
  if (PumpHeart) heart_pump_frame(dt);
  if (SprayingFire) spraying_frame(dt);
}

// --- Vlc items ------------------------------------------------------------------------------

void KX_GameManager::VlcPlayerFun() {
  VlcButton->set_active(false);
  AmbulanceLevels& record = current_level();
  // VlcCount must still be below the size of PatientVlc on entry.
  GameObject& place = *record.PatientVlc[VlcCount];
  world().instantiate(*record.Objects[1], place.position(), place.rotation());
  VlcCount += 1;
  GameObject* volume = world().find_with_tag("VlcCollider");
  // The count is already raised here. With three places, the first two presses move the volume on
  // and return; the third falls through to the ending.
  if (static_cast<size_t>(VlcCount) < record.PatientVlc.size()) {
    GameObject& next = *record.PatientVlc[VlcCount];
    if (volume) volume->set_position_and_rotation(next.position(), next.rotation());
    return;
  }
  // After the last place the volume goes, so no further contact can come from it, and the
  // instrument is put away.
  if (volume) world().destroy(*volume);
  robot_of(Player).Instruments[InstrumentCount]->set_active(false);
  PlayerCanvas->set_active(false);
  Workingpannel->set_active(true);
}

// --- back into the ambulance ------------------------------------------------------------------

void KX_GameManager::DoorButtonFun() {
  // Hands over from walking to driving: first cameras, controls and hero, then the ambulance's
  // physics, then the hospital as the new goal.
  engine::World& w = world();
  PlayerCanvas->set_active(false);
  PlayerCamera->set_active(false);
  TouchPad->set_active(false);
  Player->set_active(false);
  VehicleCamera->set_active(true);
  VehicleCanvas->set_active(true);
  if (GameObject* point = w.find_with_tag("WorkingCollider")) w.destroy(*point);

  // A kinematic body is not moved by forces, so this has to be off for the ambulance to drive.
  engine::require_component<engine::Rigidbody>(Ambulance).set_kinematic(false);
  engine::require_component<engine::CarController>(Ambulance).set_control(true);

  AmbulanceLevels& record = current_level();
  GameObject& hospital = *record.HospitalPoint;
  if (!HospitalCollide.prototype) throw engine::MissingReference(&HospitalCollide.prototype);
  // Comes before the arrow is aimed, because the arrow gets whatever object carries the
  // DropCollider tag at that moment.
  w.instantiate(*HospitalCollide.prototype, hospital.position(), hospital.rotation());

  GameObject& arrow = *ambulance_of(Ambulance).Arrow;
  arrow.set_active(true);
  point_arrow(arrow, w.find_with_tag("DropCollider"));
  record.WaytoDrop->set_active(true);

  VehicleMinimap->set_active(true);
  engine::require_component<engine::MiniMapController>(VehicleMinimap).set_follow(Ambulance.get());

  // Sets yaw alone, with pitch and roll 0; a record without DriveYaw leaves the ambulance facing
  // as it stood.
  if (record.DriveYaw) Ambulance->set_rotation(engine::quat_from_euler_deg({0.f, *record.DriveYaw, 0.f}));
}

}  // namespace game
