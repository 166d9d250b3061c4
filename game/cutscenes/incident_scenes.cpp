/*
 * Plays five scripted incidents by switching cameras and turning objects on and off at set times.
 * Four of them chain their steps through call_later, while CutScene2 keeps its whole timeline in
 * one coroutine. Steps depend on their order: a camera switch names the camera that the step
 * before left on, so neighbouring steps have to change together. Where a chain pauses for a call
 * from the scene data, the times after it count from that call and not from the start of the
 * scene.
 */
#include "game/cutscenes/incident_scenes.h"

#include "engine/core/world.h"
#include "engine/render/render_assets.h"

namespace game {

using cutscenes::animator_of;
using cutscenes::hide_call_panel;
using cutscenes::ring;
using cutscenes::start_mover;
using cutscenes::switch_camera;

namespace {

// Delays are in game seconds, so at this scale a wait of 10 passes in 5 real seconds.
constexpr float kSceneTimeScale = 2.f;

// A scene left part-way: no step of it may run later, nor its call stay up.
void leave(engine::Component& scene, const SceneObject& call_button) {
  scene.cancel_delayed_calls();
  scene.stop_sequences();
  hide_call_panel(call_button);
}

}  // namespace

// ---------------------------------------------------------------------------
// CutScene1: sparks, a blast and a fire

void CutScene1::reflect(engine::TypeBuilder<CutScene1>& t) {
  using S = CutScene1;
  // The minimum is one more than the highest index used: PlayerOn reaches camera 4, so the list
  // needs 5. The operation names are the same strings that call_later is given, so a step renamed
  // here has to be renamed where it is booked too.
  t.field<&S::CutSceneCameras>("CutSceneCameras", {.min_size = 5})
      .field<&S::SparkParticle>("SparkParticle")
      .field<&S::BlastParticle>("BlastParticle")
      .field<&S::fireparticle>("fireparticle")
      .field<&S::PoliceCars>("PoliceCars")
      .field<&S::FadeInPannel>("FadeInPannel")
      .field<&S::Police>("Police")
      .field<&S::PoliceMan>("PoliceMan")
      .field<&S::DoctorMan>("DoctorMan")
      .field<&S::CallButton>("CallButton")
      .op<&S::Working>("Working")
      .op<&S::OnCamera>("OnCamera")
      .op<&S::OnParticles>("OnParticles")
      .op<&S::OffParticles>("OffParticles")
      .op<&S::OnParticlesAgain>("OnParticlesAgain")
      .op<&S::CutSceneCam>("CutSceneCam")
      .op<&S::CutSceneCam2>("CutSceneCam2")
      .op<&S::OnBlastParticles>("OnBlastParticles")
      .op<&S::OnFireParticles>("OnFireParticles")
      .op<&S::OnPoliceCars>("OnPoliceCars")
      .op<&S::PlayerOn>("PlayerOn")
      .op<&S::OnDoctor>("OnDoctor")
      .op<&S::OnCallBt>("OnCallBt");
}

void CutScene1::on_start() {
  world().set_time_scale(kSceneTimeScale);
  instance = this;
  Working();
}

// Only pending steps and the call panel are dealt with; cameras, effects and people keep the state
// that the last step gave them.
void CutScene1::on_disable() { leave(*this, CallButton); }

// In game seconds from here: camera 1 at 10, sparks on at 12, off at 19 and on again at 20,
// cameras 2 and 3 at 23 and 28, the blast at 36, the fire at 38, police cars at 40. That is 20
// real seconds at scale 2.
void CutScene1::Working() {
  CutSceneCameras[0]->set_active(true);
  call_later("OnCamera", 10.f);
}
void CutScene1::OnCamera() {
  switch_camera(CutSceneCameras, 0, 1);
  call_later("OnParticles", 2.f);
}
void CutScene1::OnParticles() {
  SparkParticle->set_active(true);
  call_later("OffParticles", 7.f);
}
void CutScene1::OffParticles() {
  SparkParticle->set_active(false);
  call_later("OnParticlesAgain", 1.f);
}
void CutScene1::OnParticlesAgain() {
  SparkParticle->set_active(true);
  call_later("CutSceneCam", 3.f);
}
void CutScene1::CutSceneCam() {
  switch_camera(CutSceneCameras, 1, 2);
  call_later("CutSceneCam2", 5.f);
}
void CutScene1::CutSceneCam2() {
  switch_camera(CutSceneCameras, 2, 3);
  call_later("OnBlastParticles", 8.f);
}
void CutScene1::OnBlastParticles() {
  BlastParticle->set_active(true);
  call_later("OnFireParticles", 2.f);
}
void CutScene1::OnFireParticles() {
  fireparticle->set_active(true);
  BlastParticle->set_active(false);
  call_later("OnPoliceCars", 2.f);
}
// The timed chain ends here, as no further step is booked. Camera 3 goes off and this code puts no
// other on; the rest waits for PlayerOn.
void CutScene1::OnPoliceCars() {
  CutSceneCameras[3]->set_active(false);
  PoliceCars->set_active(true);
}
// Begins the second chain, with camera 4 expected to be on by now. The doctor and the ring follow
// after 10 game seconds, the call button after 20.
void CutScene1::PlayerOn() {
  FadeInPannel->set_active(true);
  CutSceneCameras[4]->set_active(false);
  Police->set_active(true);
  call_later("OnDoctor", 10.f);
}
void CutScene1::OnDoctor() {
  DoctorMan->set_active(true);
  ring(world());
  call_later("OnCallBt", 10.f);
}
void CutScene1::OnCallBt() { CallButton->set_active(true); }

// ---------------------------------------------------------------------------
// CutScene2: cars and running civilians

void CutScene2::reflect(engine::TypeBuilder<CutScene2>& t) {
  using S = CutScene2;
  t.field<&S::FadeinPannel>("FadeinPannel")
      .field<&S::Cars>("Cars", {.min_size = 2})
      .field<&S::Cameras>("Cameras", {.min_size = 7})
      .field<&S::Civilian>("Civilian", {.min_size = 3})
      .field<&S::DoctorMan>("DoctorMan")
      .field<&S::PoliceMan>("PoliceMan")
      .field<&S::CallButton>("CallButton")
      .op<&S::SartMoving>("SartMoving");
}

void CutScene2::on_start() {
  world().set_time_scale(kSceneTimeScale);
  instance = this;
}

// Camera 0 and civilian 0 are taken to be on already: on_start does not touch them, unlike the
// scenes that switch on their own first camera.
void CutScene2::SartMoving() {
  FadeinPannel->set_active(true);
  Civilian[0]->set_active(false);
  switch_camera(Cameras, 0, 1);
  start_sequence(Movingstart());
}

// In game seconds from SartMoving: car 0 at 3, car 1 and camera 2 at 13, camera 3 at 17, camera 4
// at 35, camera 5 at 42, camera 6 and the runners at 47, the police man at 54, the doctor at 59,
// the call button at 62. Each wait counts from the one before, so a change to one moves all that
// follows.
engine::Sequence CutScene2::Movingstart() {
  co_await engine::wait(3.f);
  start_mover(Cars[0]);
  co_await engine::wait(10.f);
  switch_camera(Cameras, 1, 2);
  start_mover(Cars[1]);
  co_await engine::wait(4.f);
  switch_camera(Cameras, 2, 3);
  co_await engine::wait(18.f);
  switch_camera(Cameras, 3, 4);
  co_await engine::wait(7.f);
  switch_camera(Cameras, 4, 5);
  co_await engine::wait(5.f);
  switch_camera(Cameras, 5, 6);
  for (long i : {1, 2}) {
    // Switched on first, so that the mover and the animator are started on an active object.
    Civilian[i]->set_active(true);
    cutscenes::mover_of(Civilian[i]).start();
    animator_of(Civilian[i]).play("Running");
  }
  co_await engine::wait(7.f);
  // The panel has been active since SartMoving, so set_active(true) alone would change nothing; it
  // has to go off first.
  FadeinPannel->set_active(false);
  FadeinPannel->set_active(true);  // the fade plays again
  Cameras[6]->set_active(false);
  // Civilian 1 stays on; only civilian 2 is taken away.
  Civilian[2]->set_active(false);
  PoliceMan->set_active(true);
  co_await engine::wait(5.f);
  DoctorMan->set_active(true);
  co_await engine::wait(3.f);
  CallButton->set_active(true);
}

// ---------------------------------------------------------------------------
// CutScene3: a tyre comes off

void CutScene3::reflect(engine::TypeBuilder<CutScene3>& t) {
  using S = CutScene3;
  t.field<&S::Cameras>("Cameras", {.min_size = 5})
      .field<&S::Passangers>("Passangers", {.min_size = 1})
      .field<&S::PoliceMan>("PoliceMan")
      .field<&S::DoctorMan>("DoctorMan")
      .field<&S::Tyres>("Tyres", {.min_size = 1})
      .field<&S::Objects>("Objects", {.min_size = 2})
      .field<&S::CallButton>("CallButton")
      .op<&S::StartGame>("StartGame")
      .op<&S::OnCamera>("OnCamera")
      .op<&S::OnNextCamera>("OnNextCamera")
      .op<&S::NextToNextCam>("NextToNextCam")
      .op<&S::OnTyre>("OnTyre")
      .op<&S::OnPassengers>("OnPassengers")
      .op<&S::OnCutSceneCam>("OnCutSceneCam")
      .op<&S::OnObj>("OnObj")
      .op<&S::OnObj2>("OnObj2")
      .op<&S::OnPolice>("OnPolice")
      .op<&S::OnDoctor>("OnDoctor");
}

void CutScene3::on_start() {
  world().set_time_scale(kSceneTimeScale);
  instance = this;
  StartGame();
}

void CutScene3::on_disable() {
  leave(*this, CallButton);
  // Taken out of the scene's tree, they would otherwise stay in the street
  // (when the whole scene goes, they may have gone first).
  for (const SceneObject& loose : {Passangers[0], Tyres[0]})
    if (engine::GameObject* o = loose.get()) o->set_active(false);
}

// In game seconds from here: camera 1 at 5, camera 3 at 15, camera 2 at 23, the tyre at 25, the
// passenger at 29, camera 4 at 32, the two objects at 35 and 37, the police man at 42, the doctor
// and the call at 46. That is 23 real seconds at scale 2.
void CutScene3::StartGame() {
  Cameras[0]->set_active(true);
  call_later("OnCamera", 5.f);
}
void CutScene3::OnCamera() {
  switch_camera(Cameras, 0, 1);
  call_later("OnNextCamera", 10.f);
}
void CutScene3::OnNextCamera() {
  // The cameras play in the order 0, 1, 3, 2, 4, so the next step hands over from 3 to 2.
  switch_camera(Cameras, 1, 3);
  call_later("NextToNextCam", 8.f);
}
void CutScene3::NextToNextCam() {
  switch_camera(Cameras, 3, 2);
  call_later("OnTyre", 2.f);
}
void CutScene3::OnTyre() {
  // Without a parent the tyre no longer moves with the object it hung on, but it no longer goes
  // off with the scene either, which is why on_disable names it.
  Tyres[0]->set_parent(nullptr);
  animator_of(Tyres[0]).set_bool("TyreOut", true);
  call_later("OnPassengers", 4.f);
}
void CutScene3::OnPassengers() {
  Passangers[0]->set_active(true);
  // Loose like the tyre from here on: OnDoctor switches it off at the end, or on_disable if the
  // scene is left sooner.
  Passangers[0]->set_parent(nullptr);
  call_later("OnCutSceneCam", 3.f);
}
void CutScene3::OnCutSceneCam() {
  switch_camera(Cameras, 2, 4);
  call_later("OnObj", 3.f);
}
void CutScene3::OnObj() {
  Objects[0]->set_active(true);
  call_later("OnObj2", 2.f);
}
void CutScene3::OnObj2() {
  // The first object shows for 2 game seconds, then the second takes its place and stays.
  Objects[0]->set_active(false);
  Objects[1]->set_active(true);
  call_later("OnPolice", 5.f);
}
void CutScene3::OnPolice() {
  Cameras[4]->set_active(false);
  PoliceMan->set_active(true);
  call_later("OnDoctor", 4.f);
}
void CutScene3::OnDoctor() {
  DoctorMan->set_active(true);
  ring(world());
  // The button comes in the same step as the ring, with no delay between them as in CutScene1.
  CallButton->set_active(true);
  Passangers[0]->set_active(false);
}

// ---------------------------------------------------------------------------
// CutScene4: a car crash

void CutScene4::reflect(engine::TypeBuilder<CutScene4>& t) {
  using S = CutScene4;
  // The steps here use only cars[2], yet that index alone calls for a list of 3.
  t.field<&S::Drivers>("Drivers", {.min_size = 2})
      .field<&S::cars>("cars", {.min_size = 3})
      .field<&S::Cameras>("Cameras", {.min_size = 5})
      .field<&S::DoctorMan>("DoctorMan")
      .field<&S::PoliceMan>("PoliceMan")
      .field<&S::CallButton>("CallButton")
      .field<&S::crashSound>("crashSound")
      .field<&S::carMat>("carMat")
      .field<&S::normalTexture>("normalTexture")
      .field<&S::breakTexture>("breakTexture")
      .op<&S::StartGame>("StartGame")
      .op<&S::NextCamera>("NextCamera")
      .op<&S::NextToNextCam>("NextToNextCam")
      .op<&S::OnDrivers>("OnDrivers")
      .op<&S::OnCar>("OnCar")
      .op<&S::OnPolice>("OnPolice")
      .op<&S::OnDoctor>("OnDoctor")
      .op<&S::OnCallBt>("OnCallBt")
      .op<&S::PlayCrashSound>("PlayCrashSound")
      .op<&S::PlayCrash>("PlayCrash");
}

void CutScene4::on_start() {
  world().set_time_scale(kSceneTimeScale);
  instance = this;
  StartGame();
  // The crash trigger may have left breakTexture on the material, so the normal look is put back
  // at each start. If there are no render assets, or they have no such material, the scene plays
  // on without this.
  if (engine::RenderAssets* assets = engine::RenderAssets::of(world()))
    if (engine::Material* material = assets->material(carMat)) material->set_main_texture(normalTexture.name);
}

void CutScene4::on_disable() { leave(*this, CallButton); }

// In game seconds from here: camera 1 at 5, camera 2 at 8, driver 0 gone and camera 3 at 13, the
// car at 18, the police man at 28, the doctor and the ring at 35, the call button at 38. That is
// 19 real seconds at scale 2.
void CutScene4::StartGame() {
  Cameras[0]->set_active(true);
  call_later("NextCamera", 5.f);
}
void CutScene4::NextCamera() {
  switch_camera(Cameras, 0, 1);
  call_later("NextToNextCam", 3.f);
}
void CutScene4::NextToNextCam() {
  switch_camera(Cameras, 1, 2);
  call_later("OnDrivers", 5.f);
}
void CutScene4::OnDrivers() {
  // An empty reference is skipped, so the camera switch and the rest of the chain still go on.
  if (engine::GameObject* driver = Drivers[0].get()) driver->set_active(false);
  switch_camera(Cameras, 2, 3);
  call_later("OnCar", 5.f);
}
void CutScene4::OnCar() {
  Cameras[3]->set_active(false);
  cars[2]->set_active(true);
  cutscenes::mover_of(cars[2]).start();
  Cameras[4]->set_active(true);
  call_later("OnPolice", 10.f);
}
void CutScene4::OnPolice() {
  Cameras[4]->set_active(false);
  PoliceMan->set_active(true);
  call_later("OnDoctor", 7.f);
}
void CutScene4::OnDoctor() {
  DoctorMan->set_active(true);
  ring(world());
  call_later("OnCallBt", 3.f);
}
void CutScene4::OnCallBt() { CallButton->set_active(true); }
// A branch beside the main chain: the sound comes 3 game seconds after the call, whichever step
// the chain has reached. Leaving the scene cancels it with the other delayed calls.
void CutScene4::PlayCrashSound() { call_later("PlayCrash", 3.f); }
void CutScene4::PlayCrash() { crashSound->play(); }

// ---------------------------------------------------------------------------
// CutScene5: a heart attack

void CutScene5::reflect(engine::TypeBuilder<CutScene5>& t) {
  using S = CutScene5;
  t.field<&S::Characters>("Characters", {.min_size = 3})
      .field<&S::Cameras>("Cameras", {.min_size = 4})
      .field<&S::DoctorMan>("DoctorMan")
      .field<&S::PoliceMan>("PoliceMan")
      .field<&S::CallButton>("CallButton")
      .field<&S::heartattckman>("heartattckman")
      .field<&S::orgman>("orgman")
      .op<&S::Working>("Working")
      .op<&S::OnCamera>("OnCamera")
      .op<&S::NextCamera>("NextCamera")
      .op<&S::HeartAttack>("HeartAttack")
      .op<&S::OnHeartCamera>("OnHeartCamera")
      .op<&S::SetCharacterAnim>("SetCharacterAnim")
      .op<&S::OnDoctor>("OnDoctor")
      .op<&S::OnCallBt>("OnCallBt");
}

void CutScene5::on_start() {
  world().set_time_scale(kSceneTimeScale);
  // This only switches on a camera and books a call, so it does not need `instance`, which is set
  // after it.
  Working();
  instance = this;
}

void CutScene5::on_disable() { leave(*this, CallButton); }

// Camera 1 follows at 13 game seconds and camera 2 at 26, where this chain stops.
void CutScene5::Working() {
  Cameras[0]->set_active(true);
  call_later("OnCamera", 13.f);
}
void CutScene5::OnCamera() {
  switch_camera(Cameras, 0, 1);
  call_later("NextCamera", 13.f);
}
// Books nothing: camera 2 holds until HeartAttack is called.
void CutScene5::NextCamera() { switch_camera(Cameras, 1, 2); }
// Begins the second chain: camera 3 after 3 game seconds, the next animation after 6, the doctor
// and the ring after 13, the call button after 16. OnHeartCamera hands over from camera 2, so
// NextCamera has to have run by then.
void CutScene5::HeartAttack() {
  animator_of(Characters[0]).set_bool("HeartAttack", true);
  animator_of(Characters[1]).set_integer("Checking", 1);
  animator_of(Characters[2]).set_integer("Checking", 1);
  heartattckman->set_active(true);
  orgman->set_active(false);
  call_later("OnHeartCamera", 3.f);
}
void CutScene5::OnHeartCamera() {
  switch_camera(Cameras, 2, 3);
  call_later("SetCharacterAnim", 3.f);
}
void CutScene5::SetCharacterAnim() {
  // Only character 1 moves on to 2; character 2 keeps the value 1.
  animator_of(Characters[1]).set_integer("Checking", 2);
  call_later("OnDoctor", 7.f);
}
void CutScene5::OnDoctor() {
  DoctorMan->set_active(true);
  ring(world());
  call_later("OnCallBt", 3.f);
}
void CutScene5::OnCallBt() { CallButton->set_active(true); }

}  // namespace game
