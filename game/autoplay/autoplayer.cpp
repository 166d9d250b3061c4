/*
 * Runs the bot's turn before each frame. act() settles the case first, in this order: no manager,
 * an outcome panel, a live stunt manager, a rescue manager that isn't live. Past those it reads
 * the guide, chooses road or air, presses a button and steers. steer() fills the Refs to the
 * bodies' controllers and let_go_except() clears input through those same Refs, so a body that was
 * never steered is left alone. note_phase() restarts the foot and car steering when the mover or
 * the target changes.
 */
#include "game/autoplay/autoplayer.h"

#include <cstdio>

#include "engine/control/car_controller.h"
#include "engine/control/character_controller.h"
#include "engine/control/flight_system.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"
#include "game/autoplay/scene_reads.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

namespace {

constexpr float kLongWayRatio = 1.6f;  // a road this many times the straight line is worth flying over

// A joystick the player can steer with: shown and reading input.
bool stick_works(const engine::OnScreenJoystick* stick) {
  // A missing stick passes, so a body without one can still be steered; a stick that is hidden or
  // not reading input holds the steering off.
  return !stick || (stick->is_live() && stick->binding_enabled());
}

const char* verb(Mover mover) {
  switch (mover) {
    case Mover::Hero: return "walking";
    case Mover::GroundAmbulance: return "driving";
    case Mover::FlyingAmbulance: return "flying";
    case Mover::None: break;
  }
  return "waiting";
}

}  // namespace

// The stunt player's callback captures this object, so an Autoplayer has to stay where it was
// built.
Autoplayer::Autoplayer(engine::World& world, Print print)
    : world_(world),
      print_(std::move(print)),
      nav_(world.system<engine::NavigationSystem>()),
      stunt_(world, [this](const std::string& what) { say_stunt(what); }) {}

void Autoplayer::say(const std::string& what) {
  char head[64];
  // A stunt level has no treatment steps: its player counts its own.
  if (step_ < 0) std::snprintf(head, sizeof head, "autoplay: t=%.1f ", world_.time().game_time);
  else std::snprintf(head, sizeof head, "autoplay: t=%.1f step %d: ", world_.time().game_time, step_);
  print_(head + what);
}

void Autoplayer::say_stunt(const std::string& what) {
  char head[48];
  std::snprintf(head, sizeof head, "autoplay: t=%.1f ", world_.time().game_time);
  print_(head + what);
}

void Autoplayer::act() {
  KX_GameManager* manager = KX_GameManager::instance.get();
  if (level_ended_ && (!ended_ || ended_.get() != manager)) {
    // The level that ended has left the screen (its manager is gone): Next took the game on.
    if (completed_ >= levels_) left_last_level_ = true;
    // Cleared so that the next level's panel is counted, timed and given its own press of Next.
    level_ended_ = false;
    ended_.reset();
    next_pressed_ = false;
  }
  if (!manager) {
    let_go_except(Mover::None);
    if (finished()) return;
    const std::string tapped = front_end_.act(world_);
    if (!tapped.empty()) {
      char head[48];
      std::snprintf(head, sizeof head, "autoplay: t=%.1f menu: tap ", world_.time().real_time);
      print_(head + tapped);
    }
    return;
  }
  // Tested before the stunt branch and the is_live() check, so the panel of a stunt level ends up
  // here too.
  if (const Outcome shown = outcome(); shown != Outcome::Playing) {
    let_go_except(Mover::None);
    stunt_.let_go();
    end_of_level(*manager, shown);
    return;
  }
  // In Stunt mode the rescue manager sleeps and the stunt manager runs the
  // level; before the scene's first frame neither runs yet.
  if (StuntGameManager* stunt = StuntGameManager::instance.get(); stunt && stunt->is_live()) {
    stunt_.act(*stunt);
    return;
  }
  if (!manager->is_live()) {
    let_go_except(Mover::None);
    return;
  }
  KX_GameManager& m = *manager;
  step_ = m.WorkingCount;

  GuideTarget guide = guide_target(m);
  const bool can_fly = m.flyController && shown(m.flyController->FlyButton.get());
  // Decided once per target: as the ambulance moves, road and straight line both change, and a
  // fresh comparison each frame could flip the choice halfway.
  if (guide.mover == Mover::GroundAmbulance && guide.target && can_fly && fly_decided_for_.get() != guide.target) {
    fly_decided_for_ = guide.target;
    fly_ = always_fly_ || fly_there(*guide.body, *guide.target);
  }
  // fly_ keeps its last value while the fly button is hidden, hence the second test of can_fly.
  const ButtonPress press = press_shown_button(m, fly_ && can_fly, watch_);
  if (press.kind == ButtonPress::Kind::Tapped) say("tap " + press.what);
  if (press.kind == ButtonPress::Kind::Held) say("hold " + press.what);
  // The press may have changed who moves or where to, so the guide is read again before anything
  // is steered by it.
  if (press.kind == ButtonPress::Kind::Tapped || press.kind == ButtonPress::Kind::Held) guide = guide_target(m);

  note_phase(guide);
  // The other bodies let go before the new one is steered; otherwise the last input of the
  // previous mover would stay set after a change of phase.
  let_go_except(guide.target ? guide.mover : Mover::None);
  if (guide.target) steer(guide);
}

