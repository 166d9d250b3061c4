#pragma once
// The animals, people and cars that act beside the incidents.
//
//   ElephantAttack          on its spline mover; Attack: pauses, "Attack", and
//                           1.9 s later goes on running ("Run")
//   TigerEscape             stands until the hero (tag "Player") or an object
//                           named "Vehicle" comes into its trigger: then its
//                           box is switched off and it runs ("Run", at 0.7
//                           speed) with its navigation agent toward the first
//                           of its destinationPoints, and vanishes at a
//                           "Destiny" trigger. Its agent starts switched off.
//   FollowDestiny           its navigation agent heads for `destiny`, every frame
//   SetCivillianDestination 7.8 s after it starts, a bystander tagged "Dead"
//                           lies dead ("Death", its child "blood" shown);
//                           any other runs ("Run") with its agent to `dest`
//   StopCar                 StopIt: the car's navigation-agent mover stops
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"
#include "engine/nav/spline_mover.h"

namespace game {

class ElephantAttack : public engine::Component {
 public:
  void on_start() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void Attack();
  void PlayRun();

  static void reflect(engine::TypeBuilder<ElephantAttack>& t) {
    t.op<&ElephantAttack::Attack>("Attack").op<&ElephantAttack::PlayRun>("PlayRun");
  }

 private:
  engine::Ref<engine::SplineMover> spline_;
  engine::Ref<engine::ClipPlayer> anim_;
};

class TigerEscape : public engine::Component {
 public:
  static constexpr float kRunSpeed = 0.7f;  // of the clip "Run"

  engine::List<engine::Ref<engine::GameObject>> destinationPoints;  // only the first is run to

  void on_start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<TigerEscape>& t) {
    t.field<&TigerEscape::destinationPoints>("destinationPoints", {.min_size = 1});
  }

 private:
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<engine::ClipPlayer> anim_;
};

class FollowDestiny : public engine::Component {
 public:
  engine::Ref<engine::GameObject> destiny;

  void on_start() override { agent_ = game_object().get_component<engine::NavAgent>(); }
  void update() override { agent_->set_destination(destiny->position()); }

  static void reflect(engine::TypeBuilder<FollowDestiny>& t) { t.field<&FollowDestiny::destiny>("destiny"); }

 private:
  engine::Ref<engine::NavAgent> agent_;
};

class SetCivillianDestination : public engine::Component {
 public:
  static constexpr float kDecideAfterS = 7.8f;

  engine::Ref<engine::GameObject> dest;

  void on_start() override { call_later(&SetCivillianDestination::Check, kDecideAfterS); }
  void on_disable() override { cancel_delayed_calls(); }
  void Check();

  static void reflect(engine::TypeBuilder<SetCivillianDestination>& t) {
    t.field<&SetCivillianDestination::dest>("dest").op<&SetCivillianDestination::Check>("Check");
  }
};

class StopCar : public engine::Component {
 public:
  void on_start() override { mover_ = game_object().get_component<engine::NavAgentMover>(); }
  void StopIt() { mover_->stop(); }

  static void reflect(engine::TypeBuilder<StopCar>& t) { t.op<&StopCar::StopIt>("StopIt"); }

 private:
  engine::Ref<engine::NavAgentMover> mover_;
};

}  // namespace game
