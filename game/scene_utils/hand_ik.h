#pragma once
// Hand inverse kinematics switched by the scene.
//
// IKHandler, beside the figure's state machine (`animator`), sets its hand
// goals in every IK pass: with ikActive, both hands go to the markers
// leftHand and rightHand (position and rotation, full weight); without, the
// goals have no weight and the animation alone poses the hands.
//
// EnableIK sets ikActive of the IKHandler on its own object or its nearest
// ancestor while it is enabled, and clears it when disabled; with no
// IKHandler there, it does nothing.
#include "engine/anim/animator.h"
#include "engine/core/reflection.h"

namespace game {

class IKHandler : public engine::Component {
 public:
  bool ikActive = false;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> rightHand, leftHand;  // the hands' targets

  void on_animator_ik(engine::Animator& posed, int layer) override;

  static void reflect(engine::TypeBuilder<IKHandler>& t);
};

class EnableIK : public engine::Component {
 public:
  void on_enable() override { set_handler(true); }
  void on_disable() override { set_handler(false); }
  static void reflect(engine::TypeBuilder<EnableIK>&) {}

 private:
  void set_handler(bool active);
};

}  // namespace game
