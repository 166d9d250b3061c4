#include "tests/game/levels/level_player.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"

namespace rh_test {

namespace {

// What the arrow points at; a hidden arrow points nowhere unless `even_hidden`.
engine::GameObject* arrow_target(const engine::Ref<engine::GameObject>& arrow_object, bool even_hidden = false) {
  if (!arrow_object || (!even_hidden && !arrow_object->active_in_hierarchy())) return nullptr;
  auto* arrow = arrow_object->get_component<game::AmbulanceArrow>();
  return arrow ? arrow->target.get() : nullptr;
}

engine::Collider* collider_of(engine::GameObject* object) {
  return object ? object->get_component<engine::Collider>() : nullptr;
}

bool shown(const engine::GameObject* object) { return object && object->active_in_hierarchy(); }

}  // namespace

bool LevelPlayer::play(double limit_s) {
  const double until = w_.world.time().game_time + limit_s;
  note_step();
  while (w_.world.time().game_time < until) {
    if (w_.active("Canvas/Complete_Pannel")) return true;
    if (w_.active("Canvas/Fail_Pannel")) return false;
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

// At most one tap per frame, as a finger would: the cut scene's skip, the briefing's
// start, the fly button, then whichever action button the level shows.
bool LevelPlayer::tap_shown_interface() {
  auto tap = [this](engine::GameObject* object, const std::string& what) {
    auto* button = object ? object->get_component<engine::Button>() : nullptr;
    if (!button || !button->can_act()) return false;
    if (!button->on_press.empty()) {
      // A hold button: keep the finger on it until the game takes it away.
      if (button->is_pressed()) return true;
      actions_.push_back("hold " + what);
      return button->press();
    }
    actions_.push_back("tap " + what);
    return button->click();
  };
  game::KX_GameManager& m = w_.manager();
  if (tap(m.skipbutton.get(), "skip")) return true;
  if (shown(m.InstructionPannel.get()) && tap(&w_.object("Canvas/InstructionPannel/ConfirmButton"), "start"))
    return true;
  if (fly_ && m.flyController && tap(m.flyController->FlyButton.get(), "fly")) return true;
  for (engine::Ref<engine::GameObject>* button :
       {&m.Pullbutton, &m.OpenVanDoor, &m.PickInstrument, &m.CuttingButton, &m.pickpatient, &m.StraitcherButton,
        &m.DoorButton, &m.StandtoSitButton, &m.PumpHeartButton, &m.StandUpButton, &m.DoorOpenButton,
        &m.ActiveSprayButton, &m.SprayingButton, &m.VlcButton}) {
    if (shown(button->get()) && tap(button->get(), (*button)->name())) return true;
  }
  return false;
}

// The guide arrow in use and the collider of the body that follows it: the
// hero's on foot, else the flying ambulance's while it flies, else the
// ground ambulance's.
engine::GameObject* LevelPlayer::guide_target(engine::Collider*& mover) {
  game::KX_GameManager& m = w_.manager();
  if (shown(m.Player.get())) {
    mover = collider_of(m.Player.get());
    auto* hero = m.Player->get_component<game::RobotController>();
    return hero ? arrow_target(hero->Arrow) : nullptr;
  }
  const bool flying = m.flyController && shown(m.flyController->MianFlyingAmbulance.get());
  mover = collider_of(flying ? m.flyController->MianFlyingAmbulance.get() : m.Ambulance.get());
  auto* ambulance = m.Ambulance ? m.Ambulance->get_component<game::AmbulanceController>() : nullptr;
  // In the air the ground ambulance and its arrow are hidden: the player flies
  // to the same zone, marked on the mini-map.
  return ambulance ? arrow_target(ambulance->Arrow, flying) : nullptr;
}

// Gets to the guide arrow's target. A target that moved since it was reached
// (the cone volume going on to its next place) is left and reached again.
void LevelPlayer::reach_guide_target() {
  engine::Collider* mover = nullptr;
  engine::GameObject* target = guide_target(mover);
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
