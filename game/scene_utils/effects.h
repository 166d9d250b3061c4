#pragma once
// Small effects on their own object:
//   LightOnOff           while enabled, its light blinks: on 0.5 s, off 0.5 s
//                        (game seconds); disabled, it stays as it was
//   RocketCollision      on every collision: logs "Count+", lets its first child
//                        go (left where it is, no longer following) and goes off
//   AnimSpeedAdjustment  at the first activation, its clip `animName` plays at `animSpeed`
//   Player               walks along its forward axis at moveSpeed × "Vertical"
//                        and turns about its up axis at rotationSpeed × "Horizontal"
//                        (degrees), per second
#include <string>

#include "engine/core/reflection.h"
#include "engine/render/light.h"

namespace game {

class LightOnOff : public engine::Component {
 public:
  static constexpr float kHalfPeriodS = 0.5f;

  void on_enable() override;
  void on_disable() override { cancel_delayed_calls(); }
  void LightOn();
  void LightOff();

  static void reflect(engine::TypeBuilder<LightOnOff>& t) {
    t.op<&LightOnOff::LightOn>("LightOn").op<&LightOnOff::LightOff>("LightOff");
  }

 private:
  engine::Ref<engine::Light> light_;
};

class RocketCollision : public engine::Component {
 public:
  void on_collision_enter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<RocketCollision>&) {}
};

class AnimSpeedAdjustment : public engine::Component {
 public:
  std::string animName;
  float animSpeed = 1.f;  // times the clip's own speed, >= 0

  void on_start() override;

  static void reflect(engine::TypeBuilder<AnimSpeedAdjustment>& t) {
    t.field<&AnimSpeedAdjustment::animName>("animName").field<&AnimSpeedAdjustment::animSpeed>("animSpeed");
  }
};

class Player : public engine::Component {
 public:
  float moveSpeed = 20.f;      // m/s at a full "Vertical"
  float rotationSpeed = 30.f;  // degrees per second at a full "Horizontal"

  void update() override;

  static void reflect(engine::TypeBuilder<Player>& t) {
    t.field<&Player::moveSpeed>("moveSpeed").field<&Player::rotationSpeed>("rotationSpeed");
  }
};

}  // namespace game
