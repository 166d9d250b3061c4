#pragma once
// OrbitCamera: the third-person camera that circles the player.
//
// Every frame (late_update, after the player has moved) it puts its own
// object on a sphere of radius `distance` around the look-at point, the
// player's position raised by `height`, and turns it to look at that point.
// Where on the sphere is given by two angles, in degrees, in the engine's
// frame (engine/core/math.h: y up, +z forward, +x right):
//
//   angleH  the heading the camera looks along: 0 looks along +z, 90 along +x
//           (yaw turns +z toward +x), so at 0 the camera is on the -z side of
//           the player; it turns about the player's vertical.
//   angleV  the pitch: 0 looks level, negative looks down from above the
//           player, positive looks up from below.
//
// The camera's rotation is the Euler rotation (-angleV, angleH, 0); its
// position is look_at_point - forward * distance.
//
// `smoothing` is a time constant in game seconds: 0 snaps to the angles each
// frame; above 0 the camera's own angles close about 63 % of the gap to
// angleH and angleV per `smoothing` seconds, along the shorter arc. It snaps on
// the first frame it sees a player. Without a player it stays where it is.
// With mouse_x_turn_deg the player turns angleH by dragging or with a stick.
//
// With `collide`, a solid collider between the look-at point and the orbit
// (a wall, a parked ambulance) pulls the camera in front of it at once, so
// the player is never hidden behind it; once clear the camera goes back out
// with the same smoothing. When the way is blocked close to the player, the
// camera first looks down from higher up (up to kLowestPitchDeg), where it
// can stay at most of its distance. The player's own body is never in the way.
#include "engine/core/reflection.h"

namespace engine {

class OrbitCamera : public Component {
 public:
  static constexpr float kClearShare = 0.7f;        // of `distance`: clear enough not to look from higher up
  static constexpr float kLiftStepDeg = 10.f;       // pitch tried further down at each step
  static constexpr float kLowestPitchDeg = -80.f;
  float angleH = 0.f;  // degrees; heading, see above
  float angleV = 0.f;  // degrees; pitch, negative looks down
  Ref<GameObject> player;
  float distance = 4.f;   // metres from the look-at point, >= 0
  float height = 1.6f;    // metres from the player's position up to the look-at point
  float smoothing = 0.f;  // game seconds, >= 0; 0 = snap
  // The player turns the camera: each frame angleH grows by the axis
  // "Mouse X" (a drag on free screen, a controller's right stick) times this.
  float mouse_x_turn_deg = 0.f;
  bool collide = false;
  float collide_margin_m = 0.3f;      // kept between the camera and what is in the way, >= 0
  float collide_min_distance_m = 0.8f;  // nearer than this to the look-at point it never comes, >= 0

  // Where the camera looks: the player's position raised by `height`.
  Vec3 look_at_point() const;
  // Rotation and position of the camera on the orbit at these angles.
  static Quat orbit_rotation(float angle_h_deg, float angle_v_deg);
  Vec3 orbit_position(float angle_h_deg, float angle_v_deg) const;
  // Places the camera at once at angleH and angleV (no smoothing).
  void snap();

  void on_enable() override {
    has_current_ = false;
    current_distance_ = -1.f;
  }
  void late_update() override;

  static void reflect(TypeBuilder<OrbitCamera>& t);

 private:
  void place(float angle_h_deg, float angle_v_deg);

  // How far from the look-at point the orbit is clear, along `back` (unit).
  float clear_distance(const Vec3& look, const Vec3& back) const;

  bool has_current_ = false;  // current_h_/current_v_ hold where the camera is
  float current_h_ = 0.f;
  float current_v_ = 0.f;
  float current_distance_ = -1.f;  // the distance in use while pulled in; < 0: none yet
  float current_lift_ = 0.f;       // degrees the camera looks down further than angleV
};

}  // namespace engine
