#pragma once
// Contact triggers for a car driven in a scene (tagged "DrivingCar"); any
// other object coming in is ignored. Both log "hit In" first.
//   HitAnimal  the car's first child plays "Death"
//   Hitcar     the car's state machine gets "Count" 2; when the City car
//              crash scene (CutScene4) is in the scene, its Drivers[1] shows
//              and its carMat gets its breakTexture
#include "engine/core/reflection.h"

namespace game {

class HitAnimal : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<HitAnimal>&) {}
};

class Hitcar : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<Hitcar>&) {}

 private:
  void break_the_crash_car();
};

}  // namespace game
