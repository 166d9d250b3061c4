#pragma once
// NavAgentMover: a waypoint mover (waypoint_mover.h) that walks its object
// from marker to marker with the NavAgent on the same object, so it goes
// around buildings. A waypoint is reached when the agent arrives there (or
// as near as the mesh lets it). A waypoint the agent finds no path to stops
// the mover, logged.
//
// `speed`, when above 0, is given to the agent at start(); at 0 (the default)
// the agent keeps its own, so game code may change the agent's speed while
// it walks.
#include "engine/nav/nav_agent.h"
#include "engine/nav/waypoint_mover.h"

namespace engine {

class NavAgentMover : public WaypointMover {
 public:
  NavAgentMover() { speed = 0.f; }

  // The waypoint walked toward.
  int32_t target_waypoint() const { return target_; }

  void update() override;

  static void reflect(TypeBuilder<NavAgentMover>& t);

 private:
  bool begin() override;
  void halt() override;
  void go_on() override { requested_ = false; }
  NavAgent* agent();

  Ref<NavAgent> agent_;
  int32_t target_ = 0;
  bool requested_ = false;  // the agent was sent to target_
  bool done_ = false;       // the last waypoint of a path without loop is reached
  bool warned_ = false;     // the missing agent was logged
};

}  // namespace engine
