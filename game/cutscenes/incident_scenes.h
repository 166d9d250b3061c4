#pragma once
// The City incidents told with cameras, effects and characters, each a chain
// of steps: an operation does its work and schedules the next one by name,
// in game seconds. CutScene1 to CutScene5 set the time scale to 2 and
// publish themselves in `instance` when they start (the call answerers find
// their doctor and police man there). Each time a scene's object is
// deactivated (skip, or the start of play) its pending steps are cancelled,
// its sequences stopped and its call panel hidden, except CutScene2, whose
// one sequence stops with its object and whose call button the rescue
// manager hides.
//
// Some chains wait for an operation the scene data calls (an animation or a
// waypoint event): PlayerOn (CutScene1), SartMoving (CutScene2),
// PlayCrashSound (CutScene4), HeartAttack (CutScene5).
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "game/cutscenes/cut_scene_steps.h"

namespace game {

using SceneObjects = engine::List<engine::Ref<engine::GameObject>>;
using SceneObject = engine::Ref<engine::GameObject>;

// Sparks, a blast and a fire; police cars come; PlayerOn leads to the call.
class CutScene1 : public engine::Component {
 public:
  static inline engine::Ref<CutScene1> instance;

  SceneObjects CutSceneCameras;  // 0 to 4; camera 4 is switched on by the scene data
  SceneObject SparkParticle, BlastParticle, fireparticle, PoliceCars, FadeInPannel, Police, PoliceMan, DoctorMan,
      CallButton;

  void on_start() override;
  void on_disable() override;

  void Working();
  void OnCamera();
  void OnParticles();
  void OffParticles();
  void OnParticlesAgain();
  void CutSceneCam();
  void CutSceneCam2();
  void OnBlastParticles();
  void OnFireParticles();
  void OnPoliceCars();
  void PlayerOn();  // scene-triggered
  void OnDoctor();
  void OnCallBt();

  static void reflect(engine::TypeBuilder<CutScene1>& t);
};

// Two cars and running civilians, on a timed sequence started by SartMoving.
// It never rings.
class CutScene2 : public engine::Component {
 public:
  static inline engine::Ref<CutScene2> instance;

  SceneObject FadeinPannel;
  SceneObjects Cars;      // 0 and 1
  SceneObjects Cameras;   // 0 to 6
  SceneObjects Civilian;  // 0 to 2
  SceneObject DoctorMan, PoliceMan, CallButton;

  void on_start() override;
  void SartMoving();  // scene-triggered

  static void reflect(engine::TypeBuilder<CutScene2>& t);

 private:
  engine::Sequence Movingstart();
};

// A tyre comes off a car; its passenger gets out.
class CutScene3 : public engine::Component {
 public:
  static inline engine::Ref<CutScene3> instance;

  SceneObjects Cameras;     // 0 to 4
  SceneObjects Passangers;  // 0
  SceneObject PoliceMan, DoctorMan;
  SceneObjects Tyres;    // 0
  SceneObjects Objects;  // 0 and 1
  SceneObject CallButton;

  void on_start() override;
  void on_disable() override;

  void StartGame();
  void OnCamera();
  void OnNextCamera();
  void NextToNextCam();
  void OnTyre();
  void OnPassengers();
  void OnCutSceneCam();
  void OnObj();
  void OnObj2();
  void OnPolice();
  void OnDoctor();

  static void reflect(engine::TypeBuilder<CutScene3>& t);
};

// A car crash. Drivers[1] and the damaged look (breakTexture on carMat) are
// the crash trigger's to show.
class CutScene4 : public engine::Component {
 public:
  static inline engine::Ref<CutScene4> instance;

  SceneObjects Drivers;  // 0 here; 1 by the crash trigger
  SceneObjects cars;     // 2 is driven in
  SceneObjects Cameras;  // 0 to 4
  SceneObject DoctorMan, PoliceMan, CallButton;
  engine::Ref<engine::AudioSource> crashSound;
  engine::MaterialRef carMat;
  engine::Texture normalTexture, breakTexture;

  void on_start() override;
  void on_disable() override;

  void StartGame();
  void NextCamera();
  void NextToNextCam();
  void OnDrivers();
  void OnCar();
  void OnPolice();
  void OnDoctor();
  void OnCallBt();
  void PlayCrashSound();  // scene-triggered
  void PlayCrash();

  static void reflect(engine::TypeBuilder<CutScene4>& t);
};

// A heart attack, set off by the scene data's HeartAttack.
class CutScene5 : public engine::Component {
 public:
  static inline engine::Ref<CutScene5> instance;

  SceneObjects Characters;  // 0 collapses, 1 and 2 come to check on him
  SceneObjects Cameras;     // 0 to 3
  SceneObject DoctorMan, PoliceMan, CallButton;
  SceneObject heartattckman, orgman;  // the man collapsed, and as he stood

  void on_start() override;
  void on_disable() override;

  void Working();
  void OnCamera();
  void NextCamera();
  void HeartAttack();  // scene-triggered
  void OnHeartCamera();
  void SetCharacterAnim();
  void OnDoctor();
  void OnCallBt();

  static void reflect(engine::TypeBuilder<CutScene5>& t);
};

}  // namespace game
