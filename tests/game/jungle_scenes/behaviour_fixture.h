#pragma once
// A small world for the behaviour tests: the game's types, the engine's
// systems (no rigid-body simulation: contacts are made by hand; no
// navigation mesh: agents walk straight), the shipped animation clips, and
// for figures without a rig the controller "Flags" (the flags "idle",
// "Fall", "Run", "Death" and the integer "Count", no clips), the controller
// "HandsFree" (one layer with the IK pass, no clips) and the clip "Still"
// (holds its object as it is).
#include <string>

#include "engine/engine_systems.h"
#include "engine/scene/content.h"
#include "tests/support/rescue_fixture.h"

namespace rh_test {

class BehaviourWorld : public GameWorld {
 public:
  BehaviourWorld();
  ~BehaviourWorld() override;

  engine::EngineSystems systems;
  engine::ContentLibrary content{world, RH_CONTENT_DIR};

  // Loads scene text as the scene loader does (every field set before the first enable).
  void load(const std::string& yaml);

  engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr) {
    return world.create_object(name, parent);
  }
  // A scene object by its path, active or not; throws when absent.
  engine::GameObject& at(const std::string& path);
  void frames(int count);
  // Log lines so far that contain `fragment`.
  size_t logged(const std::string& fragment) { return world.log().count_containing(fragment); }
};

}  // namespace rh_test
