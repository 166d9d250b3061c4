/*
 * Tests the two components that carry an object through a list of waypoints: SplineMover, which
 * slides it along a curve, and NavAgentMover, which sends a NavAgent from one to the next over the
 * mesh. Scenes are loaded from YAML in which waypoint events make a Recorder say a word, so the
 * order of visits can be read back from the log through said(). The tests then drive start, pause,
 * resume and stop while game time runs, and compare the words, the mover's state and the object's
 * position. Reading said() also clears the log, so each call covers only the time since the one
 * before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"
#include "engine/nav/spline_mover.h"
#include "tests/engine/nav/nav_fixture.h"

namespace rh_test {
namespace {

using engine::NavAgentMover;
using engine::SplineMover;
using engine::Vec3;

// Four markers on a 10 m square and a mover whose waypoint events say
// "w<index>" on the recorder "Log".
std::string spline_scene(bool loop, bool start_on_activation, const std::string& extra_events = "") {
  // The ten spaces before each entry place it in the list under "events:"; text passed in
  // extra_events needs the same indent.
  std::string events;
  for (int i = 0; i < 4; ++i)
    events += "          - {waypoint: " + std::to_string(i) +
              ", calls: [{target: Log, component: Recorder, op: Say, arg: w" + std::to_string(i) + "}]}\n";
  // The events come last so that extra_events can continue the list: its first entry is events[4],
  // after the four made above. The car stands off the curve at (-5, 0, -5), so being moved to the
  // first marker is visible.
  return R"(
objects:
  - {name: W0, position: [0, 0, 0]}
  - {name: W1, position: [10, 0, 0]}
  - {name: W2, position: [10, 0, 10]}
  - {name: W3, position: [0, 0, 10]}
  - {name: Log, components: [{type: Recorder}]}
  - name: Car
    position: [-5, 0, -5]
    components:
      - type: SplineMover
        waypoints: [W0, W1, W2, W3]
        speed: 10
        loop: )" + std::string(loop ? "true" : "false") + R"(
        start_on_activation: )" + std::string(start_on_activation ? "true" : "false") + R"(
        events:
)" + events + extra_events;
}

// The accessors look objects up by name on each call. Some tests destroy and reload the scene
// between cases, which would leave a stored reference dangling.
class NavMovers : public NavFixture {
 protected:
  void load(const std::string& yaml) {
    register_test_components();
    const engine::Problems problems = w.load(yaml);
    // A fatal check leaves only load(), not the test that called it.
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  }
  // The waypoint events said so far ("w0", "w1", ...), cleared.
  Entries said() {
    Entries out;
    // Keeps what follows the 8 characters of "Log:Say ", so "Log:Say w2" becomes "w2". Entries
    // without that prefix are discarded along with the rest of the log.
    for (const std::string& e : w.take())
      if (e.rfind("Log:Say ", 0) == 0) out.push_back(e.substr(8));
    return out;
  }
  engine::GameObject& car() { return w.object("Car"); }
  SplineMover& spline() { return *car().get_component<SplineMover>(); }
  Vec3 marker(int i) { return w.object("W" + std::to_string(i)).position(); }
};

struct LoopCase {
  const char* name;
  bool loop;
  Entries said;
  bool moving_after;
};

// On the loop, 2.4 laps give 4 + 4 events and then w0 at lap 2 and w1 at about 2.25; w2 would come
// at about 2.5. The open run has long ended at W3 by then.
TEST_F(NavMovers, SplineMoverFiresItsWaypointEventsInOrder) {
  // Each runs for 2.4 laps of the closed curve through the square.
  const LoopCase cases[] = {
      {"once", false, {"w0", "w1", "w2", "w3"}, false},
      {"loop", true, {"w0", "w1", "w2", "w3", "w0", "w1", "w2", "w3", "w0", "w1"}, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(spline_scene(c.loop, true));
    engine::SplinePath lap;
    // Closed for both cases, so both run equally long although the open path is shorter.
    lap.build({marker(0), marker(1), marker(2), marker(3)}, true);
    w.game_seconds(2.4 * lap.length() / 10.0);
    EXPECT_EQ(said(), c.said);
    EXPECT_EQ(spline().is_moving(), c.moving_after);
    if (!c.loop) {
      EXPECT_EQ(spline().current_waypoint(), 3);
      EXPECT_LT(glm::length(car().position() - marker(3)), 1e-3f) << "ends on the last marker";
    }
    // The next case loads objects with the same names into the same world, and w.object() finds
    // them by name, so the old ones go first.
    w.world.destroy(w.object("Car"));
    for (int i = 0; i < 4; ++i) w.world.destroy(w.object("W" + std::to_string(i)));
    w.world.destroy(w.object("Log"));
    w.frames(1);
  }
}

TEST_F(NavMovers, SplineMoverGoesAtItsSpeedAndFacesAlongTheCurve) {
  load(spline_scene(false, true));
  w.frames(1);
  // Measuring from here leaves out whatever the first frame covered, so one second at speed 10
  // must add 10 m.
  const float start = spline().distance();
  w.game_seconds(1.0);
  EXPECT_NEAR(spline().distance() - start, 10.f, 0.01f);
  EXPECT_LT(glm::length(car().position() - spline().path().position_at(spline().distance())), 1e-4f);
  const Vec3 along = spline().path().direction_at(spline().distance());
  // The heading is flattened to the ground plane before comparing, since the mover turns the car
  // but keeps it upright. A dot product of 0.999 allows about 2.6 degrees.
  EXPECT_GT(glm::dot(car().forward(), glm::normalize(Vec3(along.x, 0.f, along.z))), 0.999f);
  EXPECT_NEAR(car().up().y, 1.f, 1e-4f) << "kept upright";
}

TEST_F(NavMovers, PausedMoverStaysPausedUntilResumed) {
  // Waypoint 1 pauses the mover through its scene-callable operation.
  load(spline_scene(false, true, "          - {waypoint: 1, calls: [{target: Car, component: SplineMover, op: pause}]}\n"));
  w.game_seconds(3.0);
  // Waypoint 1 now has two entries, and the pause does not swallow the w1 said by the other.
  EXPECT_EQ(said(), (Entries{"w0", "w1"}));
  EXPECT_TRUE(spline().is_paused());
  EXPECT_FALSE(spline().is_moving());
  EXPECT_EQ(spline().current_waypoint(), 1);
  const Vec3 held = car().position();
  // A frame's step could carry the car beyond the marker, so this close a match means it is held
  // on the marker itself.
  EXPECT_LT(glm::length(held - marker(1)), 1e-3f);
  w.game_seconds(20.0);
  EXPECT_TRUE(spline().is_paused()) << "no automatic resume";
  EXPECT_EQ(car().position(), held);
  EXPECT_TRUE(said().empty());

  spline().resume();
  EXPECT_TRUE(spline().is_moving());
  w.game_seconds(5.0);
  // Resuming does not fire w1 a second time.
  EXPECT_EQ(said(), (Entries{"w2", "w3"}));
  EXPECT_FALSE(spline().is_moving());
  EXPECT_FALSE(spline().is_paused());
}

TEST_F(NavMovers, BindingsCanStartStopPauseAndResume) {
  load(spline_scene(false, false));
  const auto call = [&](const char* op) {
    // Goes by component and operation name, as a scene event does, instead of calling the method.
    engine::Binding b{&car(), "SplineMover", op, {}};
    ASSERT_TRUE(b.invoke(w.world)) << op;
  };
  // The order matters: each call relies on the state the one before it left, as pause needs a
  // moving mover and resume a paused one.
  call("start");
  EXPECT_TRUE(spline().is_moving());
  call("pause");
  EXPECT_TRUE(spline().is_paused());
  call("resume");
  EXPECT_TRUE(spline().is_moving());
  call("stop");
  EXPECT_FALSE(spline().is_moving());
  EXPECT_FALSE(spline().is_paused());
  EXPECT_TRUE(w.errors().empty());
}

TEST_F(NavMovers, StopGoesBackToTheFirstWaypointAndTheObjectStaysPut) {
  load(spline_scene(false, true));
  w.game_seconds(1.5);  // past W1
  EXPECT_EQ(said(), (Entries{"w0", "w1"}));
  spline().stop();
  EXPECT_FALSE(spline().is_moving());
  EXPECT_FALSE(spline().is_paused());
  // The waypoint index goes back to the first while the car stays where it was; only start() moves
  // it there.
  EXPECT_EQ(spline().current_waypoint(), 0);
  const Vec3 held = car().position();
  w.game_seconds(2.0);
  EXPECT_EQ(car().position(), held);
  spline().resume();  // a stopped mover is not paused: nothing to resume
  EXPECT_FALSE(spline().is_moving());

  spline().start();
  // No frame has run since start(), so the jump to the first marker happens within the call.
  EXPECT_LT(glm::length(car().position() - marker(0)), 1e-3f) << "starts over from the first marker";
  w.game_seconds(5.0);
  EXPECT_EQ(said(), (Entries{"w0", "w1", "w2", "w3"}));
}

struct ActivationCase {
  const char* name;
  bool start_on_activation;
  bool start_by_hand;
  bool moving_after_load;
  Entries said_after_reactivation;  // deactivated at 1.5 s, activated again
  bool back_at_first_marker;
};

TEST_F(NavMovers, StartOnActivation) {
  const ActivationCase cases[] = {
      {"starts_each_activation", true, false, true, {"w0"}, true},
      {"left_alone", false, false, false, {}, false},
      {"started_by_hand_goes_on", false, true, false, {}, false},
  };
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(spline_scene(false, c.start_on_activation));
    EXPECT_EQ(spline().is_moving(), c.moving_after_load);
    if (c.start_by_hand) spline().start();
    // Taken after start(), which itself moves the car to the first marker, so the comparison below
    // sees only travel along the curve.
    const Vec3 before = car().position();
    w.game_seconds(1.5);
    const bool moving = c.start_on_activation || c.start_by_hand;
    EXPECT_EQ(car().position() != before, moving);
    // Drops the words of the first run. What is read after reactivation then also covers the
    // inactive second, in which nothing may be said.
    said();
    car().set_active(false);
    const Vec3 held = car().position();
    w.game_seconds(1.0);
    car().set_active(true);
    w.frames(1);
    // After 1.5 s the car is about 15 m along, between W1 and W2, so a run that goes on has
    // nothing to say in a single frame, while one that restarts says w0 again.
    EXPECT_EQ(said(), c.said_after_reactivation);
    if (c.back_at_first_marker) {
      // The 0.2 m leaves room for the frame just run: at speed 10 it is 0.02 s of travel.
      EXPECT_LT(glm::length(car().position() - marker(0)), 0.2f);
    } else if (moving) {
      EXPECT_LT(glm::length(car().position() - held), 0.2f) << "goes on from where it was";
    } else {
      EXPECT_EQ(car().position(), held);
    }
    EXPECT_EQ(spline().is_moving(), moving);
    w.world.destroy(w.object("Car"));
    for (int i = 0; i < 4; ++i) w.world.destroy(w.object("W" + std::to_string(i)));
    w.world.destroy(w.object("Log"));
    w.frames(1);
  }
}

TEST_F(NavMovers, EventNamingNoWaypointIsAProblemOfTheScene) {
  register_test_components();
  // Calls w.load directly because the fixture's load() fails on a problem, and here one is
  // expected. The scene has four waypoints, so 7 names none of them.
  const engine::Problems problems = w.load(spline_scene(false, false) +
                                           "          - {waypoint: 7, calls: []}\n");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("events[4].waypoint 7"), std::string::npos) << problems[0].to_string();
}

TEST_F(NavMovers, MoverWithoutWaypointsDoesNotStart) {
  engine::GameObject& o = w.world.create_object("Empty");
  auto& mover = o.add_component<SplineMover>();
  // Without waypoints start() changes nothing but the log, which gets a single line naming the
  // object.
  mover.start();
  EXPECT_FALSE(mover.is_moving());
  EXPECT_EQ(w.world.log().count_containing("SplineMover on 'Empty' has no waypoints"), 1u);
}

// ---------------------------------------------------------------------------

// A dog walking with its agent from marker to marker; the wall stands between
// the first marker and the second.
class NavAgentMovers : public NavMovers {
 protected:
  // The wall is made in code and the scene is loaded beside it. The mover is set off by each test
  // itself, after it has made its changes.
  void SetUp() override {
    wall();
    load(R"(
objects:
  - {name: W0, position: [0, 0, -5]}
  - {name: W1, position: [0, 0, 5]}
  - {name: W2, position: [8, 0, 5]}
  - {name: Log, components: [{type: Recorder}]}
  - name: Dog
    position: [-3, 0, -8]
    components:
      - {type: NavAgent, speed: 4}
      - type: NavAgentMover
        waypoints: [W0, W1, W2]
        events:
          - {waypoint: 0, calls: [{target: Log, component: Recorder, op: Say, arg: w0}]}
          - {waypoint: 1, calls: [{target: Log, component: Recorder, op: Say, arg: w1}]}
          - {waypoint: 2, calls: [{target: Log, component: Recorder, op: Say, arg: w2}]}
)");
  }
  engine::GameObject& dog() { return w.object("Dog"); }
  NavAgentMover& mover() { return *dog().get_component<NavAgentMover>(); }
  engine::NavAgent& agent() { return *dog().get_component<engine::NavAgent>(); }
};

TEST_F(NavAgentMovers, VisitsItsWaypointsInOrderAroundTheWall) {
  const struct {
    const char* name;
    bool loop;
    Entries said;
  } cases[] = {
      {"once", false, {"w0", "w1", "w2"}},
      {"loop", true, {"w0", "w1", "w2", "w0", "w1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is not reloaded between the cases, so the looping run begins with the dog where
    // the first run ended, at W2.
    mover().loop = c.loop;
    mover().start();
    Entries heard;
    Vec3 at_event[3];
    const int frames = w.frames_for(c.loop ? 40.0 : 25.0);
    // Ends as soon as enough words are heard; the frame limit only stops a dog that never arrives.
    for (int i = 0; i < frames && heard.size() < c.said.size(); ++i) {
      w.frames(1);
      EXPECT_FALSE(kWall.contains(dog().position()));
      for (const std::string& s : said()) {
        heard.push_back(s);
        // The digit after "w" is the index, so "w2" stores into slot 2. On the loop, w0 and w1 are
        // stored twice and the later visit is the one checked.
        at_event[s[1] - '0'] = dog().position();
      }
    }
    EXPECT_EQ(heard, c.said);
    for (int k = 0; k < 3; ++k) EXPECT_LT(glm::length(at_event[k] - marker(k)), 0.1f) << "at waypoint " << k;
    // Half a second past the last expected word separates a mover that has finished from one
    // already on its next leg.
    w.game_seconds(0.5);
    EXPECT_EQ(mover().is_moving(), c.loop);
    mover().stop();
  }
}

TEST_F(NavAgentMovers, PauseHoldsTheAgentAndResumeGoesOn) {
  mover().start();
  // Two seconds at speed 4 is about 8 m, while the way from W0 round the wall to W1 is nearly 15
  // m, so the pause falls before W1.
  w.game_seconds(2.0);
  mover().pause();
  // Pausing takes the path away from the agent, so going on after resume() needs a new one.
  EXPECT_FALSE(agent().has_path());
  const Vec3 held = dog().position();
  w.game_seconds(5.0);
  EXPECT_TRUE(mover().is_paused());
  EXPECT_EQ(dog().position(), held);
  mover().resume();
  w.game_seconds(20.0);
  EXPECT_EQ(said(), (Entries{"w0", "w1", "w2"}));
  EXPECT_FALSE(mover().is_moving());
  EXPECT_LT(glm::length(dog().position() - marker(2)), 0.1f);
}

TEST_F(NavAgentMovers, LeavesTheAgentsSpeedAloneUnlessGivenOne) {
  mover().start();
  EXPECT_EQ(agent().speed, 4.f);
  agent().speed += 0.72f;  // game code speeds the agent up while it walks
  w.game_seconds(1.0);
  // The mover was given no speed of its own, so it must not write the old 4 back while it runs.
  EXPECT_FLOAT_EQ(agent().speed, 4.72f);
  mover().speed = 6.f;
  // A speed set on the mover is handed to the agent by the time start() returns, replacing the
  // 4.72.
  mover().start();
  EXPECT_EQ(agent().speed, 6.f);
}

TEST_F(NavAgentMovers, UnreachableWaypointStopsTheMover) {
  // Far off the mesh, and moved before start(), so the leg from W0 finds no path.
  w.object("W1").set_position({300.f, 0.f, 300.f});
  mover().start();
  w.game_seconds(10.0);
  EXPECT_EQ(said(), (Entries{"w0"}));
  // The mover gives up at the unreachable waypoint instead of skipping to W2, so w2 is not said
  // either.
  EXPECT_FALSE(mover().is_moving());
  EXPECT_EQ(w.world.log().count_containing("NavAgentMover on 'Dog' stopped: no path to waypoint 1"), 1u);
}

}  // namespace
}  // namespace rh_test
