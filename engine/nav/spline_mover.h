#pragma once
// SplineMover: a waypoint mover (waypoint_mover.h) that glides its object
// along a centripetal Catmull-Rom curve through the markers (spline_path.h)
// at `speed` m/s, facing along the curve. start() reads the markers and
// puts the object on the first one. With `loop` the curve is closed, back
// from the last marker to the first; switching `loop` while moving takes
// effect at the last waypoint.
#include "engine/nav/spline_path.h"
#include "engine/nav/waypoint_mover.h"

namespace engine {

class SplineMover : public WaypointMover {
 public:
  bool keep_upright = true;  // turns only about the vertical; false: also pitches with the curve

  const SplinePath& path() const { return path_; }
  float distance() const { return distance_; }  // metres along the path

  void update() override;

  static void reflect(TypeBuilder<SplineMover>& t);

 private:
  bool begin() override;
  bool read_markers(bool closed);
  void place();

  SplinePath path_;
  std::vector<Vec3> points_;
  float distance_ = 0.f;
  int32_t next_ = 0;  // the next waypoint to reach
};

}  // namespace engine