void Autoplayer::end_of_level(KX_GameManager& manager, Outcome shown) {
  const double now = world_.time().real_time;
  // Runs on the first frame of the panel only; later frames find level_ended_ set, so one panel
  // counts as one level.
  if (!level_ended_) {
    level_ended_ = true;
    ended_ = &manager;
    ended_at_ = now;
    if (shown == Outcome::Complete) ++completed_;
    else failed_ = true;
  }
  // Next, once the panel's interstitial has had its moment.
  constexpr double kReadPanelS = 2.5;
  // A panel first seen at real time 10.0 gets its press at 12.5 or later. With a single level no
  // press is needed, as finished() already holds once completed_ is 1.
  if (shown != Outcome::Complete || levels_ == 1 || next_pressed_ || now - ended_at_ < kReadPanelS) return;
  if (engine::Button* next = engine::find_shown_button_calling(world_, "KX_Ui_Handler", "Next");
      next && next->can_act() && next->click()) {
    // Set only after click() succeeds, so a button that is absent or can't act yet is tried again
    // next frame.
    next_pressed_ = true;
    say("tap Next (" + std::to_string(completed_) + " of " + std::to_string(levels_) + " levels)");
  }
}

void Autoplayer::note_phase(const GuideTarget& guide) {
  // Called every frame of a level being played; returning here keeps the current path and the
  // stuck timing while the phase lasts.
  if (guide.mover == mover_ && guide.target == target_.get()) return;
  mover_ = guide.mover;
  target_ = guide.target;
  const double now = world_.time().game_time;
  // Path and stuck timing belong to the old goal. The flight steering holds no state, so it has
  // nothing to restart.
  foot_.start_over(now);
  car_.start_over(now);
  if (!guide.target) return;
  char what[160];
  std::snprintf(what, sizeof what, "%s to %s (%.0f m)", verb(guide.mover), guide.target->tag().c_str(),
                flat_distance(guide.body->position(), guide.target->position()));
  say(what);
}

// Without a navigation system it drives; without a complete road it flies; otherwise the two
// lengths decide.
bool Autoplayer::fly_there(const engine::GameObject& body, const engine::GameObject& target) {
  if (!nav_) return false;
  const engine::Vec3 from = body.position();
  const engine::Vec3 to = target.position();
  if (nav_->find_path(from, to, scratch_path_) != engine::PathStatus::Complete) return true;
  float road = 0.f;
  for (size_t i = 1; i < scratch_path_.size(); ++i) road += flat_distance(scratch_path_[i - 1], scratch_path_[i]);
  // For a target 100 m away in a straight line, a road of 170 m is flown over and one of 150 m is
  // driven.
  return road > kLongWayRatio * flat_distance(from, to);
}

bool Autoplayer::hero_can_walk() const {
  const engine::CharacterController* hero = hero_.get();
  return hero && hero->is_live() && stick_works(hero->joystick.get());
}

engine::Button* Autoplayer::fly_forward_button() {
  engine::Button* known = forward_button_.get();
  // The search of the world is repeated only when the known button is gone or no longer live. The
  // result may be null, which the flight steering accepts.
  if (known && known->is_live()) return known;
  forward_button_ = engine::find_shown_button_calling(world_, "KX_FlyingCarController", "move_forward");
  return forward_button_.get();
}

void Autoplayer::steer(const GuideTarget& guide) {
  const engine::Vec3 goal = guide.target->position();
  const double now = world_.time().game_time;
  switch (guide.mover) {
    case Mover::Hero:
      // cached() has to come first: hero_can_walk() looks at hero_, not at guide.body.
      if (engine::CharacterController* hero = cached(hero_, guide.body); hero && hero_can_walk())
        foot_.steer(*hero, nav_, goal, now);
      else if (hero)
        hero->clear_move_input();
      break;
    case Mover::GroundAmbulance:
      if (engine::CarController* car = cached(car_controller_, guide.body); car) {
        // A car that isn't under control has its input cleared, so it doesn't set off with an old
        // throttle later.
        if (car->control && car->is_live()) car_.steer(*car, nav_, goal, now);
        else car->clear_drive_input();
      }
      break;
    case Mover::FlyingAmbulance:
      if (engine::FlightSystem* flight = cached(flight_system_, guide.body); flight) {
        if (stick_works(flight->joystick.get())) flight_.steer(*flight, fly_forward_button(), goal);
        else FlightSteering::let_go(flight, forward_button_.get());
      }
      break;
    case Mover::None: break;
  }
}

void Autoplayer::let_go_except(Mover moving) {
  if (moving != Mover::Hero)
    if (engine::CharacterController* hero = hero_.get(); hero && hero->has_move_input()) hero->clear_move_input();
  if (moving != Mover::GroundAmbulance)
    if (engine::CarController* car = car_controller_.get(); car && car->has_drive_input()) car->clear_drive_input();
  // Also releases the forward button, which would otherwise stay held after the flight.
  if (moving != Mover::FlyingAmbulance) FlightSteering::let_go(flight_system_.get(), forward_button_.get());
}

}  // namespace game
