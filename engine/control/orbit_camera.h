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
#include "engine/core/reflection.h"

namespace engine {

class OrbitCamera : public Component {
 public:
  float angleH = 0.f;  // degrees; heading, see above
  float angleV = 0.f;  // degrees; pitch, negative looks down
  Ref<GameObject> player;
  float distance = 4.f;   // metres from the look-at point, >= 0
  float height = 1.6f;    // metres from the player's position up to the look-at point
  float smoothing = 0.f;  // game seconds, >= 0; 0 = snap
  // The player turns the camera: each frame angleH grows by the axis
  // "Mouse X" (a drag on free screen, a controller's right stick) times this.
  float mouse_x_turn_deg = 0.f;

  // Where the camera looks: the player's position raised by `height`.
  Vec3 look_at_point() const;
  // Rotation and position of the camera on the orbit at these angles.
  static Quat orbit_rotation(float angle_h_deg, float angle_v_deg);
  Vec3 orbit_position(float angle_h_deg, float angle_v_deg) const;
  // Places the camera at once at angleH and angleV (no smoothing).
  void snap();

  void on_enable() override { has_current_ = false; }
  void late_update() override;

  static void reflect(TypeBuilder<OrbitCamera>& t);

 private:
  void place(float angle_h_deg, float angle_v_deg);

  bool has_current_ = false;  // current_h_/current_v_ hold where the camera is
  float current_h_ = 0.f;
  float current_v_ = 0.f;
};

}  // namespace engine
