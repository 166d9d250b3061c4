#pragma once
// The City incidents that end in something other than the plain chain: a
// gunman firing two shots before a police car arrives (Shooting, ending in
// the call), missiles striking (BombAttackScene) and a worker struck at a
// tower (TowerShockScene), both ending in the rescue manager's briefing.
// Shooting and BombAttackScene leave the time scale as the rescue manager
// set it; TowerShockScene sets it to 1.
#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/render/particle_system.h"
#include "game/cutscenes/incident_scenes.h"

namespace game {

class CameraBomb;

class Shooting : public engine::Component {
 public:
  static constexpr float kShotForce = 6000.f;   // newtons, for one physics step
  static constexpr float kBetweenShotsS = 2.5f;  // game seconds

  SceneObject shooter;  // the gunman
  engine::StoredObject bullet;
  SceneObject bulletPoint, shootPosition;
  engine::Ref<engine::ParticleSystem> muzzle;
  engine::Ref<engine::Animator> anim;  // the gunman's
  SceneObject car, policeCar, policeMan, doctorMan, callButton, effectCam;
  SceneObject g;  // the last bullet fired
  bool shoot = false;
  bool delay = false;  // a shot may go now

  void on_start() override;
  void on_disable() override;
  // Fires while `shoot` and `delay` are both set.
  void fixed_update() override;

  void StartThings();
  void TrueShoot();
  void FalseShoot();
  void FalseShooter();
  void OnPoliceCar();
  void OnPoliceMan();
  void OnDoctorMan();
  void OnCallBt();
  void StopIt();
  void StartShooting();  // scene-triggered

  static void reflect(engine::TypeBuilder<Shooting>& t);
};

class BombAttackScene : public engine::Component {
 public:
  engine::StoredObject misile, explosion;
  SceneObject cam1, cam2;
  SceneObject misilePoint1, misilePoint2;
  SceneObjects explosionPoints;  // 4
  engine::Ref<CameraBomb> cb;    // follows the fourth missile
  SceneObject g;                 // the last missile made

  void on_start() override;
  void on_disable() override;

  void OnCamera();
  void PlusCount();
  void OnPanel();
  void ShootMisile();  // scene-triggered; only while the scene is active
  void MakeMisile();
  void MakeMisile2();
  void MakeMisile3();
  void MakeMisile4();
  void MakeExplosion();

  static void reflect(engine::TypeBuilder<BombAttackScene>& t);

 private:
  engine::GameObject& make(const engine::StoredObject& stored, const SceneObject& at);
};

class TowerShockScene : public engine::Component {
 public:
  static constexpr float kFallShiftM = 2.1f;  // along the world's -z

  engine::Ref<engine::Animator> workerAnim;
  SceneObjects sparkParticles;  // 0 and 1
  SceneObject worker1, worker2;  // the worker at work, and lying below

  void on_start() override;
  void on_disable() override;

  void OnParticles();
  void WorkerAnim();
  void Worker2();
  void Worker3();
  void OnPanel();

  static void reflect(engine::TypeBuilder<TowerShockScene>& t);
};

}  // namespace game
