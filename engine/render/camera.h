#pragma once
// Camera: a view into the world from its object's position, looking along the
// object's forward (+z) with its up (+y) kept up on screen.
#include "engine/core/reflection.h"

namespace engine {

class Camera : public Component {
 public:
  float field_of_view = 60.f;  // vertical, degrees, 0..180 exclusive
  float near_clip = 0.3f;      // metres, > 0
  float far_clip = 1000.f;     // metres, > near_clip

  // The camera the world is seen through: the first live Camera in hierarchy
  // order; nullptr when none is.
  static Camera* active(const World& world);
  // The active camera's object, nullptr when none is live: where the world
  // is seen and heard from (the audio's listener, engine/audio/audio_output.h).
  static const GameObject* active_object(const World& world);

  static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
