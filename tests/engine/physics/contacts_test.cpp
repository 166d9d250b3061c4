// Contacts found by Bullet and handed out by the physics dispatch: enter,
// stay and exit per step, their order, who receives them, and silence once a
// side is gone.
#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// Checks which contact events reach the probes, and in which order, as boxes move, vanish or
// change between steps. Probes write entries such as "Zone:enter Mover" into one shared log, and
// take() hands back what has gathered there and empties it, so each check covers only the steps
// since the last one. Contacts come either from real overlap found by Bullet or from
// begin_contact, which needs no overlap, and many tests compare the two. The order of
// set_position, steps() and take() decides which events a check sees.
class PhysicsContacts : public PhysicsFixture {
 protected:
  // A static trigger two metres wide centred at x = `x`, logging what it meets.
  GameObject& zone(const std::string& name, float x) {
    GameObject& o = make_box(name, Vec3(x, 0.f, 0.f), Vec3(2.f), true);
    probe(o);
    return o;
  }
  // A kinematic half-metre box that the test moves, as the game would.
  GameObject& mover(float x) {
    GameObject& o = make_box("Mover", Vec3(x, 0.f, 0.f), Vec3(0.5f));
    add_body(o, true);
    return o;
  }
  // Moves the mover to x = start + 0.3 k before step k, for k = 0..last,
  // writing "|k" into the log before each step.
  void sweep_mover(GameObject& m, float start, int last) {
    for (int k = 0; k <= last; ++k) {
      m.set_position(Vec3(start + 0.3f * static_cast<float>(k), 0.f, 0.f));
      log.push_back("|" + std::to_string(k));
      steps(1);
    }
  }
};

// Zone reaches 1 m from its centre and the mover 0.25 m, so they overlap while |x| is below 1.25.
// At k = 5 the mover is at -1.5 and still outside; at k = 15 it is at 1.5 and outside again.
// Expecting the whole log, markers included, also proves that no event comes a step early or late.
TEST_F(PhysicsContacts, KinematicBoxThroughStaticTriggerEntersOnceStaysEveryStepExitsOnce) {
  zone("Zone", 0.f);
  GameObject& m = mover(-3.f);
  // Overlapping from x = -1.2 (k = 6) to x = 1.2 (k = 14).
  sweep_mover(m, -3.f, 18);
  Entries expected;
  for (int k = 0; k <= 18; ++k) {
    expected.push_back("|" + std::to_string(k));
    if (k == 6) expected.push_back("Zone:enter Mover");
    if (k > 6 && k <= 14) expected.push_back("Zone:stay Mover");
    if (k == 15) expected.push_back("Zone:exit Mover");
  }
  EXPECT_EQ(take(), expected);
}

TEST_F(PhysicsContacts, EndedPairsFirstThenContinuingInTheOrderTheyBeganThenNewOnes) {
  // Overlapping zones: A over x -1..1, B over 0..2, C over 1.6..3.6.
  zone("A", 0.f);
  zone("B", 1.f);
  zone("C", 2.6f);
  GameObject& m = mover(-3.f);
  sweep_mover(m, -3.f, 15);
  const Entries got = take();
  // Returns the entries of step k alone, from just after its marker up to the marker of step k +
  // 1. Markers are compared whole, so "|1" is not mistaken for "|15".
  auto from = [&](int k) {
    const auto first = std::find(got.begin(), got.end(), "|" + std::to_string(k)) + 1;
    return Entries(first, std::find(first, got.end(), "|" + std::to_string(k + 1)));
  };
  EXPECT_EQ(from(6), (Entries{"A:enter Mover"}));
  EXPECT_EQ(from(9), (Entries{"A:stay Mover"}));                    // x = -0.3: short of B
  EXPECT_EQ(from(10), (Entries{"A:stay Mover", "B:enter Mover"}));  // x = 0: in B too
  EXPECT_EQ(from(12), (Entries{"A:stay Mover", "B:stay Mover"}));
  // At x = 1.2 the mover spans 0.95 to 1.45: still in A, which ends at 1, and short of C, which
  // starts at 1.6.
  EXPECT_EQ(from(14), (Entries{"A:stay Mover", "B:stay Mover"}));
  // x = 1.5: leaves A, still in B, reaches C.
  const Entries last(std::find(got.begin(), got.end(), "|15") + 1, got.end());
  EXPECT_EQ(last, (Entries{"A:exit Mover", "B:stay Mover", "C:enter Mover"}));
}

