#pragma once
// On every working point: a new working point removes the one before it and
// takes the guide arrows.
#include "engine/core/reflection.h"

namespace game {

class WorkingCheck : public engine::Component {
 public:
  bool once = false;  // set by the hero on first entry, so the arrival runs once

  void on_enable() override;

  static void reflect(engine::TypeBuilder<WorkingCheck>& t) { t.field<&WorkingCheck::once>("once"); }
};

// On the working panel: 5 s after it is shown it hides itself and begins the
// next step; hidden early, it begins nothing.
class OffWorkingPanel : public engine::Component {
 public:
  void on_enable() override { call_later(&OffWorkingPanel::OffIt, 5.f); }
  void on_disable() override { cancel_delayed_calls(); }
  void OffIt();

  static void reflect(engine::TypeBuilder<OffWorkingPanel>& t) { t.op<&OffWorkingPanel::OffIt>("OffIt"); }
};

}  // namespace game
