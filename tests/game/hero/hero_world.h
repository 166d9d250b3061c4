#pragma once
// A rescue world for the hero and vehicle tests: the generated gameplay scene
// with the physics contact dispatch plugged in (contacts made by hand only),
// an outcome panel handler, a populated flying switcher, and colliders added
// to the bodies and zones that meet.
//
//   HeroWorld w;
//   w.choose_level(1, 0);
//   w.start();
//   w.manager().GamePlay();
//   w.touch(w.ambulance_collider(), w.zone_collider("PickCollider"));
#include <gtest/gtest.h>

#include <string>

#include "engine/control/flight_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/minimap.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"

namespace rh_test {

class HeroWorld : public RescueWorld {
 public:
  static constexpr int kFlyingModels = 4;

  HeroWorld() { world.add_system(&physics); }
  ~HeroWorld() override {
    const std::vector<engine::GameObject*> roots = world.roots();
    for (engine::GameObject* r : roots) world.destroy(*r);
    world.remove_system(&physics);
  }

  engine::PhysicsWorld physics;

  // Loads the scene, runs the level start and adds the outcome panels and the flying ambulance.
  void start(const RescueScene& options = {}) {
    load(options);
    add_outcome_panels();
    add_flying_ambulance();
    world.step_frame(kFrame);
  }

  // A collider on `object` (one is added the first time).
  static engine::Collider& collider_of(engine::GameObject& object, bool trigger) {
    if (auto* existing = object.get_component<engine::BoxCollider>()) return *existing;
    auto& box = object.add_component<engine::BoxCollider>();
    box.is_trigger = trigger;
    return box;
  }
  engine::Collider& hero_collider() { return collider_of(hero(), false); }
  engine::Collider& ambulance_collider() { return collider_of(*manager().Ambulance, false); }
  engine::Collider& flying_collider() { return collider_of(object("FlyingAmbulance"), false); }
  // The live zone with this tag; fails the test when there is none.
  engine::Collider& zone_collider(const std::string& tag) {
    engine::GameObject* zone = world.find_with_tag(tag);
    if (!zone) throw std::runtime_error("no live zone tagged " + tag);
    return collider_of(*zone, true);
  }

  // Makes the contact and steps until the physics has delivered its enter.
  void touch(engine::Collider& a, engine::Collider& b) {
    physics.begin_contact(a, b);
    const double made = world.time().game_time;
    while (world.time().game_time < made + 0.02 + 1e-6) world.step_frame(kFrame);
  }
  // Steps until `seconds` of game time have passed since `since`.
  void until(double since, double seconds) {
    while (world.time().game_time < since + seconds) world.step_frame(kFrame);
  }

  game::KX_FlyingCarController& switcher() {
    return *object("FlyingSwitcher").get_component<game::KX_FlyingCarController>();
  }
  engine::GameObject* minimap_follows() {
    return object("VehicleMinimap").get_component<engine::MiniMapController>()->follow.get();
  }

 private:
  void add_outcome_panels() {
    engine::GameObject& outcome = world.create_object("Outcome");
    engine::GameObject& complete = world.create_object("Complete", &outcome);
    complete.set_active(false);
    engine::GameObject& banner = world.create_object("Banner", &outcome);
    auto& handler = outcome.add_component<game::KX_Ui_Handler>();
    handler.Complete_Pannel = complete;
    handler.Banner = banner;
  }

  // The flying root (hidden, with its flight system and an AmbulanceController),
  // one flying model per ambulance number, and the two control sets and buttons.
  void add_flying_ambulance() {
    game::KX_FlyingCarController& s = switcher();
    engine::GameObject& root = world.create_object("FlyingAmbulance");
    root.set_position({30.f, 12.f, -8.f});
    root.add_component<engine::FlightSystem>();
    root.add_component<game::AmbulanceController>();
    s.FlyingAmbulance.clear();
    for (int k = 0; k < kFlyingModels; ++k) {
      engine::GameObject& model = world.create_object("Model" + std::to_string(k), &root);
      model.set_active(false);
      s.FlyingAmbulance.push_back(model);
    }
    root.set_active(false);
    s.MianFlyingAmbulance = root;
    engine::GameObject& fly_pad = world.create_object("FlyControls");
    fly_pad.set_active(false);
    s.FlyControls.push_back(fly_pad);
    s.GroundControls.push_back(world.create_object("GroundControls"));
    s.ambulance.push_back(world.create_object("AmbulanceShadow"));
    s.FlyButton = world.create_object("FlyButton");
    engine::GameObject& ground_button = world.create_object("GroundButton");
    ground_button.set_active(false);
    s.GroundButton = ground_button;
    s.flyingspeed = 25.f;
  }
};

}  // namespace rh_test