// Car has the body but no collider, and Bumper has the collider but no body. Both hear of the
// contact, while Gate hears only of Bumper, the object whose collider touched it.
TEST_F(PhysicsContacts, ReachTheCollidersObjectAndTheObjectCarryingItsBody) {
  zone("Gate", 0.f);
  GameObject& car = world.create_object("Car");
  car.set_position(Vec3(-3.f, 0.f, 0.f));
  add_body(car, true);
  probe(car);
  // Given in world space, half a metre ahead of the car, and carried along when the car moves.
  GameObject& bumper = make_box("Bumper", Vec3(-2.5f, 0.f, 0.f), Vec3(0.5f), false, &car);
  probe(bumper);
  steps(1);
  EXPECT_TRUE(take().empty());

  car.set_position(Vec3(-1.f, 0.f, 0.f));  // the bumper now at x = -0.5, inside
  steps(1);
  Entries got = take();
  // Sorted because this test fixes who is told, not in which order they are told.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Entries{"Bumper:enter Gate", "Car:enter Gate", "Gate:enter Bumper"}));
}

struct SilenceCase {
  std::string name;
  // Both ways of starting a contact must fall silent alike, so each act in the table appears once
  // with each.
  bool by_hand;  // the contact made with begin_contact instead of found by Bullet
  std::function<void(World&, GameObject& mover)> act;
};
void PrintTo(const SilenceCase& c, std::ostream* out) { *out << c.name; }

class PhysicsContactsSilence : public PhysicsContacts, public testing::WithParamInterface<SilenceCase> {};

// No exit is expected either: when a side goes away the contact ends without a word, even to the
// Zone that remains.
TEST_P(PhysicsContactsSilence, NothingReachesOrNamesTheMoverOnceItIsGone) {
  const SilenceCase& c = GetParam();
  GameObject& z = zone("Zone", 0.f);
  GameObject& m = mover(c.by_hand ? 10.f : 0.f);  // by hand: far away, no real overlap
  probe(m);
  if (c.by_hand) systems.physics().begin_contact(*z.get_component<Collider>(), *m.get_component<Collider>());
  // Three steps give each side one enter and two stays, which proves the contact was running
  // before act cuts it off.
  steps(3);
  Entries before = take();
  std::sort(before.begin(), before.end());
  EXPECT_EQ(before, (Entries{"Mover:enter Zone", "Mover:stay Zone", "Mover:stay Zone", "Zone:enter Mover",
                             "Zone:stay Mover", "Zone:stay Mover"}));

  c.act(world, m);
  steps(5);
  EXPECT_EQ(take(), Entries{});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsContactsSilence,
    testing::Values(
        SilenceCase{"DestroyedObject", false, [](World& w, GameObject& m) { w.destroy(m); }},
        SilenceCase{"DestroyedObjectByHand", true, [](World& w, GameObject& m) { w.destroy(m); }},
        SilenceCase{"DeactivatedObject", false, [](World&, GameObject& m) { m.set_active(false); }},
        SilenceCase{"DeactivatedObjectByHand", true, [](World&, GameObject& m) { m.set_active(false); }},
        SilenceCase{"DisabledCollider", false,
                    [](World&, GameObject& m) { m.get_component<Collider>()->set_enabled(false); }},
        SilenceCase{"DisabledColliderByHand", true,
                    [](World&, GameObject& m) { m.get_component<Collider>()->set_enabled(false); }},
        SilenceCase{"DestroyedCollider", false,
                    [](World& w, GameObject& m) { w.destroy(*m.get_component<Collider>()); }},
        SilenceCase{"DestroyedColliderByHand", true,
                    [](World& w, GameObject& m) { w.destroy(*m.get_component<Collider>()); }}),
    [](const testing::TestParamInfo<SilenceCase>& info) { return info.param.name; });

