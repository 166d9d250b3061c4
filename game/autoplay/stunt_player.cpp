/*
 * Each frame act() looks at the live car and robot and either drives, walks or lets go of the
 * controls. The steering itself is done by foot_ and driver_, which are started again when a goal
 * or phase changes; phase_ is there to notice those changes. drive() counts on act() having cached
 * car_ earlier in the same call. step_ is shared by enter() and note_course_events(), so phases
 * and course events are numbered in one sequence.
 */
#include "game/autoplay/stunt_player.h"

#include <cstdio>
#include <vector>

#include "engine/control/car_controller.h"
#include "engine/control/character_controller.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/ui/button.h"
#include "game/autoplay/scene_reads.h"
#include "game/stunts/hero_stunt.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

namespace {

// Where the robot goes: the start pad of a diving level, else the zone of
// the car picked in the menu.
engine::GameObject* walk_goal(const engine::World& world) {
  if (engine::GameObject* pad = world.find_with_tag("start_stunt")) return pad;
  return world.find_with_tag("DrivingCar");
}

}  // namespace

void StuntPlayer::say(const std::string& what) {
  say_("stunt step " + std::to_string(step_) + ": " + what);
}

// Entering the phase already held does nothing, so callers may repeat it every frame. An empty
// text changes the phase without counting a step.
void StuntPlayer::enter(Phase phase, const std::string& what) {
  if (phase == phase_) return;
  phase_ = phase;
  if (what.empty()) return;
  ++step_;
  say(what);
}

// Works on the cached references: robot_ is filled by walk() and car_ by act(), so before those
// have run there is nothing to release.
void StuntPlayer::let_go() {
  if (engine::CharacterController* robot = robot_.get(); robot && robot->has_move_input()) robot->clear_move_input();
  if (engine::CarController* car = car_.get(); car && car->has_drive_input()) car->clear_drive_input();
}

void StuntPlayer::act(StuntGameManager& stunt) {
  engine::CarController* car = cached(car_, stunt.mainCar.get());
  const bool at_the_wheel = car && car->is_live() && car->control && car->is_player_vehicle();
  if (at_the_wheel) {
    // The robot may still hold the stick from its last frame on foot.
    if (robot_) robot_->clear_move_input();
    drive(stunt);
  } else if (shown(stunt.robot.get())) {
    if (car && car->has_drive_input()) car->clear_drive_input();
    walk(stunt);
  } else {
    let_go();
    // Both changes are silent, so waiting never uses up a step number.
    enter(phase_ == Phase::Driving ? Phase::Done : Phase::Waiting, "");
  }
}

void StuntPlayer::walk(StuntGameManager& stunt) {
  engine::CharacterController* robot = cached(robot_, stunt.robot.get());
  if (!robot) return;
  const double now = world_.time().game_time;
  // The goal is looked for when the robot sets off and when it is gone.
  engine::GameObject* goal = goal_.get();
  if (phase_ != Phase::OnFoot || !shown(goal)) goal = walk_goal(world_);
  if (!goal && phase_ == Phase::OnFoot) {
    robot->clear_move_input();  // the car is picked: the robot stands till it takes the wheel
    return;
  }
  // Reached with no goal too: the first frame on foot then reports "nowhere (0 m)", and the next
  // one stops at the check above.
  if (phase_ != Phase::OnFoot || goal != goal_.get()) {
    goal_ = goal;
    foot_.start_over(now);
    char what[160];
    std::snprintf(what, sizeof what, "running to %s (%.0f m)", goal ? goal->tag().c_str() : "nowhere",
                  goal ? glm::distance(goal->position(), robot->game_object().position()) : 0.f);
    // enter() ignores the phase it is already in, so a new goal found while on foot would go
    // unreported without this reset.
    phase_ = Phase::Waiting;
    enter(Phase::OnFoot, what);
  }
  // A robot without a joystick counts as steerable; one with a joystick needs it live and its
  // binding enabled.
  const bool stick_works = !robot->joystick || (robot->joystick->is_live() && robot->joystick->binding_enabled());
  if (!goal || !robot->is_live() || !stick_works) {
    robot->clear_move_input();
    return;
  }
  foot_.steer(*robot, world_.system<engine::NavigationSystem>(), goal->position(), now);
}

// The result refers to line_, which is overwritten when another course comes in. A course without
// a "DrivingLine" child gives a line built from no points.
const StuntLine& StuntPlayer::line_of(engine::GameObject& course) {
  if (course_.get() == &course) return line_;
  course_ = &course;
  std::vector<engine::Vec3> points;
  if (const engine::GameObject* line = course.find_child("DrivingLine"))
    for (const engine::GameObject* point : line->children()) points.push_back(point->position());
  line_ = StuntLine(std::move(points));
  return line_;
}

void StuntPlayer::drive(StuntGameManager& stunt) {
  engine::CarController& car = *car_;
  const double now = world_.time().game_time;
  if (phase_ != Phase::Driving) {
    engine::GameObject* course = stunt.lvl.get();
    const StuntLine* line = course ? &line_of(*course) : nullptr;
    driver_.start(line, now);
    char what[160];
    std::snprintf(what, sizeof what, "driving %s along the course (%.0f m)", car.game_object().name().c_str(),
                  line ? line->length() : 0.f);
    // Taking the present respawn point as already seen keeps note_course_events() from reporting
    // it as a checkpoint passed.
    checkpoint_ = stunt.respawnPosition;
    enter(Phase::Driving, what);
  }
  driver_.steer(car, now);
  note_course_events(stunt);
  // After a tap the car gets kSettleS seconds before trouble counts again. respawned_at_ starts
  // far in the past, so the first tap is not held back.
  if (driver_.trouble() == StuntDriver::Trouble::None || now - respawned_at_ < StuntDriver::kSettleS) return;
  engine::Button* respawn = engine::find_shown_button_calling(world_, "StuntGameManager", "RespawnVehicle");
  // Nothing is recorded when the tap fails, so the next frame in trouble tries again.
  if (!respawn || !respawn->click()) return;
  ++respawns_;
  respawned_at_ = now;
  char what[160];
  std::snprintf(what, sizeof what, "tap respawn (the car %s %.0f m along the course)",
                trouble_name(driver_.trouble()), line_.distance_at(driver_.place()));
  say(what);
  driver_.start(&line_, now);
}

void StuntPlayer::note_course_events(StuntGameManager& stunt) {
  char what[160];
  if (engine::GameObject* point = stunt.respawnPosition.get(); point != checkpoint_.get()) {
    checkpoint_ = point;
    ++step_;
    std::snprintf(what, sizeof what, "checkpoint %s passed (%.0f m)", point ? point->name().c_str() : "none",
                  line_.distance_at(driver_.place()));
    say(what);
  }
  const auto* hero = car_ ? car_->game_object().get_component<HeroStunt>() : nullptr;
  const bool up = hero && hero->up;
  // Only the change from down to up counts: a hero who stays up for 40 frames adds one step, and
  // the next is added after he has been down.
  if (up && !hero_up_) {
    ++step_;
    std::snprintf(what, sizeof what, "the hero rises at a stunt spot (%.0f m)", line_.distance_at(driver_.place()));
    say(what);
  }
  hero_up_ = up;
}

}  // namespace game
