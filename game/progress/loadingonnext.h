#pragma once
// The loading overlay of the complete panel's next button: 8 s after each
// showing it goes on to the next level through the outcome panel handler.
// Shown again, it starts its 8 s afresh: the earlier timer is dropped, so one
// showing never goes on twice or early.
#include "engine/core/reflection.h"

namespace game {

class Loadingonnext : public engine::Component {
 public:
  static constexpr float kShowS = 8.f;

  void on_enable() override {
    cancel_delayed_calls();
    call_later(&Loadingonnext::off, kShowS);
  }
  void off();

  static void reflect(engine::TypeBuilder<Loadingonnext>& t) { t.op<&Loadingonnext::off>("off"); }
};

}  // namespace game
