/*
 * Drives the Stopped, Moving and Paused states shared by waypoint movers and leaves the motion
 * itself to the virtual begin(), halt() and go_on(). A derived mover calls reach() on arrival,
 * which runs that waypoint's bindings and says whether to go on. Those bindings can re-enter
 * start(), stop() or pause(), so run_ and state_ are compared afterwards.
 */
#include "engine/nav/waypoint_mover.h"

#include "engine/core/world.h"

namespace engine {

void WaypointEvent::reflect(TypeBuilder<WaypointEvent>& t) {
  t.field<&WaypointEvent::waypoint>("waypoint").field<&WaypointEvent::calls>("calls");
}

void WaypointMover::reflect(TypeBuilder<WaypointMover>& t) {
  t.field<&WaypointMover::waypoints>("waypoints")
      .field<&WaypointMover::speed>("speed")
      .field<&WaypointMover::loop>("loop")
      .field<&WaypointMover::start_on_activation>("start_on_activation")
      .field<&WaypointMover::events>("events")
      .op<&WaypointMover::start>("start")
      .op<&WaypointMover::stop>("stop")
      .op<&WaypointMover::pause>("pause")
      .op<&WaypointMover::resume>("resume");
}

void WaypointMover::check(const WaypointMover& mover, std::vector<std::string>& problems) {
  for (size_t i = 0; i < mover.events.size(); ++i) {
    const int32_t w = mover.events[static_cast<long>(i)].waypoint;
    // With 3 waypoints, 0 to 2 pass while -1 and 3 are reported; with none, every event is
    // reported.
    if (w < 0 || static_cast<size_t>(w) >= mover.waypoints.size())
      problems.push_back("events[" + std::to_string(i) + "].waypoint " + std::to_string(w) +
                         " is not one of the " + std::to_string(mover.waypoints.size()) + " waypoints");
  }
}

std::string WaypointMover::describe() const { return type().name + " on '" + game_object().path() + "'"; }

void WaypointMover::start() {
  ++run_;
  state_ = State::Stopped;
  current_ = 0;
  if (waypoints.empty()) {
    log().error(describe() + " has no waypoints to start on");
    return;
  }
  // state_ is still Stopped while begin() runs, so a reach() made inside it would return false.
  if (begin()) state_ = State::Moving;
}

void WaypointMover::stop() {
  ++run_;
  state_ = State::Stopped;
  current_ = 0;
  halt();
}

void WaypointMover::pause() {
  if (state_ != State::Moving) return;
  state_ = State::Paused;
  halt();
}

void WaypointMover::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Moving;
  go_on();
}

void WaypointMover::on_enable() {
  if (start_on_activation) start();
}

bool WaypointMover::reach(int32_t index) {
  current_ = index;
  const uint32_t run = run_;
  World& w = world();
  const Ref<WaypointMover> self(this);
  // By index, and each call copied: a call may change the list.
  for (size_t e = 0; e < events.size(); ++e) {
    if (events[static_cast<long>(e)].waypoint != index) continue;
    for (size_t k = 0; e < events.size() && k < events[static_cast<long>(e)].calls.size(); ++k) {
      const Binding call = events[static_cast<long>(e)].calls[static_cast<long>(k)];
      call.invoke(w);
      // Only destruction cuts the list short; after a stop or pause the remaining calls still run.
      if (!self) return false;
    }
  }
  // If run_ was 3 and a call restarts the mover, state_ is Moving again but run_ is 4, so this is
  // false. A pause undone by a resume leaves run_ alone and gives true.
  return state_ == State::Moving && run_ == run;
}

}  // namespace engine
