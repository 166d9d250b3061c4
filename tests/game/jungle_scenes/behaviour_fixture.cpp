/*
 * Sets up and runs the small world behind the behaviour tests. The constructor fills the animation
 * library before attaching the systems, load and at then fill and search the scene, and frames
 * advances it in fixed steps. The destructor empties the world while the systems are still
 * attached.
 */
#include "tests/game/jungle_scenes/behaviour_fixture.h"

#include <stdexcept>

namespace rh_test {

BehaviourWorld::BehaviourWorld() {
  systems.physics().set_backend(nullptr);
  systems.animation().set_content_root(RH_CONTENT_DIR);
  engine::ClipLibrary& library = systems.animation().library();
  EXPECT_TRUE(library
                  .add_controller("Flags", R"(
parameters: {idle: false, Fall: false, Run: false, Death: false, Count: 0}
layers: [{name: Base, states: [{name: Any}]}]
)")
                  .empty());
  EXPECT_TRUE(
      library.add_controller("HandsFree", "layers: [{name: Base, ik_pass: true, states: [{name: Any}]}]\n").empty());
  EXPECT_TRUE(library.add_clip("Still", "length: 1\ntracks: [{path: \"\", scale: [{t: 0, v: [1, 1, 1]}]}]\n").empty());
  systems.attach(world);
}

BehaviourWorld::~BehaviourWorld() {
  // The roots are copied first, so that destroying one cannot disturb the loop.
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  systems.detach(world);
}

void BehaviourWorld::load(const std::string& yaml) {
  const engine::Problems problems = content.load_scene_text(yaml);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();
}

engine::GameObject& BehaviourWorld::at(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    // The first match visited wins when several objects share a path.
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the scene");
  return *found;
}

void BehaviourWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

}  // namespace rh_test
