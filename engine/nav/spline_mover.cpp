/*
 * Moves an object along a spline by arc length and reports the waypoints it passes. begin() reads
 * the markers; each update() then spends the frame's travel in steps from waypoint to waypoint, so
 * a fast mover skips none, and places the object at the distance reached. Marker positions are
 * copied, so a marker moved later counts only once they are read again.
 */
#include "engine/nav/spline_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {
constexpr float kReached = 1e-4f;  // metres
}

void SplineMover::reflect(TypeBuilder<SplineMover>& t) {
  t.base<WaypointMover>().field<&SplineMover::keep_upright>("keep_upright").validator<&WaypointMover::check>();
}

bool SplineMover::read_markers(bool closed) {
  points_.clear();
  for (size_t i = 0; i < waypoints.size(); ++i) points_.push_back(waypoints[static_cast<long>(i)]->position());
  path_.build(points_, closed);
  return !points_.empty();
}

bool SplineMover::begin() {
  if (!read_markers(loop)) return false;
  distance_ = 0.f;
  next_ = 0;
  place();
  return true;
}

void SplineMover::update() {
  if (state_ != State::Moving) return;
  const auto count = static_cast<int32_t>(path_.point_count());
  float travel = std::max(0.f, speed) * world().time().delta;
  const uint32_t run = run_;
  for (;;) {
    while (next_ < count && path_.distance_of(static_cast<size_t>(next_)) <= distance_ + kReached) {
      // next_ moves on before the call. After it the object may be gone or on a new run, whose
      // place this update must not overwrite.
      if (!reach(next_++)) {
        if (alive() && run == run_) place();
        return;
      }
    }
    if (next_ >= count) {
      // Past the last waypoint: the end, or on round the loop.
      if (!loop || count < 2) {
        finish();
        break;
      }
      if (!path_.closed()) {
        // Closing the curve changes its shape near the ends, so the distance is taken anew at the
        // last marker.
        read_markers(true);
        distance_ = path_.distance_of(static_cast<size_t>(count - 1));
      }
      // Going round a curve of no length uses up no travel, so this loop could repeat without end.
      if (path_.length() <= kReached) {  // every marker in one place: nowhere to go round
        finish();
        break;
      }
      if (distance_ >= path_.length() - kReached) {
        distance_ = 0.f;
        next_ = 0;
        continue;
      }
    }
    if (travel <= 0.f) break;
    const float goal = next_ < count ? path_.distance_of(static_cast<size_t>(next_)) : path_.length();
    if (travel >= goal - distance_) {
      travel -= goal - distance_;
      distance_ = goal;
    } else {
      distance_ += travel;
      travel = 0.f;
    }
  }
  place();
}

void SplineMover::place() {
  GameObject& o = game_object();
  o.set_position(path_.position_at(distance_));
  const Vec3 dir = path_.direction_at(distance_);
  if (keep_upright) {
    // A nearly vertical direction has no heading, so the last rotation stays; (1, 0, 0) gives a
    // turn of 90 degrees.
    if (dir.x * dir.x + dir.z * dir.z > 1e-8f) o.set_rotation(glm::angleAxis(std::atan2(dir.x, dir.z), kUp));
  } else if (glm::length(dir) > 0.f) {
    o.set_rotation(look_rotation(dir));
  }
}

}  // namespace engine
