#pragma once
// The tiger and lion fight.
//
// TigerLionFight, the scene: real time (time scale 1), clears the fight's
// class-wide secondTurn, cuts to its third camera after 13 s and shows the
// instruction panel 5.8 s later (18.8 s).
//
// TigerFight and LionFight ride their spline movers along their paths; each
// opens with a chain of its own (pausing to attack or roar, walking on) that
// ends 10.8 s after it starts. Then the waypoint events of their paths take
// over:
//   TigerFight.PlayAnimFirst(clip)   before TrueDont: pause, play, walk on 1.7 s later
//   TigerFight.PlayAnimSecond(clip)  after TrueDont: the path stops looping, then as above
//   TigerFight.TrueDont              the tiger's second turn (secondTurn, class-wide)
//   TigerFight.AttackNow             pause, "Attack", 1.2 s later "Attack Paw"; stays paused
//   LionFight.PlayAnim(clip)         pause, play, walk on 1.7 s later unless TrueDont was called
//   LionFight.TrueDont               from now on PlayAnim leaves the lion paused
//   LionFight.Death                  "Attack", 1.4 s later "Death"
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/spline_mover.h"

namespace game {

class TigerLionFight : public engine::Component {
 public:
  // Set by the tiger's TrueDont; every fight starts with it clear.
  static inline bool secondTurn = false;

  engine::Ref<engine::GameObject> cam1, cam2, cam3;

  void on_start() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void OnCamera();
  void OnPanel();

  static void reflect(engine::TypeBuilder<TigerLionFight>& t);
};

// What the two fighters share: the spline mover of their own object, the
// clip player on it or below it, and dropping their chains when switched off.
class Fighter : public engine::Component {
 public:
  static constexpr float kResumeAfterS = 1.7f;  // from a waypoint's clip to walking on

  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }

 protected:
  void take_parts();
  void pause_and_play(const std::string& clip);
  void resume_walking();

  engine::Ref<engine::SplineMover> spline_;
  engine::Ref<engine::ClipPlayer> anim_;
};

class TigerFight : public Fighter {
 public:
  void on_start() override;

  void PlayAnimFirst(const std::string& clip);
  void PlayAnimSecond(const std::string& clip);
  void TrueDont() { TigerLionFight::secondTurn = true; }
  void AttackNow();
  // The chains.
  void PauseIt();
  void Resume2();
  void Attack2();
  void PlayWalk();
  void Attack3();
  void PlayWalk2();
  void ResumeIt() { resume_walking(); }
  void SecondAttack() { anim_->play("Attack Paw"); }

  static void reflect(engine::TypeBuilder<TigerFight>& t);
};

class LionFight : public Fighter {
 public:
  void on_start() override;

  void PlayAnim(const std::string& clip);
  void TrueDont() { dont_ = true; }
  void Death();
  // The chains.
  void PlayRoar();
  void PlayWalk();
  void PlayAttack();
  void PlayWalk2();
  void PlayAttack2();
  void PlayWalk3();
  void ResumeIt() { resume_walking(); }
  void Dead() { anim_->play("Death"); }

  bool dont() const { return dont_; }

  static void reflect(engine::TypeBuilder<LionFight>& t);

 private:
  bool dont_ = false;
};

}  // namespace game
