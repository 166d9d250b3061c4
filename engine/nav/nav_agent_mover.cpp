/*
 * Walks its object along the waypoints by giving the NavAgent one destination at a time. begin()
 * stops the agent and resets the progress; after that update() deals with an arrival first and
 * sends the agent on second. requested_ links the two steps: an arrival counts only for a
 * destination that this mover asked for.
 */
#include "engine/nav/nav_agent_mover.h"

#include "engine/core/world.h"

namespace engine {

void NavAgentMover::reflect(TypeBuilder<NavAgentMover>& t) {
  t.base<WaypointMover>().validator<&WaypointMover::check>();
}

NavAgent* NavAgentMover::agent() {
  if (!agent_) agent_ = game_object().get_component<NavAgent>();
  if (!agent_ && !warned_) {
    log().error(describe() + " needs a NavAgent on the same object");
    warned_ = true;
  }
  return agent_.get();
}

bool NavAgentMover::begin() {
  NavAgent* a = agent();
  if (!a) return false;
  if (speed > 0.f) a->speed = speed;
  a->stop();
  target_ = 0;
  requested_ = false;
  done_ = false;
  return true;
}

void NavAgentMover::halt() {
  if (NavAgent* a = agent_.get()) a->stop();
  requested_ = false;
}

void NavAgentMover::update() {
  if (state_ != State::Moving) return;
  if (done_) {
    finish();
    return;
  }
  NavAgent* a = agent();
  if (!a) return;
  const auto count = static_cast<int32_t>(waypoints.size());
  if (count == 0 || target_ >= count) {
    finish();
    return;
  }
  if (requested_ && a->arrived()) {
    requested_ = false;
    const int32_t reached = target_;
    const bool last = reached + 1 >= count;
    const bool loops = loop && count > 1;
    // Progress is stored before reach() is called, so if that returns false, the next update while
    // Moving finds the new target or done_. With 3 waypoints, reaching 2 makes the target 0 with
    // loop, and leaves it at 2 without.
    done_ = last && !loops;
    target_ = last ? (loops ? 0 : reached) : reached + 1;
    if (!reach(reached)) return;
    if (done_) {
      finish();
      return;
    }
  }
  // Sent on, or again when the agent lost its path (disabled, stopped by hand).
  if (!requested_ || (!a->has_path() && !a->arrived())) {
    if (!a->set_destination(waypoints[target_]->position())) {
      log().error(describe() + " stopped: no path to waypoint " + std::to_string(target_));
      state_ = State::Stopped;
      return;
    }
    requested_ = true;
  }
}

}  // namespace engine
