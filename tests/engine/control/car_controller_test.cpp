// The car controller on Bullet's raycast vehicle: driving from code and from
// the player's controls, the control flag, parking, the player vehicle, and
// the follow camera behind it.
#include <cmath>
#include <functional>

#include "engine/control/car_controller.h"
#include "engine/control/vehicle_follow_camera.h"
#include "engine/physics/bullet_backend.h"
#include "engine/ui/touch_controls.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// Gives each test one car, already settled on a floor and with no player vehicle registered. Tests
// then set an input, advance the world with steps() at 50 steps to the second, and read back the
// position, the speed or Bullet's vehicle counts.
class PhysicsCar : public PhysicsFixture {
 protected:
  PhysicsCar() {
    // controllable is static and outlives a test, so a car registered by an earlier case would
    // still count as the player's here. The destructor clears it again for whatever runs next in
    // the process.
    CarController::controllable.reset();
    make_floor(200.f);
    car_object = &make_car("Ambulance", Vec3(0.f));
    car = car_object->get_component<CarController>();
    settle();
  }
  ~PhysicsCar() override { CarController::controllable.reset(); }

  GameObject& make_car(const std::string& name, const Vec3& at) {
    GameObject& o = world.create_object(name);
    // Starts the car 0.4 m above its place so that it drops onto its wheels; callers that need it
    // at rest must step the world first.
    o.set_position(at + Vec3(0.f, 0.4f, 0.f));
    auto& hull = o.add_component<BoxCollider>();
    hull.size = Vec3(1.8f, 0.8f, 4.2f);
    // The box is 0.8 m high and centred 0.8 m above the object's origin, so its underside is 0.4 m
    // above that origin.
    hull.center = Vec3(0.f, 0.8f, 0.f);
    add_body(o, false, 1500.f);
    o.add_component<CarController>();
    return o;
  }
  // Lets the car drop onto its wheels and come to rest.
  void settle() { steps(60); }
  float speed() const { return car->forward_speed_mps(); }

  GameObject* car_object = nullptr;
  CarController* car = nullptr;
};

TEST_F(PhysicsCar, StandsOnItsFourWheels) {
  EXPECT_EQ(systems.bullet().vehicle_count(), 1u);
  EXPECT_TRUE(car->report().simulated);
  EXPECT_EQ(car->report().wheels_on_ground, 4);
  EXPECT_LT(std::abs(speed()), 0.05f);
  // On its springs: the hull clear of the floor.
  EXPECT_GT(car_object->position().y + 0.4f, 0.2f);
  EXPECT_NEAR(car_object->up().y, 1.f, 1e-3f);
}

TEST_F(PhysicsCar, DrivesForwardUnderThrottleAndStopsObeyingWithItsControlFlagOff) {
  car->set_drive_input(1.f, 0.f);
  steps(150);
  EXPECT_GT(speed(), 12.f);
  EXPECT_GT(car_object->position().z, 15.f);
  EXPECT_NEAR(car_object->position().x, 0.f, 0.2f);
  EXPECT_EQ(car->report().wheels_on_ground, 4);

  car->control = false;  // the throttle is still held
  steps(150);
  EXPECT_LT(std::abs(speed()), 0.1f);
  // A low speed could still hide a slow creep, so the position is also compared across two more
  // seconds.
  const Vec3 parked = car_object->position();
  steps(100);
  EXPECT_LT(glm::distance(car_object->position(), parked), 0.05f);

  // No new drive input is given: the throttle set at the start has to take hold again by itself
  // once the flag is back.
  car->control = true;
  steps(50);
  EXPECT_GT(speed(), 3.f);
}

