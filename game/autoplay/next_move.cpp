/*
 * Turns the live level into three answers: which outcome panel shows, which one button to press
 * now, and which body should head for what. Nothing is remembered between calls; a hold in
 * progress is recognised from the button's own pressed state. Presses go through one helper that
 * reports None for a missing or unwilling button, which lets the caller fall through to the next
 * candidate.
 */
#include "game/autoplay/next_move.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/autoplay/scene_reads.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

namespace {

// What the arrow points at; a hidden arrow points nowhere unless `even_hidden`.
engine::GameObject* arrow_target(const engine::Ref<engine::GameObject>& arrow_object, bool even_hidden) {
  // The hidden test is waived only for a caller that passes `even_hidden`; a null reference gives
  // nullptr either way.
  if (!arrow_object || (!even_hidden && !arrow_object->active_in_hierarchy())) return nullptr;
  auto* arrow = arrow_object->get_component<AmbulanceArrow>();
  return arrow ? arrow->target.get() : nullptr;
}

// Presses the button on `object` if it can act: a tap, or for a hold button
// a press kept until the game hides it.
ButtonPress press(engine::GameObject* object, std::string_view what) {
  auto* button = object ? object->get_component<engine::Button>() : nullptr;
  if (!button || !button->can_act()) return {};
  // Any on_press binding makes this a hold button, even if it has on_click bindings too.
  if (!button->on_press.empty()) {
    // StillHolding is not None, so press_shown_button stops here and leaves the buttons later in
    // its order alone while this one is down.
    if (button->is_pressed()) return {ButtonPress::Kind::StillHolding, std::string(what)};
    return button->press() ? ButtonPress{ButtonPress::Kind::Held, std::string(what)} : ButtonPress{};
  }
  return button->click() ? ButtonPress{ButtonPress::Kind::Tapped, std::string(what)} : ButtonPress{};
}

// The call button is the object the level names or a button inside it (its panel).
engine::GameObject* call_button(KX_GameManager& m) {
  // LevelCount is used as an index below, so a value outside the list means no call button.
  if (m.LevelCount < 0 || m.LevelCount >= static_cast<int>(m._ambulanceLevels.size())) return nullptr;
  AmbulanceLevels* level = m._ambulanceLevels[m.LevelCount].get();
  engine::GameObject* call = level ? level->CallButton.get() : nullptr;
  if (!shown(call)) return nullptr;
  // A button on the object itself wins over one among its children.
  if (call->get_component<engine::Button>()) return call;
  auto* inside = call->get_component_in_children<engine::Button>();
  return inside ? &inside->game_object() : nullptr;
}

}  // namespace

Outcome shown_outcome() {
  KX_Ui_Handler* handler = KX_Ui_Handler::instance.get();
  if (!handler) return Outcome::Playing;
  // Complete is tested first, so it wins if both panels show.
  if (shown(handler->Complete_Pannel.get())) return Outcome::Complete;
  if (shown(handler->Fail_Pannel.get())) return Outcome::Fail;
  return Outcome::Playing;
}

ButtonPress press_shown_button(KX_GameManager& m, bool fly, bool watch) {
  // While watching, skip is not pressed even when no call button is ready; the checks further down
  // still run.
  if (watch) {
    if (engine::GameObject* call = call_button(m))
      if (ButtonPress p = press(call, "call"); p.kind != ButtonPress::Kind::None) return p;
  } else if (shown(m.skipbutton.get())) {
    if (ButtonPress p = press(m.skipbutton.get(), "skip"); p.kind != ButtonPress::Kind::None) return p;
  }
  if (shown(m.InstructionPannel.get()))
    if (ButtonPress p = press(m.InstructionPannel->find_child("ConfirmButton"), "start");
        p.kind != ButtonPress::Kind::None)
      return p;
  if (fly && m.flyController && shown(m.flyController->FlyButton.get()))
    if (ButtonPress p = press(m.flyController->FlyButton.get(), "fly"); p.kind != ButtonPress::Kind::None) return p;
  // The order matters when several show: the first that accepts a press ends the call, and one
  // that is shown but cannot act does not block those after it.
  for (engine::Ref<engine::GameObject>* button :
       {&m.Pullbutton, &m.OpenVanDoor, &m.PickInstrument, &m.CuttingButton, &m.pickpatient, &m.StraitcherButton,
        &m.DoorButton, &m.StandtoSitButton, &m.PumpHeartButton, &m.StandUpButton, &m.DoorOpenButton,
        &m.ActiveSprayButton, &m.SprayingButton, &m.VlcButton}) {
    if (!shown(button->get())) continue;
    if (ButtonPress p = press(button->get(), (*button)->name()); p.kind != ButtonPress::Kind::None) return p;
  }
  return {};
}

GuideTarget guide_target(KX_GameManager& m) {
  // A shown hero settles the answer: without a RobotController or an active arrow the target is
  // nullptr, and the ambulances are not considered.
  if (shown(m.Player.get())) {
    auto* hero = m.Player->get_component<RobotController>();
    return {Mover::Hero, m.Player.get(), hero ? arrow_target(hero->Arrow, false) : nullptr};
  }
  engine::GameObject* flying = m.flyController ? m.flyController->MianFlyingAmbulance.get() : nullptr;
  const bool in_the_air = shown(flying);
  engine::GameObject* body = in_the_air ? flying : m.Ambulance.get();
  if (!shown(body)) return {};
  // The arrow comes from the ground ambulance's controller even when the flying body is the one to
  // move, which is why hidden arrows are accepted in the air.
  auto* ambulance = m.Ambulance ? m.Ambulance->get_component<AmbulanceController>() : nullptr;
  return {in_the_air ? Mover::FlyingAmbulance : Mover::GroundAmbulance, body,
          ambulance ? arrow_target(ambulance->Arrow, in_the_air) : nullptr};
}

}  // namespace game
