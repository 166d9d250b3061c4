#pragma once
// The struck-animal incidents (a bear, a crocodile or a dog hit on the
// road): the opening camera, a cut to the second camera after a delay, and
// the instruction panel 2 s after the scene data reports the impact
// (Complete, from a waypoint or animation event). Switched off (skip, start
// of play) the scene takes its second camera away and drops whatever is
// still pending, so neither the cut nor the panel can come afterwards.
//
//   scene               camera cut    time scale when it starts
//   BearAccidentScene   3 s           left as the level set it (2)
//   CrocoAccidentScene  4 s           1
//   DogAccidentScene    4.5 s         left as the level set it (2)
#include "engine/core/reflection.h"

namespace game {

class AccidentScene : public engine::Component {
 public:
  static constexpr float kPanelDelayS = 2.f;  // game seconds from Complete to the panel

  engine::Ref<engine::GameObject> cam1, cam2;  // the opening and the second camera

  void on_start() override;
  void on_disable() override;

  // Scene-triggered: the impact. Only while the scene's own object is active.
  void Complete();
  void OnCamera();
  void OnPanel();

  static void reflect(engine::TypeBuilder<AccidentScene>& t);

 protected:
  // `camera_delay_s`: game seconds to the cut; `real_time`: the scene sets the time scale to 1.
  AccidentScene(float camera_delay_s, bool real_time) : camera_delay_s_(camera_delay_s), real_time_(real_time) {}

 private:
  float camera_delay_s_;
  bool real_time_;
};

class BearAccidentScene : public AccidentScene {
 public:
  BearAccidentScene() : AccidentScene(3.f, false) {}
  static void reflect(engine::TypeBuilder<BearAccidentScene>& t) { t.base<AccidentScene>(); }
};

class CrocoAccidentScene : public AccidentScene {
 public:
  CrocoAccidentScene() : AccidentScene(4.f, true) {}
  static void reflect(engine::TypeBuilder<CrocoAccidentScene>& t) { t.base<AccidentScene>(); }
};

class DogAccidentScene : public AccidentScene {
 public:
  DogAccidentScene() : AccidentScene(4.5f, false) {}
  static void reflect(engine::TypeBuilder<DogAccidentScene>& t) { t.base<AccidentScene>(); }
};

}  // namespace game
