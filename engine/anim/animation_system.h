#pragma once
// The animation pass of a World (frame phase 6, before late_update): every
// live ClipPlayer and Animator advances by the frame's game seconds, poses
// its object and runs its events; animators then run their IK pass.
//
// Players and animators join the pass when they become live and leave it
// when they are no longer live; the pass visits them in the order they
// joined. Clips and controllers come from the system's ClipLibrary, which
// reads content_root/animations. Without a root set, the root of the
// world's content (its scene source) is used.
#include <filesystem>
#include <vector>

#include "engine/anim/clip_library.h"
#include "engine/core/world.h"

namespace engine {

class Animator;
class ClipPlayer;

class AnimationSystem final : public WorldSystem {
 public:
  AnimationSystem() = default;
  explicit AnimationSystem(const std::filesystem::path& content_root) { set_content_root(content_root); }

  void set_content_root(const std::filesystem::path& content_root);
  ClipLibrary& library() { return library_; }
  // The library, pointed at the world's content when no root was set.
  ClipLibrary& library(World& world);

  void animate(World& world, float dt) override;

  // The world's animation system; nullptr when none is attached.
  static AnimationSystem* of(World& world);

 private:
  friend class Animator;
  friend class ClipPlayer;
  void join(ClipPlayer& player);
  void join(Animator& animator);
  template <class T, class Fn>
  static void run_members(std::vector<Ref<T>>& members, Fn&& fn);

  ClipLibrary library_;
  bool root_given_ = false;
  std::vector<Ref<ClipPlayer>> players_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
