/*
 * Moves the stuck sheep through a chain of delayed calls, in which each step changes the state and
 * schedules the next. The flag forward_ links that chain to update, which moves the sheep only
 * while it is set. The sheep's animations stay in SheepThings, which the last slide step reaches
 * through the sheep reference.
 */
#include "game/jungle_scenes/sheep.h"

#include "engine/core/world.h"
#include "game/jungle_scenes/hand_over.h"

namespace game {

// Drinking and PlayRun use these references without a check, so on_start has to run before either.
void SheepThings::on_start() {
  spline_ = game_object().get_component<engine::SplineMover>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
}

void SheepThings::Drinking() {
  spline_->pause();
  anim_->play("Eat");
}

void SheepStuck::reflect(engine::TypeBuilder<SheepStuck>& t) {
  t.field<&SheepStuck::sheep>("sheep")
      .op<&SheepStuck::StartDoing>("StartDoing")
      .op<&SheepStuck::ForwardTrue>("ForwardTrue")
      .op<&SheepStuck::ForwardFalse>("ForwardFalse")
      .op<&SheepStuck::OnPanel>("OnPanel");
}

void SheepStuck::update() {
  if (!forward_) return;
  engine::GameObject& s = *sheep;
  s.translate(s.forward() * (kSlideMps * world().time().delta));
}

void SheepStuck::ForwardTrue() {
  forward_ = true;
  // Half a second at 1.5 m/s slides the sheep about 0.75 m, in steps scaled by the frame time.
  call_later(&SheepStuck::ForwardFalse, 0.5f);
}

void SheepStuck::ForwardFalse() {
  forward_ = false;
  engine::GameObject& s = *sheep;
  // The quaternion's x and z read as degrees: near zero, so the sheep comes
  // to stand level, facing its parent's +z.
  const engine::Quat q = s.local_rotation();
  s.set_local_rotation(engine::quat_from_euler_deg({q.x, 0.f, q.z}));
  s.translate({0.f, -kSinkM, 0.f});
  engine::require_component<SheepThings>(sheep).PlayRun();
  call_later(&SheepStuck::OnPanel, 2.f);
}

void SheepStuck::OnPanel() { show_instruction_panel(false); }

}  // namespace game
