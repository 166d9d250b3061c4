// Rigid bodies in Bullet: gravity, resting on static shapes of every kind,
// drag, added forces, kinematic bodies, placement by the game, and bodies
// and colliders joining and leaving the simulation.
#include <cmath>

#include "engine/physics/bullet_backend.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// Drives a small world in fixed steps of 0.02 s and checks where Bullet leaves each object. A test
// builds objects, calls steps(), then reads the results back through GameObject positions and
// Rigidbody velocities, so data goes from game objects into the simulation and back again. The
// parameterized suites run one body of test code over a table of cases, with the expected value
// worked out by hand in each row. Changes made between calls to steps() count as the game's own
// placement, and the tests check that the next step takes them over.
class PhysicsBodies : public PhysicsFixture {};

// Velocity is exact after n steps, but position is not: Bullet updates speed before it moves the
// body, so the fall runs ahead of the closed formula by about half of g * t * kStep. With g at
// 9.81 and t at 0.5 that is 0.049 m, which is why the position tolerance is 0.06 and the velocity
// tolerance far smaller.
TEST_F(PhysicsBodies, DynamicBodyFallsUnderGravityAndAWeightlessOneFloats) {
  GameObject& falling = make_box("Falling", Vec3(0.f, 10.f, 0.f), Vec3(0.5f));
  add_body(falling, false);
  GameObject& floating = make_box("Floating", Vec3(5.f, 10.f, 0.f), Vec3(0.5f));
  add_body(floating, false).use_gravity = false;
  steps(25);  // 0.5 s
  const float t = 25 * kStep;
  EXPECT_NEAR(falling.get_component<Rigidbody>()->velocity.y, BulletBackend::kGravity * t, 1e-3f);
  EXPECT_NEAR(falling.position().y, 10.f + 0.5f * BulletBackend::kGravity * t * t, 0.06f);
  EXPECT_FLOAT_EQ(floating.position().y, 10.f);
  EXPECT_FLOAT_EQ(floating.get_component<Rigidbody>()->velocity.y, 0.f);
}

struct RestCase {
  // Becomes part of the test's name through the generator at the end of the table, so it must be
  // unique there and hold only letters, digits and underscores.
  std::string name;
  bool mesh_floor;  // a MeshCollider quad instead of a static box
  std::function<void(GameObject&)> shape;
  Vec3 scale;
  // Follows from a floor surface at y = 0: half the scaled height of the shape, less the scaled
  // offset of its centre.
  float rest_y;  // where the object's origin comes to rest
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of its type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }

class PhysicsBodiesRest : public PhysicsBodies, public testing::WithParamInterface<RestCase> {};

// Four seconds of stepping cover the fall from y = 3 and the settling after it. The height
// tolerance leaves room for the small gap or overlap a contact solver keeps between touching
// shapes.
TEST_P(PhysicsBodiesRest, DroppedBodyComesToRestOnTheStaticFloor) {
  const RestCase& c = GetParam();
  if (c.mesh_floor) {
    GameObject& floor = world.create_object("Floor");
    // The quad lies at y = 0, level with the top of the box floor, so both kinds of floor share
    // the same expected heights.
    floor.add_component<MeshCollider>().add_quad(Vec3(-20.f, 0.f, -20.f), Vec3(-20.f, 0.f, 20.f),
                                                 Vec3(20.f, 0.f, 20.f), Vec3(20.f, 0.f, -20.f));
  } else {
    make_floor();
  }
  GameObject& o = world.create_object("Dropped");
  o.set_position(Vec3(0.f, 3.f, 0.f));
  o.set_local_scale(c.scale);
  c.shape(o);
  add_body(o, false);
  steps(200);
  EXPECT_NEAR(o.position().y, c.rest_y, 0.03f);
  EXPECT_LT(std::abs(o.get_component<Rigidbody>()->velocity.y), 0.05f);  // a capsule on its side may roll
}

