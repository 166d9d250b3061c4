#pragma once
// The dog attack: the scene's camera and the attacking dog.
//
// DogAttackScene does nothing by itself: the scene data calls OnPanel (the
// instruction panel) when the attack has been seen; switched off, it takes
// its camera away.
//
// DogThings runs the dog on its navigation-agent mover ("Run" at 0.57
// speed). The scene data calls IncreaseSpeed (the agent 0.72 m/s faster,
// each call again) and Attack, which starts a chain of its own each call:
//   2.5 s  Jump: "JumpLow"     0.4 s later  PauseIt: the mover pauses
//   1.7 s later  ResumeIt: the mover goes on, "Run"
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"

namespace game {

class DogAttackScene : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cam;

  void on_disable() override { cam->set_active(false); }
  void OnPanel();
  void Complete() {}

  static void reflect(engine::TypeBuilder<DogAttackScene>& t) {
    t.field<&DogAttackScene::cam>("cam")
        .op<&DogAttackScene::OnPanel>("OnPanel")
        .op<&DogAttackScene::Complete>("Complete");
  }
};

class DogThings : public engine::Component {
 public:
  static constexpr float kRunSpeed = 0.57f;     // of the clip "Run"
  static constexpr float kSpeedStepMps = 0.72f;  // IncreaseSpeed

  void on_start() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }

  void IncreaseSpeed();
  void Attack() { call_later(&DogThings::Jump, 2.5f); }
  void Jump();
  void PauseIt();
  void ResumeIt();

  static void reflect(engine::TypeBuilder<DogThings>& t);

 private:
  engine::Ref<engine::NavAgentMover> mover_;
  engine::Ref<engine::NavAgent> agent_;  // the mover's
  engine::Ref<engine::ClipPlayer> anim_;
};

}  // namespace game
