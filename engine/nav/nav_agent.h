#pragma once
// NavAgent: walks its object to a destination over the navigation mesh.
//
// set_destination plans a path (NavigationSystem::find_path) from where the
// object is; every frame (update) the agent moves along it at `speed`, its
// height following the mesh, and turns about the vertical toward where it
// goes at up to `angular_speed`. It stops `stopping_distance` before the end
// and then has no path (arrived() is true). A destination it cannot reach
// is walked to as near as the mesh allows (path_status() Partial); one with
// no mesh near it or near the agent is not walked to at all (None, logged).
//
// Setting the same destination again (within 0.1 m) keeps the current path,
// so game code may set it every frame. Paths are planned again when the
// mesh is rebuilt. Disabling the agent drops its path: it stands where it
// is until given a destination again.
//
// With no navigation system in the world, or no mesh at all (a scene with
// nothing to walk around), the agent walks in a straight line.
#include <vector>

#include "engine/core/reflection.h"
#include "engine/nav/navigation_system.h"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;             // m/s, >= 0
  float angular_speed = 360.f;    // degrees per second, >= 0; 0 never turns
  float stopping_distance = 0.f;  // metres before the end of the path where it stops, >= 0

  // Plans a path to `target`; false when there is none (path_status() None).
  bool set_destination(const Vec3& target);
  // Stands still and forgets the destination.
  void stop();

  // Walking a path (not yet arrived).
  bool has_path() const { return moving_; }
  // At the end of its last path: the destination, or as near as it gets.
  bool arrived() const { return arrived_; }
  PathStatus path_status() const { return status_; }
  const Vec3& destination() const { return destination_; }
  // Metres left along the path; 0 without one.
  float remaining_distance() const;
  // The corners of the current path, the first at or near where it started.
  const std::vector<Vec3>& corners() const { return corners_; }

  void on_disable() override { stop(); }
  void update() override;

  static void reflect(TypeBuilder<NavAgent>& t);

 private:
  bool plan();
  float remaining_from(const Vec3& position) const;
  void turn_toward(const Vec3& heading, float dt);

  std::vector<Vec3> corners_;
  size_t next_ = 0;  // the corner walked toward
  Vec3 destination_{0.f};
  PathStatus status_ = PathStatus::None;
  bool has_destination_ = false;
  bool moving_ = false;
  bool arrived_ = false;
  uint32_t planned_build_ = 0;  // the mesh the path was planned on
};

}  // namespace engine
