#pragma once
// What clip players and animators share: finding the objects a clip's tracks
// name, writing a sampled property, running a clip event.
#include <string_view>

#include "engine/anim/clip.h"
#include "engine/core/game_object.h"

namespace engine {

// `path` below `root`; "" is `root` itself. nullptr when there is none.
GameObject* pose_target(GameObject& root, std::string_view path);

// Writes a sampled value into the object's local transform (rotations are
// Euler degrees).
void write_property(GameObject& target, TrackProperty property, const Vec3& value);

// Runs the event's binding on its target below `root`; a missing target
// logs one line naming the clip, the event and the path.
void run_clip_event(GameObject& root, const AnimationClip& clip, const ClipEvent& event);

}  // namespace engine
