#pragma once
// The hunt and the collapse, both on navigation agents.
//
// GoToDestination sits on the gazelle (object "Gazelle") and on the tiger
// (object "Tiger"); each runs the whole chain and acts only in the steps of
// its own name (any other name runs it without effect):
//   2.5 s  GazelleSpeed  the gazelle's agent 1.5 m/s faster
//   2.2 s  TigerSpeed    the tiger's 1.2 m/s faster
//   2.2 s  TigerSpeed2   the tiger's 1.6 m/s faster
//   3.5 s  TigerAttack   the tiger strikes ("Attack Paw")
//   0.75 s GazelleDeath  the gazelle falls ("Death") where it is, its agent
//                        off; the tiger eats ("Eating")
//   1.7 s  OnPanel       the level's briefing on the instruction panel (12.85 s)
// While its agent is on, each heads for destinationPoints[count]. A
// "Destiny" trigger the gazelle runs into sends it on to its next point and
// is untagged, so it counts once; at the last point it stays the target.
// The tiger's "Run" plays at 0.7 speed.
//
// GoToDestination2, an animal that collapses: it walks toward the first of
// its destinationPoints; 2.5 s after it starts it falls ("Death") and its
// agent goes off; 1.7 s later the level's briefing on the instruction panel.
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"

namespace game {

class GoToDestination : public engine::Component {
 public:
  static constexpr float kTigerRunSpeed = 0.7f;

  engine::List<engine::Ref<engine::GameObject>> destinationPoints;

  void on_start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }

  void GazelleSpeed();
  void TigerSpeed();
  void TigerSpeed2();
  void TigerAttack();
  void GazelleDeath();
  void OnPanel();

  int32_t count() const { return count_; }

  static void reflect(engine::TypeBuilder<GoToDestination>& t);

 private:
  bool named(const char* name) const { return game_object().name() == name; }

  int32_t count_ = 0;  // index into destinationPoints
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<engine::ClipPlayer> anim_;
};

class GoToDestination2 : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> destinationPoints;  // only the first is walked to

  void on_start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<GoToDestination2>& t) {
    t.field<&GoToDestination2::destinationPoints>("destinationPoints", {.min_size = 1});
  }

 private:
  engine::Sequence collapse();

  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<engine::ClipPlayer> anim_;
};

}  // namespace game
