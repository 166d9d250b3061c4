#pragma once
// Two-bone IK: bends a limb of three joints (upper, lower, end: shoulder,
// elbow, hand) so the end reaches a target, turning only the upper and lower
// joints; bone lengths never change. A target beyond reach gets the limb
// stretched straight toward it; one closer than the bones can fold gets the
// limb folded as far as it goes. The limb keeps the plane it bends in; a
// straight limb bends so the middle joint moves toward `bend_hint` (a world
// direction).
#include "engine/core/game_object.h"

namespace engine {

// `lower` must be below `upper` and `end` below `lower` in the hierarchy.
void solve_two_bone_ik(GameObject& upper, GameObject& lower, GameObject& end, const Vec3& target,
                       const Vec3& bend_hint);

// The shortest rotation that turns direction `from` onto direction `to`.
Quat rotation_between(const Vec3& from, const Vec3& to);

}  // namespace engine