// Nothing but the call to begin_contact holds this pair together, so once it is dropped there is
// no overlap from which it could be found again. Reactivating the mover therefore brings neither a
// stay nor a new enter.
TEST_F(PhysicsContacts, AHandMadeContactEndsForGoodWhenASideStopsBeingLive) {
  GameObject& z = zone("Zone", 0.f);
  GameObject& m = mover(10.f);
  systems.physics().begin_contact(*z.get_component<Collider>(), *m.get_component<Collider>());
  steps(2);
  EXPECT_EQ(take(), (Entries{"Zone:enter Mover", "Zone:stay Mover"}));
  m.set_active(false);
  steps(2);
  m.set_active(true);
  steps(2);
  EXPECT_EQ(take(), Entries{});
}

// A side that is inactive when the contact is made only delays it, unlike a side that goes
// inactive after the enter has been handed out. The enter comes on the first step with both sides
// live.
TEST_F(PhysicsContacts, AHandMadeContactWaitsForBothSidesToBeLive) {
  GameObject& z = zone("Zone", 0.f);
  GameObject& m = mover(10.f);
  m.set_active(false);
  systems.physics().begin_contact(*z.get_component<Collider>(), *m.get_component<Collider>());
  steps(2);
  EXPECT_EQ(take(), Entries{});
  m.set_active(true);
  steps(1);
  EXPECT_EQ(take(), (Entries{"Zone:enter Mover"}));
}

// Here the boxes still overlap when the mover returns, so Bullet finds the pair anew and it starts
// over with an enter instead of going on with a stay.
TEST_F(PhysicsContacts, RealOverlapResumesWithAFreshEnterWhenShownAgain) {
  zone("Zone", 0.f);
  GameObject& m = mover(0.f);
  steps(2);
  EXPECT_EQ(take(), (Entries{"Zone:enter Mover", "Zone:stay Mover"}));
  m.set_active(false);
  steps(2);
  EXPECT_EQ(take(), Entries{});  // left silently
  m.set_active(true);
  steps(1);
  EXPECT_EQ(take(), (Entries{"Zone:enter Mover"}));
}

TEST_F(PhysicsContacts, AHookThatDestroysTheOtherSideSilencesItAtOnce) {
  for (const bool by_hand : {false, true}) {
    SCOPED_TRACE(by_hand ? "by hand" : "found by Bullet");
    GameObject& z = zone("Zone", by_hand ? 20.f : 0.f);
    GameObject& m = mover(by_hand ? 30.f : 0.f);
    probe(m);
    World* w = &world;
    // The hook destroys the mover in the middle of the dispatch, while events for the same pair
    // may still be waiting. It refers to m from this pass of the loop, and Zone, which holds the
    // hook, is destroyed before the pass ends.
    z.get_component<ContactProbe>()->on_enter = [w, &m](ContactProbe&, Collider&) { w->destroy(m); };
    if (by_hand) systems.physics().begin_contact(*z.get_component<Collider>(), *m.get_component<Collider>());
    steps(3);
    const Entries got = take();
    const auto destroyed = std::find(got.begin(), got.end(), "Zone:enter Mover");
    ASSERT_NE(destroyed, got.end());
    // Mover's own enter may come before Zone's, so only entries after Zone's count. Searching for
    // the bare name catches both events sent to the mover and events about it.
    EXPECT_EQ(std::count_if(destroyed + 1, got.end(),
                            [](const std::string& e) { return e.find("Mover") != std::string::npos; }),
              0);
    world.destroy(z);
    // Lets the removal of Zone go through before the next pass builds another object of the same
    // name.
    steps(1);
  }
}

