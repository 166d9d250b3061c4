/*
 * Runs three incidents as chains of delayed steps, with firing in Shooting left to the physics
 * step. There the steps only set two flags, and fixed_update turns them into bullets.
 * BombAttackScene has two independent branches, one leading to the briefing and one, begun from
 * outside, making missiles and explosions. TowerShockScene is a single chain that moves and turns
 * a worker before swapping it for another object. Disabling a scene drops the steps still due but
 * does not remove what was already made.
 */
#include "game/cutscenes/shooting_scenes.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/cutscenes/camera_moves.h"

namespace game {

using cutscenes::hide_call_panel;
using cutscenes::ring;
using cutscenes::show_instruction;

namespace {

// Hides no call panel, as only Shooting has a call button; it does that itself after this.
void leave(engine::Component& scene) {
  scene.cancel_delayed_calls();
  scene.stop_sequences();
}

}  // namespace

// ---------------------------------------------------------------------------
// Shooting

void Shooting::reflect(engine::TypeBuilder<Shooting>& t) {
  using S = Shooting;
  t.field<&S::shooter>("shooter")
      .field<&S::bullet>("bullet")
      .field<&S::bulletPoint>("bulletPoint")
      .field<&S::shootPosition>("shootPosition")
      .field<&S::muzzle>("muzzle")
      .field<&S::anim>("anim")
      .field<&S::car>("car")
      .field<&S::policeCar>("policeCar")
      .field<&S::policeMan>("policeMan")
      .field<&S::doctorMan>("doctorMan")
      .field<&S::callButton>("callButton")
      .field<&S::effectCam>("effectCam")
      .field<&S::g>("g")
      .field<&S::shoot>("shoot")
      .field<&S::delay>("delay")
      .op<&S::StartThings>("StartThings")
      .op<&S::TrueShoot>("TrueShoot")
      .op<&S::FalseShoot>("FalseShoot")
      .op<&S::FalseShooter>("FalseShooter")
      .op<&S::OnPoliceCar>("OnPoliceCar")
      .op<&S::OnPoliceMan>("OnPoliceMan")
      .op<&S::OnDoctorMan>("OnDoctorMan")
      .op<&S::OnCallBt>("OnCallBt")
      .op<&S::StopIt>("StopIt")
      .op<&S::StartShooting>("StartShooting");
}

// In game seconds from the start: the gunman in place at 5.3, firing allowed from 7.7 to 11.7, the
// gunman gone at 13.7, the police car at 14.7, the police man at 26.2, the doctor at 33.2, the
// call button at 36.2.
void Shooting::on_start() { call_later("StartThings", 5.3f); }

void Shooting::on_disable() {
  leave(*this);
  hide_call_panel(callButton);
}

// The first shot goes at about 7.7 game seconds and the second at about 10.2, when StopIt has set
// `delay` again. The StopIt due near 12.7 finds `shoot` already false, so the chain alone gives
// two shots.
void Shooting::fixed_update() {
  if (!(shoot && delay)) return;
  // Tested before anything changes, so a missing bullet leaves `g`, the muzzle and `delay` as they
  // were.
  if (!bullet.prototype) throw engine::MissingReference(&bullet.prototype);
  engine::GameObject& shot = world().instantiate(*bullet.prototype, bulletPoint->position(), bulletPoint->rotation());
  g = &shot;
  // The push follows the bullet's own forward, taken from bulletPoint. A bullet without a
  // Rigidbody is still made, but gets no push.
  if (auto* body = shot.get_component<engine::Rigidbody>()) body->add_force(shot.forward() * kShotForce);
  muzzle->play();
  // Cleared at once, or the next physics step would fire again.
  delay = false;
  call_later("StopIt", kBetweenShotsS);
}

void Shooting::StartThings() {
  anim->set_bool("Shoot", true);
  shooter->set_position_and_rotation(shootPosition->position(), shootPosition->rotation());
  call_later("TrueShoot", 2.4f);
}
void Shooting::TrueShoot() {
  shoot = delay = true;
  call_later("FalseShoot", 4.f);
}
void Shooting::FalseShoot() {
  shoot = delay = false;
  call_later("FalseShooter", 2.f);
}
void Shooting::FalseShooter() {
  shooter->set_active(false);
  call_later("OnPoliceCar", 1.f);
}
void Shooting::OnPoliceCar() {
  cutscenes::mover_of(car).set_enabled(true);
  policeCar->set_active(true);
  call_later("OnPoliceMan", 11.5f);
}
void Shooting::OnPoliceMan() {
  effectCam->set_active(false);
  policeMan->set_active(true);
  call_later("OnDoctorMan", 7.f);
}
void Shooting::OnDoctorMan() {
  doctorMan->set_active(true);
  ring(world());
  call_later("OnCallBt", 3.f);
}
void Shooting::OnCallBt() { callButton->set_active(true); }
// Ends the pause between shots rather than the shooting. The test keeps a call still due after
// FalseShoot from arming another shot.
void Shooting::StopIt() {
  if (shoot) delay = true;
}
// Called during the pause, it lets the next shot go without waiting out the 2.5 seconds; outside
// the firing time it does nothing.
void Shooting::StartShooting() {
  if (shoot) delay = true;
}

// ---------------------------------------------------------------------------
// BombAttackScene

void BombAttackScene::reflect(engine::TypeBuilder<BombAttackScene>& t) {
  using S = BombAttackScene;
  t.field<&S::misile>("misile")
      .field<&S::explosion>("explosion")
      .field<&S::cam1>("cam1")
      .field<&S::cam2>("cam2")
      .field<&S::misilePoint1>("misilePoint1")
      .field<&S::misilePoint2>("misilePoint2")
      .field<&S::explosionPoints>("explosionPoints", {.min_size = 4})
      .field<&S::cb>("cb")
      .field<&S::g>("g")
      .op<&S::OnCamera>("OnCamera")
      .op<&S::PlusCount>("PlusCount")
      .op<&S::OnPanel>("OnPanel")
      .op<&S::ShootMisile>("ShootMisile")
      .op<&S::MakeMisile>("MakeMisile")
      .op<&S::MakeMisile2>("MakeMisile2")
      .op<&S::MakeMisile3>("MakeMisile3")
      .op<&S::MakeMisile4>("MakeMisile4")
      .op<&S::MakeExplosion>("MakeExplosion");
}

// The briefing branch: the second camera at 4 game seconds, the count raised at 17, the panel at
// 34. It does not wait for the missiles.
void BombAttackScene::on_start() { call_later("OnCamera", 4.f); }

void BombAttackScene::on_disable() { leave(*this); }

// Throws when there is nothing to copy, and the calling step then ends before it books the next
// one.
engine::GameObject& BombAttackScene::make(const engine::StoredObject& stored, const SceneObject& at) {
  if (!stored.prototype) throw engine::MissingReference(&stored.prototype);
  return world().instantiate(*stored.prototype, at->position(), at->rotation());
}

void BombAttackScene::OnCamera() {
  cam1->set_active(false);
  cam2->set_active(true);
  call_later("PlusCount", 13.f);
}
void BombAttackScene::PlusCount() {
  cb->count += 1;
  call_later("OnPanel", 17.f);
}
void BombAttackScene::OnPanel() { show_instruction(true); }
void BombAttackScene::ShootMisile() {
  // A call may come while the scene is off, after on_disable has cleared the delayed calls, and
  // would start a chain that nothing cancels. Otherwise missiles come after 3, 3.5, 4 and 4.5 game
  // seconds, from the two points in turn, and the explosions after 7.5.
  if (game_object().active_in_hierarchy()) call_later("MakeMisile", 3.f);
}
void BombAttackScene::MakeMisile() {
  make(misile, misilePoint1);
  call_later("MakeMisile2", 0.5f);
}
void BombAttackScene::MakeMisile2() {
  g = &make(misile, misilePoint2);
  call_later("MakeMisile3", 0.5f);
}
void BombAttackScene::MakeMisile3() {
  g = &make(misile, misilePoint1);
  call_later("MakeMisile4", 0.5f);
}
void BombAttackScene::MakeMisile4() {
  g = &make(misile, misilePoint2);
  // Set only now that the fourth missile exists; `targets` has to hold at least two entries.
  cb->targets[1] = g;
  call_later("MakeExplosion", 3.f);
}
void BombAttackScene::MakeExplosion() {
  // All four go off in one step. The limit matches the min_size of 4, so further points in a
  // longer list are not used.
  for (long i = 0; i < 4; ++i) make(explosion, explosionPoints[i]);
}

// ---------------------------------------------------------------------------
// TowerShockScene

void TowerShockScene::reflect(engine::TypeBuilder<TowerShockScene>& t) {
  using S = TowerShockScene;
  t.field<&S::workerAnim>("workerAnim")
      .field<&S::sparkParticles>("sparkParticles", {.min_size = 2})
      .field<&S::worker1>("worker1")
      .field<&S::worker2>("worker2")
      .op<&S::OnParticles>("OnParticles")
      .op<&S::WorkerAnim>("WorkerAnim")
      .op<&S::Worker2>("Worker2")
      .op<&S::Worker3>("Worker3")
      .op<&S::OnPanel>("OnPanel");
}

// Sparks at 9 seconds, the fall at 9.175, the turn at 9.535, the swap of workers at 11.235, the
// panel at 12.235. At scale 1 these are real seconds.
void TowerShockScene::on_start() {
  world().set_time_scale(1.f);
  call_later("OnParticles", 9.f);
}

void TowerShockScene::on_disable() { leave(*this); }

void TowerShockScene::OnParticles() {
  sparkParticles[0]->set_active(true);
  sparkParticles[1]->set_active(true);
  call_later("WorkerAnim", 0.175f);
}
void TowerShockScene::WorkerAnim() {
  workerAnim->set_bool("Fall", true);
  engine::GameObject& worker = workerAnim->game_object();
  worker.translate(engine::Vec3(0.f, 0.f, -kFallShiftM));
  // A body already there is kept with its settings; otherwise one is added so that physics can
  // move the worker.
  if (!worker.get_component<engine::Rigidbody>()) worker.add_component<engine::Rigidbody>();
  call_later("Worker2", 0.36f);
}
void TowerShockScene::Worker2() {
  // The quaternion's x, y and z are taken as angles in degrees: the worker
  // ends up turned half over about x, give or take a degree.
  engine::GameObject& worker = workerAnim->game_object();
  const engine::Quat q = worker.rotation();
  // A worker facing 90 degrees about y has x 0 and y about 0.707, which gives the angles 180,
  // 0.707 and 0: the earlier heading is not kept.
  worker.set_euler_angles(engine::Vec3(q.x + 180.f, q.y, q.z));
  call_later("Worker3", 1.7f);
}
void TowerShockScene::Worker3() {
  workerAnim->set_bool("Fall", false);
  worker1->set_active(false);
  worker2->set_active(true);
  call_later("OnPanel", 1.f);
}
void TowerShockScene::OnPanel() { show_instruction(true); }

}  // namespace game
