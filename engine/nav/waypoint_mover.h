#pragma once
// Waypoint movers: take their object through a list of marker objects, in
// order, and run the bindings of a waypoint when they reach it. Two kinds:
// NavAgentMover walks there with the object's NavAgent (around obstacles);
// SplineMover glides along a smooth curve through the markers.
//
// States and verbs (also callable from scene bindings as "start", "stop",
// "pause", "resume"):
//
//   start()   from the first waypoint, whatever it was doing; moving
//   pause()   holds where it is; it stays paused until resume() (or start())
//   resume()  a paused mover goes on from where it was; otherwise nothing
//   stop()    not moving; the next start() begins at the first waypoint
//             again. The object stays where it is.
//
// Reaching the last waypoint ends the path (not moving) unless `loop` is
// set: then it goes on to the first waypoint, reaches it again, and so on.
// With `start_on_activation` it calls start() each time it is enabled.
// Reaching a waypoint makes it current_waypoint() and runs, in list order,
// the calls of every entry of `events` for that waypoint; the calls may
// pause, stop or restart the mover, which then goes no further.
//
// The markers are read where they are when the mover needs them (a
// SplineMover reads them all at start(); a NavAgentMover each as it heads
// for it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct WaypointEvent {
  int32_t waypoint = 0;  // index into the mover's waypoints
  List<Binding> calls;   // run in order when the mover reaches it
  static void reflect(TypeBuilder<WaypointEvent>& t);
};

class WaypointMover : public Component {
 public:
  List<Ref<GameObject>> waypoints;   // markers, visited in order
  float speed = 5.f;                 // m/s, >= 0 (see each kind)
  bool loop = false;                 // after the last waypoint, on to the first again
  bool start_on_activation = false;  // start() each time it is enabled
  List<WaypointEvent> events;

  void start();
  void stop();
  void pause();
  void resume();
  bool is_moving() const { return state_ == State::Moving; }
  bool is_paused() const { return state_ == State::Paused; }
  // The waypoint reached last; 0 before any (and after stop()).
  int32_t current_waypoint() const { return current_; }

  void on_enable() override;

  static void reflect(TypeBuilder<WaypointMover>& t);
  // Scene data checks: every event names one of the waypoints.
  static void check(const WaypointMover& mover, std::vector<std::string>& problems);

 protected:
  enum class State : uint8_t { Stopped, Moving, Paused };

  // Sets out from the first waypoint; false (logged) when it cannot.
  virtual bool begin() = 0;
  // Stands still (pause and stop).
  virtual void halt() {}
  // Goes on after a pause.
  virtual void go_on() {}

  // Waypoint `index` is reached: it becomes current and its events run. False
  // when they paused, stopped, restarted or destroyed the mover: the caller
  // goes no further (and, when !alive(), touches nothing).
  bool reach(int32_t index);
  // The end of a path without loop.
  void finish() { state_ = State::Stopped; }
  std::string describe() const;

  State state_ = State::Stopped;
  int32_t current_ = 0;
  uint32_t run_ = 0;  // bumped by start() and stop(), so a restart inside an event is seen
};

}  // namespace engine
