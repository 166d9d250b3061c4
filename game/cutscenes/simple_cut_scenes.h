#pragma once
// The two level cut scenes that tell no incident of their own: CutScene6
// hides the skip button and brings up the briefing 3 game seconds later
// (its one delayed call survives the scene being left: it only shows the
// panel); CutScene11 does nothing at all, so whatever the scene data moves
// plays until the player skips it.
#include "engine/core/reflection.h"

namespace game {

class CutScene6 : public engine::Component {
 public:
  static constexpr float kInstructionDelayS = 3.f;  // game seconds

  engine::Ref<engine::GameObject> skipBt;

  void on_start() override;
  // Delayed call: the briefing, if there is a rescue manager.
  void OnInstruction();

  static void reflect(engine::TypeBuilder<CutScene6>& t);
};

class CutScene11 : public engine::Component {
 public:
  // Named for the scene data; it does nothing.
  void StartLevel() {}

  static void reflect(engine::TypeBuilder<CutScene11>& t) { t.op<&CutScene11::StartLevel>("StartLevel"); }
};

}  // namespace game
