#pragma once
// A test world with the animation pass plugged in and clips and controllers
// given as YAML text.
//
//   AnimWorld a;
//   a.clip("Wave", "length: 1\ntracks: [...]");
//   a.w.load(R"(objects: [{name: Hero, components: [{type: ClipPlayer, clips: [Wave]}]}])");
//   a.w.object("Hero").get_component<engine::ClipPlayer>()->play("Wave");
//   a.w.game_seconds(0.5);
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/register_types.h"
#include "tests/support/test_world.h"

namespace rh_test {

struct AnimWorld {
  AnimWorld() {
    engine::register_engine_types();
    w.world.add_system(&animation);
  }
  ~AnimWorld() { w.world.remove_system(&animation); }

  void clip(const std::string& name, const std::string& yaml) {
    const engine::Problems problems = animation.library().add_clip(name, yaml);
    for (const engine::Problem& p : problems) ADD_FAILURE() << "clip " << name << ": " << p.to_string();
  }
  void controller(const std::string& name, const std::string& yaml) {
    const engine::Problems problems = animation.library().add_controller(name, yaml);
    for (const engine::Problem& p : problems) ADD_FAILURE() << "controller " << name << ": " << p.to_string();
  }
  void load(const std::string& scene) {
    const engine::Problems problems = w.load(scene);
    for (const engine::Problem& p : problems) ADD_FAILURE() << "scene: " << p.to_string();
  }

  engine::ClipPlayer& player(const std::string& path) {
    auto* p = w.object(path).get_component<engine::ClipPlayer>();
    if (!p) throw std::runtime_error("no ClipPlayer on '" + path + "'");
    return *p;
  }
  engine::Animator& animator(const std::string& path) {
    auto* a = w.object(path).get_component<engine::Animator>();
    if (!a) throw std::runtime_error("no Animator on '" + path + "'");
    return *a;
  }

  // Error lines that contain `fragment`.
  size_t errors_with(const std::string& fragment) {
    size_t n = 0;
    for (const std::string& line : w.errors()) n += line.find(fragment) != std::string::npos;
    return n;
  }

  TestWorld w;
  engine::AnimationSystem animation;
};

// Yaw of an object's local rotation in degrees, in (-180, 180].
inline float local_yaw(const engine::GameObject& o) {
  float yaw = engine::euler_deg_from_quat(o.local_rotation()).y;
  return yaw > 180.f ? yaw - 360.f : yaw;
}

}  // namespace rh_test
