/*
 * Looks up the object that a clip event or track names under a root, then acts on it. Events do
 * their own lookup through pose_target(); write_property() takes an object already found.
 */
#include "engine/anim/pose.h"

#include "engine/core/world.h"

namespace engine {

GameObject* pose_target(GameObject& root, std::string_view path) {
  return path.empty() ? &root : root.find_child(path);
}

void write_property(GameObject& target, TrackProperty property, const Vec3& value) {
  switch (property) {
    case TrackProperty::Position: target.set_local_position(value); break;
    case TrackProperty::Rotation: target.set_local_rotation(quat_from_euler_deg(value)); break;
    case TrackProperty::Scale: target.set_local_scale(value); break;
  }
}

void run_clip_event(GameObject& root, const AnimationClip& clip, const ClipEvent& event) {
  GameObject* target = pose_target(root, event.target);
  if (!target) {
    root.world().log().error("clip '" + clip.name + "' event " + event.binding.component + "." +
                             event.binding.operation + " on '" + root.path() + "': no object '" + event.target +
                             "' below it");
    return;
  }
  // The event is const, so the found target goes into a copy and the clip keeps no pointer to it.
  Binding binding = event.binding;
  binding.target = target;
  binding.invoke(root.world());
}

}  // namespace engine
