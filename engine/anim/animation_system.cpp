/*
 * Runs the per-frame animation pass over two lists of weak members, clip players first and
 * animators second. Components put themselves in through join(), and run_members() drops them once
 * they are no longer live. The registered_ flag on each component mirrors its place in a list, so
 * both sides must change together.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/content.h"

namespace engine {

// Visits the members that were in the list when the pass began (members that
// join during it wait for the next frame), then drops the ones no longer live.
template <class T, class Fn>
void AnimationSystem::run_members(std::vector<Ref<T>>& members, Fn&& fn) {
  // Indexing up to a fixed count, not iterating, because a member's events may make others join
  // and so reallocate the vector.
  const size_t count = members.size();
  for (size_t i = 0; i < count; ++i) {
    T* member = members[i].get();
    if (member && member->is_live()) fn(*member);
  }
  std::erase_if(members, [](const Ref<T>& ref) {
    T* member = ref.get();
    if (member && member->is_live()) return false;
    // Clearing the flag lets Animator::on_enable() join again later; left set, a re-enabled
    // animator would stay out of the pass.
    if (member) member->registered_ = false;
    return true;
  });
}

void AnimationSystem::set_content_root(const std::filesystem::path& content_root) {
  library_.set_directory(content_root / "animations");
  root_given_ = true;
}

ClipLibrary& AnimationSystem::library(World& world) {
  if (!root_given_) {
    // A scene source of another kind leaves root_given_ false, so the next call tries again.
    if (auto* content = dynamic_cast<ContentLibrary*>(world.scene_source())) {
      library_.set_directory(content->root() / "animations");
      root_given_ = true;
    }
  }
  return library_;
}

AnimationSystem* AnimationSystem::of(World& world) { return world.system<AnimationSystem>(); }

void AnimationSystem::join(ClipPlayer& player) {
  player.registered_ = true;
  players_.emplace_back(player);
}

void AnimationSystem::join(Animator& animator) {
  animator.registered_ = true;
  animators_.emplace_back(animator);
}

void AnimationSystem::animate(World& world, float dt) {
  run_members(players_, [&](ClipPlayer& p) { world.guarded(p, "animate", [&] { p.animate(dt); }); });
  // Animators run after the players, so where both pose the same bone the animator's value stands.
  run_members(animators_, [&](Animator& a) { world.guarded(a, "animate", [&] { a.animate(dt); }); });
}

}  // namespace engine
