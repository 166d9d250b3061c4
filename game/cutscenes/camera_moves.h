#pragma once
// The incident scenes' moving cameras. Each works every frame with the
// frame's game seconds, so its speeds are per game second and follow the
// time scale. "Look at" turns the camera's forward axis to the target with
// the world's up as up; moves along the camera's own axes.
//
//   CameraEffect: dollies forward at 3.5 m/s while `forward`, looking at
//     targets[count] in turn on a timetable (DoTasks, 20.3 s).
//   CameraBomb: approaches targets[count] at 7 m/s once `forward` is set,
//     stopping 5 m short; 14 s after it starts it moves up one level in the
//     hierarchy and turns to its next target (the missile attack puts its
//     fourth missile there).
//   TowerCam: approaches `target` at 8 m/s to 5 m, then slides right at
//     5 m/s while `right` (2.2 s to 7.9 s after it starts).
//   CameraAnimation: CameraAnim (scene-triggered) makes ThisCamera a child of
//     its own object, on its pose, so it rides the animated object.
#include "engine/core/reflection.h"

namespace game {

class CameraEffect : public engine::Component {
 public:
  static constexpr float kSpeed = 3.5f;  // m per game second

  engine::List<engine::Ref<engine::GameObject>> targets;  // at least 5
  bool forward = false;
  int32_t count = 0;

  void on_start() override;
  void on_disable() override { stop_sequences(); }
  void update() override;

  static void reflect(engine::TypeBuilder<CameraEffect>& t);

 private:
  engine::Sequence DoTasks();
};

class CameraBomb : public engine::Component {
 public:
  static constexpr float kSpeed = 7.f;        // m per game second
  static constexpr float kStopDistance = 5.f;  // m

  engine::List<engine::Ref<engine::GameObject>> targets;  // entry 1 is replaced while it runs
  int32_t count = 0;
  bool forward = false;

  void on_start() override;
  void on_disable() override { stop_sequences(); }
  void update() override;

  static void reflect(engine::TypeBuilder<CameraBomb>& t);

 private:
  engine::Sequence Tasks();
};

class TowerCam : public engine::Component {
 public:
  static constexpr float kApproachSpeed = 8.f;  // m per game second
  static constexpr float kSlideSpeed = 5.f;     // m per game second
  static constexpr float kNear = 5.f;           // m

  engine::Ref<engine::GameObject> target;
  bool right = false;

  void on_start() override { call_later("TrueRight", 2.2f); }
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void update() override;
  void TrueRight();
  void FalseRight() { right = false; }

  static void reflect(engine::TypeBuilder<TowerCam>& t);
};

class CameraAnimation : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ThisCamera;

  void CameraAnim();  // scene-triggered

  static void reflect(engine::TypeBuilder<CameraAnimation>& t) {
    t.field<&CameraAnimation::ThisCamera>("ThisCamera").op<&CameraAnimation::CameraAnim>("CameraAnim");
  }
};

}  // namespace game