struct SteerCase {
  std::string name;
  float steer;
  float side;  // +1: ends up heading and standing toward +x; -1 toward -x
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCarSteer : public PhysicsCar, public testing::WithParamInterface<SteerCase> {};

TEST_P(PhysicsCarSteer, TurnsTheWayItIsSteered) {
  const SteerCase& c = GetParam();
  car->set_drive_input(1.f, c.steer);
  steps(50);  // a second: well short of a half turn
  // Multiplying by side lets one check serve both directions: for Left, a forward x of -0.3 times
  // -1 gives 0.3, which passes.
  EXPECT_GT(car_object->forward().x * c.side, 0.2f);
  EXPECT_GT(car_object->position().x * c.side, 0.3f);
  // A unit forward vector with z above 0.5 is still within 60 degrees of its starting direction.
  EXPECT_GT(car_object->forward().z, 0.5f);
  EXPECT_NEAR(car_object->up().y, 1.f, 0.05f);  // no roll-over
}

// The last argument names each case from its parameter. GoogleTest needs these names to be unique
// and made of letters and digits, so a new case must not have spaces in its name.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCarSteer,
                         testing::Values(SteerCase{"Right", 0.6f, 1.f}, SteerCase{"Left", -0.6f, -1.f}),
                         [](const testing::TestParamInfo<SteerCase>& info) { return info.param.name; });

TEST_F(PhysicsCar, ReversesSlowlyFromStandingButBrakesFirstWhenRollingForward) {
  car->set_drive_input(1.f, 0.f);
  steps(100);
  const float rolling = speed();
  // The same input brakes a car that rolls forward and drives it backward once it has stopped. The
  // first 0.2 s must take off more than 2 m/s without stopping it, and the next six seconds must
  // end in reverse.
  car->set_drive_input(-1.f, 0.f);
  steps(10);
  EXPECT_LT(speed(), rolling - 2.f);  // braking, still forward
  EXPECT_GT(speed(), 0.f);
  steps(300);
  EXPECT_LT(speed(), -3.f);
  // The limit is in km/h and the speed in m/s, hence the 3.6: a limit of 18 would be 5 m/s, and
  // the check would then allow down to -5.5.
  EXPECT_GT(speed(), -car->max_reverse_kmh / 3.6f - 0.5f);  // capped
}

TEST_F(PhysicsCar, DisabledControllerHoldsItsBrakes) {
  car->set_drive_input(1.f, 0.f);
  steps(100);
  // Disabling the component is not the same as deactivating its object: the vehicle stays in
  // Bullet with its brakes on, even though the throttle input was never released.
  car->set_enabled(false);
  steps(150);
  EXPECT_LT(std::abs(speed()), 0.1f);
  EXPECT_EQ(systems.bullet().vehicle_count(), 1u);  // still on its wheels
}

TEST_F(PhysicsCar, KinematicChassisLeavesTheWheelsIdle) {
  // A kinematic body does not answer to forces, so wheels could not push it. The vehicle is
  // expected to leave Bullet, and the report to say that it is not simulated.
  car_object->get_component<Rigidbody>()->set_kinematic(true);
  car->set_drive_input(1.f, 0.f);
  const Vec3 parked = car_object->position();
  steps(50);
  EXPECT_EQ(systems.bullet().vehicle_count(), 0u);
  EXPECT_FALSE(car->report().simulated);
  // Compared exactly, without a tolerance, because nothing should move the chassis while it is
  // kinematic.
  EXPECT_EQ(car_object->position(), parked);

  // The throttle set above is still held, so the car must get its vehicle back and drive off
  // without further input.
  car_object->get_component<Rigidbody>()->set_kinematic(false);
  steps(100);
  EXPECT_EQ(systems.bullet().vehicle_count(), 1u);
  EXPECT_GT(car_object->position().z, parked.z + 2.f);
}

