/*
 * Stages a fight from three components that run side by side on their own timers. The scene
 * component handles the cameras and the panel, while the two animals pair a spline mover with a
 * clip player through helpers in Fighter. Their opening chains schedule themselves step by step;
 * the remaining methods are entry points for calls from outside. The one state shared between the
 * classes is the static secondTurn, which the tiger sets and the scene clears.
 */
#include "game/jungle_scenes/fight.h"

#include "engine/core/world.h"
#include "game/jungle_scenes/hand_over.h"

namespace game {

// ---------------------------------------------------------------------------
// TigerLionFight

void TigerLionFight::reflect(engine::TypeBuilder<TigerLionFight>& t) {
  t.field<&TigerLionFight::cam1>("cam1")
      .field<&TigerLionFight::cam2>("cam2")
      .field<&TigerLionFight::cam3>("cam3")
      .op<&TigerLionFight::OnCamera>("OnCamera")
      .op<&TigerLionFight::OnPanel>("OnPanel");
}

void TigerLionFight::on_start() {
  world().set_time_scale(1.f);
  // Being static, the flag outlives the scene object; without this reset, a fight started after an
  // earlier TrueDont would have PlayAnimFirst ignore its calls.
  secondTurn = false;
  call_later(&TigerLionFight::OnCamera, 13.f);
}

void TigerLionFight::OnCamera() {
  // Both earlier cameras go off, so the cut works whichever of them was showing.
  cam1->set_active(false);
  cam2->set_active(false);
  cam3->set_active(true);
  call_later(&TigerLionFight::OnPanel, 5.8f);
}

void TigerLionFight::OnPanel() { show_instruction_panel(false); }

// ---------------------------------------------------------------------------
// Fighter

void Fighter::take_parts() {
  // Must run before the other helpers, which use both parts without a null test; that is why each
  // animal's on_start calls it first.
  spline_ = game_object().get_component<engine::SplineMover>();
  anim_ = game_object().get_component_in_children<engine::ClipPlayer>();
}

void Fighter::pause_and_play(const std::string& clip) {
  // Holds the animal in place while the clip plays; resume_walking is the counterpart that undoes
  // it.
  spline_->pause();
  anim_->play(clip);
}

void Fighter::resume_walking() {
  spline_->resume();
  anim_->play("Walk");
}

// ---------------------------------------------------------------------------
// TigerFight

void TigerFight::reflect(engine::TypeBuilder<TigerFight>& t) {
  t.op<&TigerFight::PlayAnimFirst>("PlayAnimFirst")
      .op<&TigerFight::PlayAnimSecond>("PlayAnimSecond")
      .op<&TigerFight::TrueDont>("TrueDont")
      .op<&TigerFight::AttackNow>("AttackNow")
      .op<&TigerFight::PauseIt>("PauseIt")
      .op<&TigerFight::Resume2>("Resume2")
      .op<&TigerFight::Attack2>("Attack2")
      .op<&TigerFight::PlayWalk>("PlayWalk")
      .op<&TigerFight::Attack3>("Attack3")
      .op<&TigerFight::PlayWalk2>("PlayWalk2")
      .op<&TigerFight::ResumeIt>("ResumeIt")
      .op<&TigerFight::SecondAttack>("SecondAttack");
}

void TigerFight::on_start() {
  take_parts();
  // Counted from the start, the steps fall at 1 s (attack), 2.2 s (walk), 5.2 s (attack), 6.5 s
  // (walk), 9.5 s (attack) and 10.8 s (walk).
  call_later(&TigerFight::PauseIt, 1.f);
}

void TigerFight::PauseIt() {
  pause_and_play("Attack");
  call_later(&TigerFight::Resume2, 1.2f);
}

void TigerFight::Resume2() {
  resume_walking();
  call_later(&TigerFight::Attack2, 3.f);
}

void TigerFight::Attack2() {
  // The mover is not paused here, unlike in PauseIt, so the tiger strikes while moving on;
  // PlayWalk therefore changes the clip and has nothing to resume.
  anim_->play("Attack");
  call_later(&TigerFight::PlayWalk, 1.3f);
}

void TigerFight::PlayWalk() {
  anim_->play("Walk");
  call_later(&TigerFight::Attack3, 3.f);
}

void TigerFight::Attack3() {
  anim_->play("Attack");
  call_later(&TigerFight::PlayWalk2, 1.3f);
}

// Schedules nothing, which ends the opening chain.
void TigerFight::PlayWalk2() { anim_->play("Walk"); }

void TigerFight::PlayAnimFirst(const std::string& clip) {
  // This test and its opposite in PlayAnimSecond split the calls: for a given value of the flag
  // just one of the two methods acts, so a path can carry both events.
  if (TigerLionFight::secondTurn) return;
  pause_and_play(clip);
  call_later(&TigerFight::ResumeIt, kResumeAfterS);
}

void TigerFight::PlayAnimSecond(const std::string& clip) {
  if (!TigerLionFight::secondTurn) return;
  // Nothing in this class turns looping on again.
  spline_->loop = false;
  pause_and_play(clip);
  call_later(&TigerFight::ResumeIt, kResumeAfterS);
}

void TigerFight::AttackNow() {
  pause_and_play("Attack");
  call_later(&TigerFight::SecondAttack, 1.2f);
}

// ---------------------------------------------------------------------------
// LionFight

void LionFight::reflect(engine::TypeBuilder<LionFight>& t) {
  t.op<&LionFight::PlayAnim>("PlayAnim")
      .op<&LionFight::TrueDont>("TrueDont")
      .op<&LionFight::Death>("Death")
      .op<&LionFight::PlayRoar>("PlayRoar")
      .op<&LionFight::PlayWalk>("PlayWalk")
      .op<&LionFight::PlayAttack>("PlayAttack")
      .op<&LionFight::PlayWalk2>("PlayWalk2")
      .op<&LionFight::PlayAttack2>("PlayAttack2")
      .op<&LionFight::PlayWalk3>("PlayWalk3")
      .op<&LionFight::ResumeIt>("ResumeIt")
      .op<&LionFight::Dead>("Dead");
}

void LionFight::on_start() {
  take_parts();
  // Uses the same delays as the tiger's opening, so animals started together change clips at the
  // same moments: the roar meets the tiger's first attack at 1 s, and both strike at 5.2 s and 9.5
  // s.
  call_later(&LionFight::PlayRoar, 1.f);
}

void LionFight::PlayRoar() {
  pause_and_play("Roar");
  call_later(&LionFight::PlayWalk, 1.2f);
}

void LionFight::PlayWalk() {
  resume_walking();
  call_later(&LionFight::PlayAttack, 3.f);
}

void LionFight::PlayAttack() {
  anim_->play("Attack");
  call_later(&LionFight::PlayWalk2, 1.3f);
}

void LionFight::PlayWalk2() {
  anim_->play("Walk");
  call_later(&LionFight::PlayAttack2, 3.f);
}

void LionFight::PlayAttack2() {
  anim_->play("Attack");
  call_later(&LionFight::PlayWalk3, 1.3f);
}

void LionFight::PlayWalk3() { anim_->play("Walk"); }

void LionFight::PlayAnim(const std::string& clip) {
  pause_and_play(clip);
  // The flag is read as the clip starts; a TrueDont that comes during the 1.7 s does not take back
  // a resume already scheduled.
  if (!dont_) call_later(&LionFight::ResumeIt, kResumeAfterS);
}

void LionFight::Death() {
  anim_->play("Attack");
  call_later(&LionFight::Dead, 1.4f);
}

}  // namespace game
