#pragma once
// The small components that tie scene objects to the gameplay mini-map (the
// rescue manager's VehicleMinimap):
//   AssignMapTarget  each time it is enabled, outside Stunt mode, the map follows its object
//   MapCheck         0.5 s after each enabling, switches its object's map marker on if the map is up
//   MapIconCheck     when its object goes away (disabled or destroyed), its map icon goes back to size 1
#include "engine/core/reflection.h"

namespace game {

class AssignMapTarget : public engine::Component {
 public:
  void on_enable() override;
  static void reflect(engine::TypeBuilder<AssignMapTarget>&) {}
};

class MapCheck : public engine::Component {
 public:
  // Not cancelled on disable: the check runs 0.5 s after every enabling.
  void on_enable() override { call_later(&MapCheck::CrossCheck, 0.5f); }
  void CrossCheck();
  static void reflect(engine::TypeBuilder<MapCheck>& t) { t.op<&MapCheck::CrossCheck>("CrossCheck"); }
};

class MapIconCheck : public engine::Component {
 public:
  void on_disable() override { reset_icon(); }
  void on_destroy() override { reset_icon(); }
  static void reflect(engine::TypeBuilder<MapIconCheck>&) {}

 private:
  void reset_icon();
};

}  // namespace game
