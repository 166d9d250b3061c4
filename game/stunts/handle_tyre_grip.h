#pragma once
// On each stunt car: road grip. For the first 0.3 s it runs while enabled
// (`airTime`) every physics step pushes against sideways sliding and presses
// the car down in proportion to its forward speed; past 0.3 s it pulls the
// car down with twice the gravity on top of its own, so the car sticks to
// the course. The course's "stunt_on" zones disable it (jumps fly under
// plain gravity) and "stunt_off" zones enable it again (HeroStunt).
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

class HandleTyreGrip : public engine::Component {
 public:
  static constexpr float kGripTime = 0.3f;    // seconds of airTime with grip forces
  static constexpr float kSideFactor = -140.f;
  static constexpr float kExtraGravity = 2.f;  // times gravity, past kGripTime

  float airTime = 0.f;       // seconds run while enabled
  float xVel = 0.f;          // m/s sideways in the car's own frame
  float zVel = 0.f;          // m/s forward in the car's own frame
  float tireGrip = 1000.f;
  float downforce = 55000.f;

  void on_start() override { xVel = zVel = 0.f; }
  void update() override;
  void fixed_update() override;

  static void reflect(engine::TypeBuilder<HandleTyreGrip>& t) {
    t.field<&HandleTyreGrip::airTime>("airTime")
        .field<&HandleTyreGrip::xVel>("xVel")
        .field<&HandleTyreGrip::zVel>("zVel")
        .field<&HandleTyreGrip::tireGrip>("tireGrip")
        .field<&HandleTyreGrip::downforce>("downforce")
        .validator<&HandleTyreGrip::check>();
  }
  static void check(const HandleTyreGrip& grip, std::vector<std::string>& problems);
};

}  // namespace game
