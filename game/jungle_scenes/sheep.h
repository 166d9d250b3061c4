#pragma once
// The stuck sheep and the rescued one.
//
// SheepThings is the sheep's own: it walks its spline mover's path; the
// scene data calls Drinking (the mover pauses, "Eat") and PlayRun ("Run").
//
// SheepStuck, the scene: when the scene data calls StartDoing, 2 s later
// the sheep slides forward for 0.5 s (1.5 m/s along its own forward axis),
// then sinks 0.8 m into the mud, turned level, struggling ("Run"), and 2 s
// later the instruction panel comes (4.5 s after StartDoing).
//
// SheepSaved walks the sheep with its navigation agent toward the first of
// its destinations, every frame.
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/spline_mover.h"

namespace game {

class SheepThings : public engine::Component {
 public:
  void on_start() override;
  void Drinking();
  void PlayRun() { anim_->play("Run"); }

  static void reflect(engine::TypeBuilder<SheepThings>& t) {
    t.op<&SheepThings::Drinking>("Drinking").op<&SheepThings::PlayRun>("PlayRun");
  }

 private:
  engine::Ref<engine::SplineMover> spline_;
  engine::Ref<engine::ClipPlayer> anim_;
};

class SheepStuck : public engine::Component {
 public:
  static constexpr float kSlideMps = 1.5f;
  static constexpr float kSinkM = 0.8f;

  engine::Ref<engine::GameObject> sheep;  // carries the SheepThings

  void update() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void StartDoing() { call_later(&SheepStuck::ForwardTrue, 2.f); }
  void ForwardTrue();
  void ForwardFalse();
  void OnPanel();

  bool sliding() const { return forward_; }

  static void reflect(engine::TypeBuilder<SheepStuck>& t);

 private:
  bool forward_ = false;
};

class SheepSaved : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> destinations;  // only the first is walked to

  void on_start() override { agent_ = game_object().get_component<engine::NavAgent>(); }
  void update() override { agent_->set_destination(destinations[0]->position()); }

  static void reflect(engine::TypeBuilder<SheepSaved>& t) {
    t.field<&SheepSaved::destinations>("destinations", {.min_size = 1});
  }

 private:
  engine::Ref<engine::NavAgent> agent_;
};

}  // namespace game