// The two raised boxes tell apart how centre and scale combine. At scale 2 a centre of 0.5 becomes
// 1 and the half height becomes 1, so the bottom is at the origin and rest_y is 0; an unscaled
// centre would leave the origin at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBodiesRest,
    testing::Values(
        RestCase{"Box", false, [](GameObject& o) { o.add_component<BoxCollider>(); }, Vec3(1.f), 0.5f},
        RestCase{"TallScaledBox", false, [](GameObject& o) { o.add_component<BoxCollider>(); }, Vec3(1.f, 2.f, 1.f),
                 1.f},
        RestCase{"BoxRaisedByItsCenter", false,
                 [](GameObject& o) { o.add_component<BoxCollider>().center = Vec3(0.f, 0.5f, 0.f); }, Vec3(1.f), 0.f},
        RestCase{"ScaledCenterScalesToo", false,
                 [](GameObject& o) { o.add_component<BoxCollider>().center = Vec3(0.f, 0.5f, 0.f); }, Vec3(2.f), 0.f},
        RestCase{"Sphere", false, [](GameObject& o) { o.add_component<SphereCollider>().radius = 0.4f; }, Vec3(1.f),
                 0.4f},
        RestCase{"UprightCapsule", false,
                 [](GameObject& o) {
                   auto& c = o.add_component<CapsuleCollider>();
                   c.radius = 0.3f;
                   // The height includes both round ends: half of 1.6 gives the resting height
                   // 0.8. Were the caps added on top, the origin would rest at 1.1.
                   c.height = 1.6f;
                 },
                 Vec3(1.f), 0.8f},
        RestCase{"CapsuleLyingAlongX", false,
                 [](GameObject& o) {
                   auto& c = o.add_component<CapsuleCollider>();
                   c.radius = 0.3f;
                   c.height = 1.6f;
                   // Direction 0 lays the long axis along x, so only the radius of 0.3 holds the
                   // origin above the floor.
                   c.direction = 0;
                 },
                 Vec3(1.f), 0.3f},
        RestCase{"SphereOnMesh", true, [](GameObject& o) { o.add_component<SphereCollider>().radius = 0.5f; },
                 Vec3(1.f), 0.5f},
        RestCase{"BoxOnMesh", true, [](GameObject& o) { o.add_component<BoxCollider>(); }, Vec3(1.f), 0.5f}),
    [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });

struct DragCase {
  std::string name;
  float drag;
  int steps;
  // Both bounds are inclusive.
  float min_kept, max_kept;  // share of the starting speed left
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class PhysicsBodiesDrag : public PhysicsBodies, public testing::WithParamInterface<DragCase> {};

// Each step should multiply the speed by 1 - drag * kStep. Gravity is off so that the body meets
// nothing on its way and drag is the only thing that changes its speed.
TEST_P(PhysicsBodiesDrag, SlowsAMovingBodyByItsShareEachStep) {
  const DragCase& c = GetParam();
  GameObject& car = make_box("Car", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
  Rigidbody& body = add_body(car, false, 1200.f);
  body.use_gravity = false;
  body.drag = c.drag;
  body.velocity = Vec3(20.f, 0.f, 0.f);
  steps(c.steps);
  const float kept = body.velocity.x / 20.f;
  EXPECT_GE(kept, c.min_kept);
  EXPECT_LE(kept, c.max_kept);
  EXPECT_GT(car.position().x, 0.f);
}

// For MediumDrag the factor is 1 - 10 * 0.02 = 0.8, and 0.8^5 is about 0.328, inside 0.3 to 0.36.
// Exponential decay over the same 0.1 s would keep about 0.368 and miss the upper bound, so the
// range also pins down the formula.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBodiesDrag,
                         testing::Values(DragCase{"NoDragKeepsItAll", 0.f, 50, 0.999f, 1.001f},
                                         // (1 - 0.05 * 0.02)^50
                                         DragCase{"LightDragBarelySlowsOverASecond", 0.05f, 50, 0.94f, 0.96f},
                                         DragCase{"MediumDrag", 10.f, 5, 0.3f, 0.36f},
                                         // (1 - 40 * 0.02)^3 = 0.008
                                         DragCase{"HeavyDragStopsWithinAFewSteps", 40.f, 3, 0.f, 0.01f}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

struct ForceCase {
  std::string name;
  ForceMode mode;
  float amount;         // along x
  float speed_after;    // m/s after one step, mass 2
};
void PrintTo(const ForceCase& c, std::ostream* out) { *out << c.name; }

class PhysicsBodiesForce : public PhysicsBodies, public testing::WithParamInterface<ForceCase> {};

// The force waits on the Rigidbody until the next step, which applies it once and clears it. The
// last step catches a force that is still held inside Bullet after pending_force() already reads
// zero.
TEST_P(PhysicsBodiesForce, AddedForceChangesSpeedByItsMode) {
  const ForceCase& c = GetParam();
  GameObject& o = make_box("Box", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
  Rigidbody& body = add_body(o, false, 2.f);
  body.use_gravity = false;
  // Steps once before adding the force, so that it meets a body that has already been through a
  // step.
  steps(1);
  body.add_force(Vec3(c.amount, 0.f, 0.f), c.mode);
  steps(1);
  EXPECT_NEAR(body.velocity.x, c.speed_after, 1e-4f);
  EXPECT_EQ(body.pending_force(), Vec3(0.f));  // used up by the step
  steps(1);
  EXPECT_NEAR(body.velocity.x, c.speed_after, 1e-4f);  // and not applied again
}

// Force and Acceleration act over one step of 0.02 s, while Impulse and VelocityChange act at
// once. Only Force and Impulse are divided by the mass of 2: an amount of 10 gives 0.1 m/s as
// Force, 0.2 as Acceleration and 5 as Impulse.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBodiesForce,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 10.f, 10.f / 2.f * 0.02f},
                                         ForceCase{"Acceleration", ForceMode::Acceleration, 10.f, 10.f * 0.02f},
                                         ForceCase{"Impulse", ForceMode::Impulse, 10.f, 5.f},
                                         ForceCase{"VelocityChange", ForceMode::VelocityChange, 3.f, 3.f}),
                         [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(PhysicsBodies, KinematicBodyIgnoresGravityAndReportsHowTheGameMovesIt) {
  GameObject& lift = make_box("Lift", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
  Rigidbody& body = add_body(lift, true);
  steps(10);
  EXPECT_FLOAT_EQ(lift.position().y, 5.f);
  // One move per step matters, because the reported velocity is the distance moved since the last
  // step over kStep: 0.1 / 0.02 = 5 m/s.
  for (int i = 1; i <= 5; ++i) {
    lift.set_position(Vec3(0.1f * static_cast<float>(i), 5.f, 0.f));
    steps(1);
  }
  EXPECT_NEAR(body.velocity.x, 0.1f / kStep, 1e-2f);
  EXPECT_FLOAT_EQ(lift.position().x, 0.5f);
}

TEST_F(PhysicsBodies, KinematicBodyPushesADynamicOneAndAPlacementDoesNot) {
  make_floor();
  GameObject& crate = make_box("Crate", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
  add_body(crate, false, 5.f);
  GameObject& pusher = make_box("Pusher", Vec3(-3.f, 0.5f, 0.f), Vec3(1.f));
  add_body(pusher, true);
  steps(20);
  const float rest_x = crate.position().x;
  // The pusher covers 60 * 0.05 = 3 m at 2.5 m/s. Its front face starts at x = -2.5 and meets the
  // crate's near face at -0.5 after 40 moves, which leaves about 1 m of pushing.
  for (int i = 0; i < 60; ++i) {
    pusher.translate(Vec3(0.05f, 0.f, 0.f));
    steps(1);
  }
  EXPECT_GT(crate.position().x, rest_x + 0.5f);  // shoved along
  // The pusher's front face must still be short of the crate's centre, which rules out having
  // passed through it.
  EXPECT_LT(pusher.position().x + 0.5f, crate.position().x);

  // Placed far off in one go: no speed from the jump.
  pusher.set_position(Vec3(50.f, 0.5f, 0.f));
  steps(1);
  // Taken as motion, a jump of about 50 m in one step would read as some 2500 m/s and would fling
  // away whatever it touched.
  EXPECT_LT(glm::length(pusher.get_component<Rigidbody>()->velocity), 1e-3f);
}

TEST_F(PhysicsBodies, DynamicBodyPlacedByTheGameCarriesOnFromThere) {
  GameObject& o = make_box("Box", Vec3(0.f, 10.f, 0.f), Vec3(0.5f));
  Rigidbody& body = add_body(o, false);
  steps(10);
  o.set_position(Vec3(3.f, 20.f, 0.f));
  // Ten steps of falling have built up nearly 2 m/s. Kept, that speed would drop the box about
  // 0.04 m in the next step and fail the 19.99 bound; from rest it drops only about 0.004 m.
  body.velocity = Vec3(0.f);
  steps(1);
  EXPECT_FLOAT_EQ(o.position().x, 3.f);
  EXPECT_LT(o.position().y, 20.f);
  EXPECT_GT(o.position().y, 19.99f);
}

struct LeaveCase {
  std::string name;
  std::function<void(World&, GameObject&)> act;
  std::function<void(World&, GameObject&)> undo;  // null: gone for good
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class PhysicsBodiesLeave : public PhysicsBodies, public testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsBodiesLeave, WhatIsNoLongerLiveLeavesTheSimulation) {
  const LeaveCase& c = GetParam();
  make_floor();
  GameObject& o = make_box("Box", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
  add_body(o, false);
  // The child has a collider but no Rigidbody, so it belongs to its parent's body: one body and
  // three colliders with the floor.
  make_box("Child", Vec3(0.f, 1.5f, 0.f), Vec3(1.f), false, &o);
  steps(2);
  BulletBackend& bullet = systems.bullet();
  EXPECT_EQ(bullet.body_count(), 1u);
  EXPECT_EQ(bullet.collider_count(), 3u);
  c.act(world, o);
  steps(2);
  EXPECT_EQ(bullet.body_count(), 0u);
  EXPECT_EQ(bullet.collider_count(), 1u);  // the floor
  // After a case without undo, the object or its components are destroyed, so o must not be
  // touched past this point.
  if (!c.undo) return;
  c.undo(world, o);
  steps(2);
  EXPECT_EQ(bullet.body_count(), 1u);
  EXPECT_EQ(bullet.collider_count(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBodiesLeave,
    testing::Values(LeaveCase{"Destroyed", [](World& w, GameObject& o) { w.destroy(o); }, nullptr},
                    LeaveCase{"Deactivated", [](World&, GameObject& o) { o.set_active(false); },
                              [](World&, GameObject& o) { o.set_active(true); }},
                    LeaveCase{"ComponentsDisabled",
                              [](World&, GameObject& o) {
                                // The body and both colliders are switched off one by one, since
                                // the expected count of one leaves room for the floor alone.
                                o.get_component<Rigidbody>()->set_enabled(false);
                                o.get_component<Collider>()->set_enabled(false);
                                o.child(0)->get_component<Collider>()->set_enabled(false);
                              },
                              [](World&, GameObject& o) {
                                o.get_component<Rigidbody>()->set_enabled(true);
                                o.get_component<Collider>()->set_enabled(true);
                                o.child(0)->get_component<Collider>()->set_enabled(true);
                              }},
                    LeaveCase{"ComponentsDestroyed",
                              [](World& w, GameObject& o) {
                                w.destroy(*o.get_component<Rigidbody>());
                                w.destroy(*o.get_component<Collider>());
                                w.destroy(*o.child(0)->get_component<Collider>());
                              },
                              nullptr}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// With its Rigidbody disabled the box has no gravity to follow, and enabling it again has to put
// it back into motion without any further call.
TEST_F(PhysicsBodies, CollidersOfADisabledBodyStayWhereTheyAre) {
  GameObject& o = make_box("Box", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
  Rigidbody& body = add_body(o, false);
  body.set_enabled(false);
  steps(20);
  EXPECT_FLOAT_EQ(o.position().y, 5.f);
  body.set_enabled(true);
  steps(20);
  EXPECT_LT(o.position().y, 5.f);
}

TEST_F(PhysicsBodies, ShapesFollowTheirColliderWhenItChanges) {
  make_floor();
  GameObject& o = make_box("Box", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
  add_body(o, false);
  steps(50);
  EXPECT_NEAR(o.position().y, 0.5f, 0.03f);
  // The half height goes from 0.5 to 1 while the origin is still near 0.5, so the box starts half
  // a metre deep in the floor and the solver has to push it up to y = 1.
  o.get_component<BoxCollider>()->size = Vec3(2.f);  // grows: lifts itself out of the floor
  steps(100);
  EXPECT_NEAR(o.position().y, 1.f, 0.03f);
  // Lifted, it gets a plinth a metre high under it, and lands standing on it.
  o.set_position(Vec3(0.f, 3.f, 0.f));
  o.get_component<Rigidbody>()->velocity = Vec3(0.f);
  // The position is in world space although the box is the parent. The plinth spans y = 1 to 2,
  // right under the box's bottom at 2, so its foot is 2 m below the box's origin and the pair
  // rests with that origin at y = 2.
  GameObject& extra = make_box("Plinth", Vec3(0.f, 1.5f, 0.f), Vec3(2.f, 1.f, 2.f), false, &o);
  steps(100);
  EXPECT_NEAR(o.position().y, 2.f, 0.05f);
  world.destroy(extra);
  steps(100);
  EXPECT_NEAR(o.position().y, 1.f, 0.03f);
}

TEST_F(PhysicsBodies, AMeshColliderNeverMovesWithABody) {
  GameObject& o = world.create_object("Ramp");
  o.set_position(Vec3(0.f, 5.f, 0.f));
  o.add_component<MeshCollider>().add_quad(Vec3(-1.f, 0.f, -1.f), Vec3(-1.f, 0.f, 1.f), Vec3(1.f, 0.f, 1.f),
                                           Vec3(1.f, 0.f, -1.f));
  add_body(o, false).use_gravity = false;
  steps(3);
  // Three steps have run, so a count of exactly one also shows that the warning is not repeated
  // each step.
  EXPECT_EQ(world.log().count_containing("MeshCollider is static only"), 1u);
  GameObject& ball = world.create_object("Ball");
  ball.set_position(Vec3(0.f, 7.f, 0.f));
  ball.add_component<SphereCollider>().radius = 0.25f;
  add_body(ball, false);
  steps(100);
  EXPECT_NEAR(ball.position().y, 5.25f, 0.03f);  // the mesh still holds it as a static floor
}

// No step runs before the queries, yet they have to find the objects just created.
TEST_F(PhysicsBodies, RaysAndSweepsHitSolidsButNotTriggersNorTheCallersBody) {
  make_floor();
  make_box("Fog", Vec3(0.f, 2.f, 0.f), Vec3(4.f), true);
  GameObject& self = make_box("Self", Vec3(0.f, 6.f, 0.f), Vec3(1.f));
  Rigidbody& own = add_body(self, true);
  BulletBackend& bullet = systems.bullet();

  // The ray starts inside Self, which is skipped because its body is passed in, and then crosses
  // Fog, a trigger from y = 0 to 4, before it reaches the floor.
  const PhysicsHit down = bullet.raycast(world, Vec3(0.f, 6.f, 0.f), Vec3(0.f, -6.f, 0.f), &own);
  ASSERT_TRUE(down.hit);
  EXPECT_NEAR(down.point.y, 0.f, 1e-3f);
  EXPECT_NEAR(down.normal.y, 1.f, 1e-3f);
  EXPECT_EQ(down.collider, world.find("Floor")->get_component<Collider>());

  const PhysicsHit blocked = bullet.raycast(world, Vec3(0.f, 10.f, 0.f), Vec3(0.f, -6.f, 0.f));
  ASSERT_TRUE(blocked.hit);
  EXPECT_EQ(blocked.collider, self.get_component<Collider>());

  // The capsule has radius 0.5 and full height 2, so its foot starts at y = 4. The sweep is 10 m
  // long, and a fraction of 0.4 puts the foot on the floor. At x = z = 3 it passes clear of both
  // Fog and Self.
  const PhysicsHit swept = bullet.sweep_capsule(world, {Vec3(3.f, 5.f, 3.f), 0.5f, 2.f}, Vec3(3.f, -5.f, 3.f));
  ASSERT_TRUE(swept.hit);
  EXPECT_NEAR(swept.fraction * 10.f, 4.f, 0.02f);  // the capsule's foot reaches the floor after 4 m
  EXPECT_NEAR(swept.normal.y, 1.f, 1e-3f);

  // With its centre at 0.7 the capsule's foot is at -0.3, so the shortest way out is 0.3 straight
  // up with no sideways part.
  const Vec3 out = bullet.capsule_depenetration(world, {Vec3(3.f, 0.7f, 3.f), 0.5f, 2.f});
  EXPECT_NEAR(out.y, 0.3f, 0.02f);
  EXPECT_NEAR(glm::length(Vec3(out.x, 0.f, out.z)), 0.f, 0.02f);
}

}  // namespace
}  // namespace engine::physics_test