struct DriverCase {
  std::string name;
  std::function<void(World&)> hold;
  bool other_car_registered;  // another vehicle is the player's
  float direction;            // +1 forward, -1 backward, 0 stays
};
void PrintTo(const DriverCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCarDriver : public PhysicsCar, public testing::WithParamInterface<DriverCase> {};

// Makes a new button object on each call and leaves it pressed, so the control stays held until
// the test ends. Calling it twice holds two controls together.
void press(World& world, const char* control) {
  auto& button = world.create_object(std::string("Button ") + control).add_component<OnScreenButton>();
  button.control = control;
  button.set_pressed(true);
}

TEST_P(PhysicsCarDriver, TheRegisteredPlayerVehicleAnswersThePlayersControls) {
  const DriverCase& c = GetParam();
  // Exactly one car is registered in each case. When it is the other one, 10 m to the side, the
  // car under test must ignore the player's controls although its own control flag has not been
  // touched.
  if (c.other_car_registered) {
    make_car("Other", Vec3(10.f, 0.f, 0.f)).get_component<CarController>()->register_as_player_vehicle();
  } else {
    car->register_as_player_vehicle();
  }
  steps(10);
  // Taken after registration and before the control is held, so that settling does not count as
  // movement.
  const float from = car_object->position().z;
  c.hold(world);
  steps(100);
  const float moved = car_object->position().z - from;
  if (c.direction > 0.f) {
    EXPECT_GT(moved, 3.f);
  } else if (c.direction < 0.f) {
    EXPECT_LT(moved, -1.f);
  } else {
    EXPECT_NEAR(moved, 0.f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCarDriver,
    testing::Values(DriverCase{"AccelerateButton", [](World& w) { press(w, "accelerate"); }, false, 1.f},
                    DriverCase{"KeyW", [](World& w) { w.input().set_key("w", true); }, false, 1.f},
                    DriverCase{"ArrowUp", [](World& w) { w.input().set_key("up", true); }, false, 1.f},
                    DriverCase{"BrakeButtonReversesFromStanding", [](World& w) { press(w, "brake"); }, false, -1.f},
                    DriverCase{"KeyS", [](World& w) { w.input().set_key("s", true); }, false, -1.f},
                    DriverCase{"SpaceHoldsTheBrakesOverThrottle",
                               [](World& w) {
                                 // The accelerate button alone drives the car off, as the first
                                 // case shows, so standing still here means that space wins over
                                 // it.
                                 press(w, "accelerate");
                                 w.input().set_key("space", true);
                               },
                               false, 0.f},
                    DriverCase{"AnotherCarIsThePlayers", [](World& w) { press(w, "accelerate"); }, true, 0.f}),
    [](const testing::TestParamInfo<DriverCase>& info) { return info.param.name; });

TEST_F(PhysicsCar, WithNoPlayerVehicleRegisteredEveryCarWithControlListens) {
  // The fixture has cleared controllable and nothing is registered here, which is what separates
  // this test from the AnotherCarIsThePlayers case.
  press(world, "accelerate");
  steps(100);
  EXPECT_GT(car_object->position().z, 3.f);
}

TEST_F(PhysicsCar, SteeringButtonsTurnTheCar) {
  press(world, "accelerate");
  press(world, "left");
  steps(50);
  // Left is toward -x, the same sense as a negative steer given from code.
  EXPECT_LT(car_object->forward().x, -0.2f);
  EXPECT_GT(car_object->forward().z, 0.5f);
}

TEST_F(PhysicsCar, LeavesTheSimulationWithItsObjectAndComesBack) {
  // Takes both the vehicle and its chassis out of Bullet. The floor is still active, so the body
  // count of zero also shows that the floor is not counted as a body.
  car_object->set_active(false);
  steps(2);
  EXPECT_EQ(systems.bullet().vehicle_count(), 0u);
  EXPECT_EQ(systems.bullet().body_count(), 0u);
  car_object->set_active(true);
  car->set_drive_input(1.f, 0.f);
  steps(100);
  EXPECT_EQ(systems.bullet().vehicle_count(), 1u);
  EXPECT_GT(speed(), 3.f);
  // Destroying the object is the second way out of the simulation. Treat car and car_object as
  // gone from here on; the last check asks only the backend.
  world.destroy(*car_object);
  steps(2);
  EXPECT_EQ(systems.bullet().vehicle_count(), 0u);
}

// A parked car comes to rest (its wheels idle, its chassis asleep) and wakes
// for whatever would move it.
TEST_F(PhysicsCar, ComesToRestWhereItStandsOnItsWheels) {
  const Vec3 parked = car_object->position();
  // Turns the rest delay from seconds into steps and adds ten as a margin, which also covers the
  // fraction lost in the cast. A delay of 2 s at 0.02 s a step would give 110 steps.
  steps(static_cast<int>(kCarRestAfterS / kStep) + 10);
  // A resting vehicle is still a vehicle: it appears in both counts and goes on reporting its
  // wheels as on the ground.
  EXPECT_EQ(systems.bullet().resting_vehicle_count(), 1u);
  EXPECT_EQ(systems.bullet().vehicle_count(), 1u);
  EXPECT_TRUE(car->report().simulated);
  EXPECT_EQ(car->report().wheels_on_ground, 4);
  steps(100);
  EXPECT_LT(glm::distance(car_object->position(), parked), 0.01f);
}

// Declared ahead because WakeCase takes the fixture by reference while the fixture's base needs
// the complete WakeCase.
class PhysicsCarAtRest;
struct WakeCase {
  std::string name;
  std::function<void(PhysicsCarAtRest&)> disturb;
  // Given where the car rested: whether it has moved as it should.
  std::function<bool(PhysicsCarAtRest&, const Vec3&)> moved;
};
void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }

// The using declarations make the fixture's protected members public, since the lambdas in the
// cases are not members and could not reach them otherwise.
class PhysicsCarAtRest : public PhysicsCar, public testing::WithParamInterface<WakeCase> {
 public:
  Rigidbody& body() { return *car_object->get_component<Rigidbody>(); }
  Vec3 at() const { return car_object->position(); }
  using PhysicsCar::car;
  using PhysicsCar::car_object;
  using PhysicsCar::make_car;
  using PhysicsCar::speed;
  using PhysicsCar::world;
};

TEST_P(PhysicsCarAtRest, WakesForWhatWouldMoveIt) {
  steps(static_cast<int>(kCarRestAfterS / kStep) + 10);
  // Stops here if the car is not at rest; the disturbance would otherwise move a car that was
  // awake anyway and prove nothing about waking.
  ASSERT_EQ(systems.bullet().resting_vehicle_count(), 1u);
  const Vec3 rested_at = at();
  GetParam().disturb(*this);
  steps(100);
  EXPECT_TRUE(GetParam().moved(*this, rested_at)) << "now at " << testing::PrintToString(at());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCarAtRest,
    testing::Values(
        WakeCase{"Throttle", [](PhysicsCarAtRest& t) { t.car->set_drive_input(1.f, 0.f); },
                 [](PhysicsCarAtRest& t, const Vec3&) { return t.speed() > 3.f; }},
        WakeCase{"FloorTakenAway", [](PhysicsCarAtRest& t) { t.world.find("Floor")->set_active(false); },
                 [](PhysicsCarAtRest& t, const Vec3& rested) { return t.at().y < rested.y - 2.f; }},
        // Dropped back onto its wheels where it was put.
        WakeCase{"LiftedByTheGame",
                 [](PhysicsCarAtRest& t) { t.car_object->set_position(t.at() + Vec3(0.f, 3.f, 2.f)); },
                 [](PhysicsCarAtRest& t, const Vec3& rested) {
                   // The lift is 3 m up and 2 m along z. Height must return to its resting value
                   // while z keeps the change: rested at z = 0, the car must end between 1.95 and
                   // 2.05.
                   return std::abs(t.at().y - rested.y) < 0.05f && std::abs(t.at().z - rested.z - 2.f) < 0.05f &&
                          t.car->report().wheels_on_ground == 4;
                 }},
        WakeCase{"GivenASpeed", [](PhysicsCarAtRest& t) { t.body().velocity = Vec3(0.f, 0.f, 6.f); },
                 [](PhysicsCarAtRest& t, const Vec3& rested) { return t.at().z > rested.z + 0.5f; }},
        WakeCase{"PushedSideways",
                 [](PhysicsCarAtRest& t) { t.body().add_force(Vec3(t.body().mass * 400.f, 0.f, 0.f)); },
                 [](PhysicsCarAtRest& t, const Vec3& rested) { return t.at().x > rested.x + 0.1f; }},
        WakeCase{"RunIntoByAnotherCar",
                 [](PhysicsCarAtRest& t) {
                   // Starts 12 m behind the resting car and drives toward +z. With hulls 4.2 m
                   // long, it has 7.8 m to cover before they touch.
                   t.make_car("Other", Vec3(0.f, 0.f, -12.f)).get_component<CarController>()->set_drive_input(1.f, 0.f);
                 },
                 [](PhysicsCarAtRest& t, const Vec3& rested) { return t.at().z > rested.z + 0.5f; }}),
    [](const testing::TestParamInfo<WakeCase>& info) { return info.param.name; });

// Adds a camera with no target to the settled car, so each test chooses whether to set one or to
// rely on the registered player vehicle.
class PhysicsFollowCamera : public PhysicsCar {
 protected:
  PhysicsFollowCamera() {
    camera_object = &world.create_object("VehicleCamera");
    camera = &camera_object->add_component<VehicleFollowCamera>();
  }
  // Where the camera settles behind (or, reversed, ahead of) the car.
  Vec3 settled(float side) const {
    // Forward is flattened and then normalised again, so a car pitching on its springs changes
    // neither the expected distance nor the expected height.
    Vec3 forward = car_object->forward();
    forward.y = 0.f;
    return car_object->position() - glm::normalize(forward) * camera->distance * side + kUp * camera->height;
  }
  void expect_looking_at_the_car() const {
    const Vec3 to_car = car_object->position() + kUp * camera->look_height - camera_object->position();
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees of error.
    EXPECT_GT(glm::dot(camera_object->forward(), glm::normalize(to_car)), 0.999f);
  }

  GameObject* camera_object = nullptr;
  VehicleFollowCamera* camera = nullptr;
};

TEST_F(PhysicsFollowCamera, FollowsBehindItsTargetAndLooksAtIt) {
  camera->set_target(car_object);
  steps(1);
  EXPECT_LT(glm::distance(camera_object->position(), settled(1.f)), 1e-3f);  // snapped into place
  expect_looking_at_the_car();

  car->set_drive_input(1.f, 0.3f);
  steps(100);
  car->set_drive_input(0.f, 0.f);
  car->control = false;  // stop, then let the camera catch up
  steps(150);
  // The tolerance is wider than the 1 mm used after a snap, because here the camera has been
  // catching up with a moving car.
  EXPECT_LT(glm::distance(camera_object->position(), settled(1.f)), 0.05f);
  expect_looking_at_the_car();
}

TEST_F(PhysicsFollowCamera, ReverseCameraLooksBackFromAhead) {
  camera->set_target(car_object);
  // The flag is set on the car and not on the camera, which has to pick it up from its target.
  car->reverse_camera = true;
  steps(100);
  EXPECT_LT(glm::distance(camera_object->position(), settled(-1.f)), 0.05f);
  expect_looking_at_the_car();
}

TEST_F(PhysicsFollowCamera, WithoutATargetFollowsThePlayerVehicle) {
  const Vec3 start = camera_object->position();
  steps(5);
  // With no target and no registered vehicle the camera must not move at all, so the positions are
  // compared exactly.
  EXPECT_EQ(camera_object->position(), start);  // nothing to follow: stays
  // Registering the car is enough: the camera adopts it without set_target and is in place after a
  // single step.
  car->register_as_player_vehicle();
  steps(1);
  EXPECT_LT(glm::distance(camera_object->position(), settled(1.f)), 1e-3f);
}

TEST_F(PhysicsFollowCamera, SnapsToANewTarget) {
  camera->set_target(car_object);
  steps(5);
  // The new target is 30 m away, so being within 1 mm of its place after one step can only come
  // from a jump.
  GameObject& other = make_car("Other", Vec3(30.f, 0.f, 0.f));
  camera->set_target(&other);
  steps(1);
  // settled() works from the fixture's own car, so the expected place behind the other one is
  // worked out again here. It is read after the step because this car is still dropping onto its
  // wheels.
  Vec3 forward = other.forward();
  forward.y = 0.f;
  const Vec3 behind_other = other.position() - glm::normalize(forward) * camera->distance + kUp * camera->height;
  EXPECT_LT(glm::distance(camera_object->position(), behind_other), 1e-3f);
}

}  // namespace
}  // namespace engine::physics_test
