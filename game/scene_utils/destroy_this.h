#pragma once
// A short-lived object (a shot, a spark): it destroys itself 4 game seconds
// after it is first activated, or at once on its first collision.
#include "engine/core/reflection.h"

namespace game {

class DestroyThis : public engine::Component {
 public:
  static constexpr float kLifetime = 4.f;  // game seconds

  void on_start() override { call_later(&DestroyThis::DestroyIt, kLifetime); }
  void on_collision_enter(engine::Collider&) override { DestroyIt(); }
  void on_destroy() override { cancel_delayed_calls(); }

  void DestroyIt();

  static void reflect(engine::TypeBuilder<DestroyThis>& t) { t.op<&DestroyThis::DestroyIt>("DestroyIt"); }
};

}  // namespace game
