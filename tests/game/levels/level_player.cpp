#include "tests/game/levels/level_player.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/autoplay/next_move.h"
#include "game/rescue/kx_game_manager.h"

namespace rh_test {

namespace {

engine::Collider* collider_of(engine::GameObject* object) {
  return object ? object->get_component<engine::Collider>() : nullptr;
}

}  // namespace

bool LevelPlayer::play(double limit_s) {
  const double until = w_.world.time().game_time + limit_s;
  note_step();
  while (w_.world.time().game_time < until) {
    if (const game::Outcome outcome = game::shown_outcome(); outcome != game::Outcome::Playing)
      return outcome == game::Outcome::Complete;
    // A tap, then the walk: a target the tap moved is left before the physics
    // steps again, as the real overlap would end there.
    tap_shown_interface();
    reach_guide_target();
    w_.frames(1);
    note_step();
  }
  return false;
}

void LevelPlayer::note_step() {
  const int step = w_.manager().WorkingCount;
  if (steps_.empty() || steps_.back() != step) steps_.push_back(step);
}

void LevelPlayer::tap_shown_interface() {
  const game::ButtonPress p = game::press_shown_button(w_.manager(), fly_);
  if (p.kind == game::ButtonPress::Kind::Tapped) actions_.push_back("tap " + p.what);
  if (p.kind == game::ButtonPress::Kind::Held) actions_.push_back("hold " + p.what);
}

// Gets to the guide arrow's target. A target that moved since it was reached
// (the cone volume going on to its next place) is left and reached again.
void LevelPlayer::reach_guide_target() {
  const game::GuideTarget guide = game::guide_target(w_.manager());
  engine::Collider* mover = collider_of(guide.body);
  engine::GameObject* target = guide.target;
  engine::Collider* zone = collider_of(target);
  if (!mover || !zone || !zone->is_live()) return;
  engine::PhysicsWorld& physics = w_.systems.physics();
  const bool same = touched_.get() == target && toucher_.get() == &mover->game_object();
  const bool moved = same && target->position() != touched_at_;
  if (physics.touching(*mover, *zone)) {
    if (moved && in_contact_) {
      physics.end_contact(*mover, *zone);
      in_contact_ = false;
      actions_.push_back("leave " + target->tag());
    }
    return;
  }
  if (!same || moved || !in_contact_) actions_.push_back("reach " + target->tag());
  // Made again until the physics delivers it on its next step; making it twice is harmless.
  physics.begin_contact(*mover, *zone);
  in_contact_ = true;
  touched_ = target;
  toucher_ = &mover->game_object();
  touched_at_ = target->position();
}

}  // namespace rh_test
