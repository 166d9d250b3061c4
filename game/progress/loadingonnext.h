#pragma once
// The loading overlay of the complete panel's next button: 8 s after each
// showing it goes on to the next level through the outcome panel handler.
#include "engine/core/reflection.h"

namespace game {

class Loadingonnext : public engine::Component {
 public:
  void on_enable() override { call_later(&Loadingonnext::off, 8.f); }
  void off();

  static void reflect(engine::TypeBuilder<Loadingonnext>& t) { t.op<&Loadingonnext::off>("off"); }
};

}  // namespace game
