#pragma once
// The engine layers that plug into a World's frame (physics, animation,
// navigation...), created and attached together by the app and by tests.
#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/bullet_backend.h"
#include "engine/physics/physics_world.h"

namespace engine {

class EngineSystems {
 public:
  EngineSystems();
  ~EngineSystems();
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  // Plugs every system into the world's frame; detach before the world dies.
  void attach(World& world);
  void detach(World& world);

  PhysicsWorld& physics() { return physics_; }
  BulletBackend& bullet() { return bullet_; }
  AnimationSystem& animation() { return animation_; }
  NavigationSystem& navigation() { return navigation_; }

 private:
  PhysicsWorld physics_;
  BulletBackend bullet_;
  AnimationSystem animation_;
  NavigationSystem navigation_;
};

}  // namespace engine
