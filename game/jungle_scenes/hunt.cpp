/*
 * Moves animals toward points with navigation agents while a timetable changes their speed and
 * clips. GoToDestination builds the timetable from delayed calls, and its copies on different
 * objects stay in step because they all run the same delays and test their object's name before
 * acting. GoToDestination2 does its shorter timetable in one coroutine. In both, update feeds the
 * agent its target until the agent is switched off.
 */
#include "game/jungle_scenes/hunt.h"

#include "engine/physics/collider.h"
#include "game/jungle_scenes/hand_over.h"

namespace game {

// ---------------------------------------------------------------------------
// GoToDestination

void GoToDestination::reflect(engine::TypeBuilder<GoToDestination>& t) {
  t.field<&GoToDestination::destinationPoints>("destinationPoints", {.min_size = 1})
      .op<&GoToDestination::GazelleSpeed>("GazelleSpeed")
      .op<&GoToDestination::TigerSpeed>("TigerSpeed")
      .op<&GoToDestination::TigerSpeed2>("TigerSpeed2")
      .op<&GoToDestination::TigerAttack>("TigerAttack")
      .op<&GoToDestination::GazelleDeath>("GazelleDeath")
      .op<&GoToDestination::OnPanel>("OnPanel");
}

void GoToDestination::on_start() {
  count_ = 0;
  agent_ = game_object().get_component<engine::NavAgent>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
  if (named("Tiger")) anim_->set_speed("Run", kTigerRunSpeed);
  // The steps fall at 2.5, 4.7, 6.9, 10.4, 11.15 and 12.85 s after the start.
  call_later(&GoToDestination::GazelleSpeed, 2.5f);
}

void GoToDestination::update() {
  engine::NavAgent* agent = agent_.get();
  // The enabled test matters after GazelleDeath, which switches the agent off: from then on no
  // target is sent.
  if (agent && agent->enabled()) agent->set_destination(destinationPoints[count_]->position());
}

void GoToDestination::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& point = other.game_object();
  if (!point.compare_tag("Destiny") || !named("Gazelle")) return;
  // Untagged even at the last point. With three points the index goes 0, 1, 2, and a further
  // trigger leaves it at 2, so update never reads past the list.
  point.set_tag("Untagged");
  // The scene gives the gazelle no more triggers than points; one more keeps
  // it heading for the last point rather than for no point at all.
  if (static_cast<size_t>(count_) + 1 < destinationPoints.size()) ++count_;
}

void GoToDestination::GazelleSpeed() {
  if (named("Gazelle")) agent_->speed += 1.5f;
  // Stays outside the name test: the tiger must pass through this step too, or its own later steps
  // would never be scheduled.
  call_later(&GoToDestination::TigerSpeed, 2.2f);
}

void GoToDestination::TigerSpeed() {
  if (named("Tiger")) agent_->speed += 1.2f;
  call_later(&GoToDestination::TigerSpeed2, 2.2f);
}

void GoToDestination::TigerSpeed2() {
  // Comes on top of TigerSpeed, so the tiger gains 1.2 + 1.6 = 2.8 m/s in all against the
  // gazelle's 1.5.
  if (named("Tiger")) agent_->speed += 1.6f;
  call_later(&GoToDestination::TigerAttack, 3.5f);
}

void GoToDestination::TigerAttack() {
  if (named("Tiger")) anim_->play("Attack Paw");
  call_later(&GoToDestination::GazelleDeath, 0.75f);
}

void GoToDestination::GazelleDeath() {
  if (named("Gazelle")) {
    anim_->play("Death");
    agent_->set_enabled(false);
  }
  if (named("Tiger")) anim_->play("Eating");
  call_later(&GoToDestination::OnPanel, 1.7f);
}

void GoToDestination::OnPanel() { show_instruction_panel(true); }

// ---------------------------------------------------------------------------
// GoToDestination2

void GoToDestination2::on_start() {
  agent_ = game_object().get_component<engine::NavAgent>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
  start_sequence(collapse());
}

void GoToDestination2::update() {
  engine::NavAgent* agent = agent_.get();
  if (agent && agent->enabled()) agent->set_destination(destinationPoints[0]->position());
}

engine::Sequence GoToDestination2::collapse() {
  co_await engine::wait(2.5f);
  anim_->play("Death");
  // Also stops update from sending further targets, so the animal stays where it fell.
  agent_->set_enabled(false);
  co_await engine::wait(1.7f);
  show_instruction_panel(true);
}

}  // namespace game
