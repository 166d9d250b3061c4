// The flight system of a flying vehicle: forward at its speed with no
// gravity, turning and climbing from the flying controls, and the single
// active instance.
#include <cmath>

#include "engine/control/flight_system.h"
#include "engine/ui/touch_controls.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// The shared scene: a floor and, at height 10, a vehicle with a box hull and a FlightSystem. The
// expected distances count 50 steps as one second, so speed 12 makes 12 m in steps(50).
class PhysicsFlight : public PhysicsFixture {
 protected:
  PhysicsFlight() {
    make_floor();
    vehicle = &world.create_object("FlyingAmbulance");
    vehicle->set_position(Vec3(0.f, 10.f, 0.f));
    auto& hull = vehicle->add_component<BoxCollider>();
    hull.size = Vec3(2.f, 1.5f, 4.f);
    flight = &vehicle->add_component<FlightSystem>();
  }

  GameObject* vehicle = nullptr;
  FlightSystem* flight = nullptr;
};

TEST_F(PhysicsFlight, MovesForwardAtItsSpeedWithNoGravity) {
  steps(50);
  EXPECT_EQ(vehicle->position(), Vec3(0.f, 10.f, 0.f));  // speed 0 hovers
  // The constructor adds only a collider and the FlightSystem, so a Rigidbody found here came with
  // the flight system. The ASSERT ends the test before the next line could dereference null.
  ASSERT_NE(vehicle->get_component<Rigidbody>(), nullptr);
  EXPECT_TRUE(vehicle->get_component<Rigidbody>()->is_kinematic);

  flight->set_speed(12.f);
  steps(50);
  EXPECT_NEAR(vehicle->position().z, 12.f, 1e-3f);
  EXPECT_NEAR(vehicle->position().x, 0.f, 1e-4f);
  EXPECT_NEAR(vehicle->position().y, 10.f, 1e-4f);
}

TEST_F(PhysicsFlight, FliesAlongTheHeadingTheGameGivesIt) {
  flight->set_speed(5.f);
  steps(10);
  // Moved from outside in mid-flight. A yaw of 90 degrees turns forward from +z to +x, so one
  // second at speed 5 leads from x 20 to 25; a system steering by its own old pose would fly on
  // along +z.
  vehicle->set_position_and_rotation(Vec3(20.f, 15.f, 0.f), quat_from_euler_deg(Vec3(0.f, 90.f, 0.f)));
  steps(50);
  EXPECT_NEAR(vehicle->position().x, 25.f, 1e-3f);
  EXPECT_NEAR(vehicle->position().z, 0.f, 1e-3f);
  EXPECT_NEAR(vehicle->position().y, 15.f, 1e-4f);
}

struct SteerCase {
  std::string name;
  std::function<void(World&, FlightSystem&)> hold;
  float turn;   // degrees after one second
  float climb;  // metres after one second
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SteerCase.
void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

class PhysicsFlightSteer : public PhysicsFlight, public testing::WithParamInterface<SteerCase> {};

TEST_P(PhysicsFlightSteer, TurnsAndClimbsFromTheFlyingControls) {
  const SteerCase& c = GetParam();
  c.hold(world, *flight);
  steps(50);
  EXPECT_NEAR(flight->heading_deg(), c.turn, 0.01f);
  EXPECT_NEAR(vehicle->position().y, 10.f + c.climb, 1e-3f);
  // Checks the heading against the real rotation. Dropping y takes out the climb, and atan2(x, z)
  // measures from +z towards +x, so 60 degrees gives about (0.87, 0, 0.5).
  Vec3 forward = vehicle->forward();
  forward.y = 0.f;
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.turn, 0.01f);
  if (c.turn != 0.f) {
    EXPECT_GT(std::abs(vehicle->right().y), 0.05f);  // banked into the turn
  }
}

void hold_stick(World& world, const Vec2& value) {
  world.create_object("FlyStick").add_component<OnScreenJoystick>().set_value(value);
}

// Full deflection, by stick or key, is worth 60 degrees and 6 m in the second flown; right and up
// are positive.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsFlightSteer,
    testing::Values(SteerCase{"StickRightTurnsRight", [](World& w, FlightSystem&) { hold_stick(w, {1.f, 0.f}); },
                              60.f, 0.f},
                    SteerCase{"StickLeftTurnsLeft", [](World& w, FlightSystem&) { hold_stick(w, {-1.f, 0.f}); },
                              -60.f, 0.f},
                    SteerCase{"StickUpClimbs", [](World& w, FlightSystem&) { hold_stick(w, {0.f, 1.f}); }, 0.f,
                              6.f},
                    SteerCase{"StickDownSinks", [](World& w, FlightSystem&) { hold_stick(w, {0.f, -1.f}); }, 0.f,
                              -6.f},
                    SteerCase{"KeyDTurnsRight", [](World& w, FlightSystem&) { w.input().set_key("d", true); }, 60.f,
                              0.f},
                    SteerCase{"KeyWClimbs", [](World& w, FlightSystem&) { w.input().set_key("w", true); }, 0.f, 6.f},
                    SteerCase{"ByCodeOverTheKeys",
                              [](World& w, FlightSystem& f) {
                                // The key alone would give +60. The result of -30, half the full
                                // rate to the left, shows that the steering set by code replaces
                                // the key and is not added to it.
                                w.input().set_key("d", true);
                                f.set_steer_input({-0.5f, 0.f});
                              },
                              -30.f, 0.f}),
    [](const testing::TestParamInfo<SteerCase>& info) { return info.param.name; });

TEST_F(PhysicsFlight, StaysWithinItsAltitudeBand) {
  flight->max_altitude = 12.f;
  flight->min_altitude = 4.f;
  // Without the band, two seconds of climbing at 6 m/s would lead from 10 to 22, and the four
  // seconds of sinking after it from 12 to -12. Both runs are long enough to press against their
  // limit.
  hold_stick(world, {0.f, 1.f});
  steps(100);
  EXPECT_FLOAT_EQ(vehicle->position().y, 12.f);
  world.find("FlyStick")->get_component<OnScreenJoystick>()->set_value({0.f, -1.f});
  steps(200);
  EXPECT_FLOAT_EQ(vehicle->position().y, 4.f);
}

TEST_F(PhysicsFlight, TheActiveOneIsTheLastEnabledThatIsStillLive) {
  EXPECT_EQ(FlightSystem::active(), flight);
  GameObject& second = world.create_object("Second");
  auto& other = second.add_component<FlightSystem>();
  EXPECT_EQ(FlightSystem::active(), &other);
  second.set_active(false);
  EXPECT_EQ(FlightSystem::active(), flight);
  second.set_active(true);
  EXPECT_EQ(FlightSystem::active(), &other);
  flight->set_enabled(false);
  flight->set_enabled(true);
  EXPECT_EQ(FlightSystem::active(), flight);  // enabled again last
  world.destroy(*vehicle);
  EXPECT_EQ(FlightSystem::active(), &other);
  world.destroy(second);
  EXPECT_EQ(FlightSystem::active(), nullptr);
}

TEST_F(PhysicsFlight, FlyingIntoAStaticTriggerEntersIt) {
  // The box reaches from z 17 to 23 and the hull 2 m ahead of its centre, so they meet at z 15.
  // The 60 steps cover 24 m, well past that point.
  GameObject& zone = make_box("PickCollider", Vec3(0.f, 10.f, 20.f), Vec3(6.f), true);
  probe(zone);
  flight->set_speed(20.f);
  steps(60);
  const Entries got = take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "PickCollider:enter FlyingAmbulance");
}

}  // namespace
}  // namespace engine::physics_test
