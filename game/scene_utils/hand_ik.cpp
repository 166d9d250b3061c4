/*
 * Sets an animator's hand goals during its IK pass, with a switch that objects further down the
 * hierarchy can flip. EnableIK just writes ikActive; the pose follows when IKHandler gets its next
 * pass.
 */
#include "game/scene_utils/hand_ik.h"

namespace game {

void IKHandler::reflect(engine::TypeBuilder<IKHandler>& t) {
  t.field<&IKHandler::ikActive>("ikActive")
      .field<&IKHandler::animator>("animator")
      .field<&IKHandler::rightHand>("rightHand")
      .field<&IKHandler::leftHand>("leftHand");
}

void IKHandler::on_animator_ik(engine::Animator&, int) {
  engine::Animator& a = *animator;
  const float weight = ikActive ? 1.f : 0.f;
  for (engine::Hand hand : {engine::Hand::Left, engine::Hand::Right}) {
    // Written in both states, so that goals set by an earlier active pass lose their weight.
    a.set_ik_position_weight(hand, weight);
    a.set_ik_rotation_weight(hand, weight);
  }
  // The markers are dereferenced past this point, so they must be set while ikActive is true.
  if (!ikActive) return;
  a.set_ik_position(engine::Hand::Left, leftHand->position());
  a.set_ik_rotation(engine::Hand::Left, leftHand->rotation());
  a.set_ik_position(engine::Hand::Right, rightHand->position());
  a.set_ik_rotation(engine::Hand::Right, rightHand->rotation());
}

void EnableIK::set_handler(bool active) {
  for (engine::GameObject* o = &game_object(); o; o = o->parent()) {
    if (auto* handler = o->get_component<IKHandler>()) {
      handler->ikActive = active;
      return;
    }
  }
}

}  // namespace game