// Both probes would write the same text, so a single entry means the second one was skipped within
// the same event. The later steps add no stay or exit, since the collider is off.
TEST_F(PhysicsContacts, AHookThatDisablesItsOwnColliderStopsTheRestOfItsObjectHearing) {
  GameObject& z = zone("Zone", 0.f);
  z.get_component<ContactProbe>()->on_enter = [](ContactProbe& self, Collider&) {
    self.game_object().get_component<Collider>()->set_enabled(false);
  };
  // Added after the hook is set, so that get_component above could only find the first probe.
  probe(z);  // a second probe on the same object, after the first
  mover(0.f);
  steps(3);
  EXPECT_EQ(take(), (Entries{"Zone:enter Mover"}));
}

TEST_F(PhysicsContacts, SolidBodyLandingOnTheFloorCollidesOnce) {
  make_floor();
  GameObject& box = make_box("Box", Vec3(0.f, 1.f, 0.f), Vec3(0.5f));
  add_body(box, false);
  probe(box);
  steps(150);
  // Two solid colliders report one collide on landing and nothing for the steps spent lying there,
  // unlike triggers with their stay on each step.
  EXPECT_EQ(take(), (Entries{"Box:collide Floor"}));
}

TEST_F(PhysicsContacts, BodyRestingInsideATriggerStaysEveryStep) {
  make_floor();
  zone("Zone", 0.f);
  GameObject& box = make_box("Box", Vec3(0.f, 0.5f, 0.f), Vec3(0.5f));
  add_body(box, false);
  // The box settles with its centre near y = 0.25, inside Zone, which reaches up to y = 1. Bullet
  // can put a resting body to sleep, and the stays have to go on regardless.
  steps(200);  // long enough to have come to rest
  // Throws away the enter and the stays of the settling time, so that the next check counts
  // exactly 50.
  take();
  steps(50);
  EXPECT_EQ(take(), Entries(50, "Zone:stay Box"));
}

// Both pairs really overlap: the static ones from x = 0 to 1, Hull and Sensor from 9.7 to 10.5.
// The silence thus comes from the pairing rules and not from distance.
TEST_F(PhysicsContacts, NoPairsBetweenStaticCollidersNorWithinOneBody) {
  GameObject& a = zone("StaticTrigger", 0.f);
  GameObject& solid = make_box("StaticSolid", Vec3(0.5f, 0.f, 0.f), Vec3(1.f));
  probe(solid);
  GameObject& body = world.create_object("Body");
  body.set_position(Vec3(10.f, 0.f, 0.f));
  add_body(body, true);
  probe(make_box("Hull", Vec3(10.f, 0.f, 0.f), Vec3(1.f), false, &body));
  probe(make_box("Sensor", Vec3(10.2f, 0.f, 0.f), Vec3(1.f), true, &body));
  steps(5);
  EXPECT_EQ(take(), Entries{});
  // Guards against passing for the wrong reason: the trigger is in the simulation and still
  // reports nothing.
  EXPECT_TRUE(systems.bullet().simulates(*a.get_component<Collider>()));
}

TEST_F(PhysicsContacts, DynamicBodyFallingIntoATriggerEntersIt) {
  zone("Zone", 0.f);
  GameObject& ball = world.create_object("Ball");
  ball.set_position(Vec3(0.f, 3.f, 0.f));
  ball.add_component<SphereCollider>().radius = 0.25f;
  add_body(ball, false);
  // Stops at the first entry in the log. The ball touches Zone's top at y = 1 when its centre is
  // at 1.25, a fall of 1.75 m or about 30 steps, so reaching 100 means that no event came.
  const int taken = steps_until([&] { return !log.empty(); }, 100);
  EXPECT_LT(taken, 100);
  EXPECT_EQ(take(), (Entries{"Zone:enter Ball"}));
  EXPECT_LT(ball.position().y, 1.25f);
}

}  // namespace
}  // namespace engine::physics_test
