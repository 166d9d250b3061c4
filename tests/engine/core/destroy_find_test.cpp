// Finds see only active objects, in hierarchy order, the first match
// winning. destroy takes an object out of the world at once (finds miss it,
// handles read empty) and frees it at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::World;

// Depth first: First/Dup comes before the root Dup.
constexpr const char* kTown = R"(
objects:
  - name: First
    children:
      - {name: Dup, tag: Enemy, components: [{type: Marker, id: 1}]}
      - name: Box
        active: false
        children: [{name: Hidden, tag: Hero, components: [{type: Marker, id: 2}]}]
      - {name: Twin, active: false, tag: Pair}
      - {name: Twin, tag: Pair, components: [{type: Marker, id: 5}]}
  - {name: Dup, tag: Enemy, components: [{type: Marker, id: 3}]}
  - {name: Hero, tag: Hero, components: [{type: Marker, id: 4}]}
  - {name: Off, tag: Boss, active: false, components: [{type: Marker, id: 6}]}
)";

struct FindCase {
  std::string name;
  std::function<GameObject*(World&)> find;
  std::string expected;  // path of the object found, empty for none
};
// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name;
// without it the parameter would appear as raw bytes.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class Finds : public testing::TestWithParam<FindCase> {};

// Each case gets a freshly loaded kTown, so no find can be affected by an earlier one.
TEST_P(Finds, FindWhatTheContractSays) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTown).empty());
  GameObject* found = GetParam().find(w.world);
  // A null result is turned into the empty path, so hits and misses go through the same
  // comparison.
  EXPECT_EQ(found ? found->path() : "", GetParam().expected);
}

// The two First/Twin share a path: only the active one has a Marker.
GameObject* marked(GameObject* o) { return o && o->get_component<Marker>() ? o : nullptr; }

// Goes from the component found back to its object, so that a find by type can be checked by path
// like the finds by tag and name.
GameObject* marker_object(World& world) {
  Marker* m = world.find_object_of_type<Marker>();
  return m ? &m->game_object() : nullptr;
}

// The expected paths follow from a depth-first walk of kTown. For the tag Hero, Hidden comes first
// in that walk but sits under the inactive Box, so the root Hero is the answer. The Twin cases go
// through marked() because both twins have the path First/Twin, and the path alone would not show
// which one was found.
INSTANTIATE_TEST_SUITE_P(
    Core, Finds,
    testing::Values(
        FindCase{"TagFirstInHierarchyOrder", [](World& w) { return w.find_with_tag("Enemy"); }, "First/Dup"},
        FindCase{"TagSkipsInactiveSubtrees", [](World& w) { return w.find_with_tag("Hero"); }, "Hero"},
        FindCase{"TagOnlyOnInactiveObjects", [](World& w) { return w.find_with_tag("Boss"); }, ""},
        FindCase{"TagNobodyHas", [](World& w) { return w.find_with_tag("Ghost"); }, ""},
        FindCase{"TagSkipsInactiveEarlierSibling", [](World& w) { return marked(w.find_with_tag("Pair")); },
                 "First/Twin"},
        FindCase{"NameFirstInHierarchyOrder", [](World& w) { return w.find("Dup"); }, "First/Dup"},
        FindCase{"NameUnderInactiveParent", [](World& w) { return w.find("Hidden"); }, ""},
        FindCase{"NameOfInactiveObject", [](World& w) { return w.find("Off"); }, ""},
        FindCase{"PathFromARoot", [](World& w) { return w.find("First/Dup"); }, "First/Dup"},
        FindCase{"PathThroughInactiveParent", [](World& w) { return w.find("First/Box/Hidden"); }, ""},
        FindCase{"PathSkipsInactiveEarlierNamesake", [](World& w) { return marked(w.find("First/Twin")); },
                 "First/Twin"},
        FindCase{"PathNobodyHas", [](World& w) { return w.find("First/Nobody"); }, ""},
        FindCase{"TypeFirstInHierarchyOrder", marker_object, "First/Dup"}),
    CaseName{});

TEST(FindAll, ByTagListsActiveMatchesInHierarchyOrder) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTown).empty());
  std::vector<std::string> paths;
  for (GameObject* o : w.world.find_all_with_tag("Enemy")) paths.push_back(o->path());
  // Off and Box play no part here. The child Dup is listed before the root Dup because the whole
  // subtree of First is walked before the next root.
  EXPECT_EQ(paths, (std::vector<std::string>{"First/Dup", "Dup"}));
}

TEST(FindAll, ByTypeListsComponentsOfActiveObjectsInHierarchyOrder) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTown).empty());
  std::vector<int> ids;
  for (Marker* m : w.world.find_objects_of_type<Marker>()) ids.push_back(m->id);
  // Marker 2 is missing because Hidden is under the inactive Box, and marker 6 because Off is
  // itself inactive. Marker 5 comes before 3 because First/Twin belongs to the subtree of First,
  // which ends before the root Dup is reached.
  EXPECT_EQ(ids, (std::vector<int>{1, 5, 3, 4}));
}

TEST(FindAll, NestedFindsInsideAWalkSeeTheWholeWorld) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTown).empty());
  int visited = 0;
  int inner_hits = 0;
  // The callback starts a new find while the outer walk is still going. If the two shared a
  // position, the walk would end early or repeat objects, or the inner find would miss Hero.
  w.world.for_each_object([&](GameObject&) {
    ++visited;
    // The comparison adds 1 for a hit and 0 for a miss, so the total equals the visits only when
    // every inner find succeeds.
    inner_hits += w.world.find("Hero") != nullptr;
  });
  // for_each_object also visits inactive objects: First, its Dup, Box, Hidden, the two Twins, the
  // root Dup, Hero and Off make 9.
  EXPECT_EQ(visited, 9);
  EXPECT_EQ(inner_hits, visited);
}

// ---------------------------------------------------------------------------
// Destroy is seen at once.

struct GoneCase {
  std::string name;
  std::function<bool(TestWorld&)> still_seen;  // true when the destroyed "Dup" objects are still visible
};
void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class DestroyedAtOnce : public testing::TestWithParam<GoneCase> {};

// The same probe runs before and after the two destroys with no frame in between, so a change in
// its answer can come only from destroy itself.
TEST_P(DestroyedAtOnce, IsMissedBeforeTheFrameEnds) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTown).empty());
  ASSERT_TRUE(GetParam().still_seen(w)) << "the probe must see the objects before they are destroyed";
  // The child has to go first. While it lives, find("Dup") returns it as the first match; once it
  // is out of the world, the same call on the next line reaches the root Dup.
  w.world.destroy(*w.world.find("First/Dup"));
  w.world.destroy(*w.world.find("Dup"));
  EXPECT_FALSE(GetParam().still_seen(w));
}

INSTANTIATE_TEST_SUITE_P(
    Core, DestroyedAtOnce,
    testing::Values(GoneCase{"ByTag", [](TestWorld& w) { return w.world.find_with_tag("Enemy") != nullptr; }},
                    GoneCase{"AllByTag", [](TestWorld& w) { return !w.world.find_all_with_tag("Enemy").empty(); }},
                    GoneCase{"ByName", [](TestWorld& w) { return w.world.find("Dup") != nullptr; }},
                    GoneCase{"ByPath", [](TestWorld& w) { return w.world.find("First/Dup") != nullptr; }},
                    GoneCase{"ByType",
                             [](TestWorld& w) {
                               // The markers 5 and 4 stay in the world, so an empty list cannot be
                               // the test. The probe looks for 1 and 3, the ids on the two Dup
                               // objects.
                               for (Marker* m : w.world.find_objects_of_type<Marker>())
                                 if (m->id == 1 || m->id == 3) return true;
                               return false;
                             }},
                    GoneCase{"AmongTheChildren",
                             [](TestWorld& w) {
                               // Only First/Dup is a child of First, so this probe depends on the
                               // first of the two destroys. It checks that the parent's child list
                               // is updated as well as the searches.
                               const auto& kids = w.object("First").children();
                               return std::any_of(kids.begin(), kids.end(),
                                                  [](GameObject* k) { return k->name() == "Dup"; });
                             }}),
    CaseName{});

struct RefCase {
  std::string name;
  std::function<void(TestWorld&)> destroy;
};
void PrintTo(const RefCase& c, std::ostream* out) { *out << c.name; }

class RefsAfterDestroy : public testing::TestWithParam<RefCase> {};

// Handles are taken to an object and to a component on it. Both must read empty whether the object
// was destroyed directly, went with its parent, or was destroyed from inside an update.
TEST_P(RefsAfterDestroy, ReadEmptyAtOnce) {
  TestWorld w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Truck
    components: [{type: Recorder}]
    children: [{name: Cab, components: [{type: Recorder}]}]
)").empty());
  engine::Ref<GameObject> truck = &w.object("Truck");
  engine::Ref<GameObject> cab = &w.object("Truck/Cab");
  engine::Ref<Recorder> cab_recorder = &w.recorder("Truck/Cab");
  ASSERT_TRUE(truck && cab && cab_recorder);
  GetParam().destroy(w);
  EXPECT_FALSE(cab);
  EXPECT_EQ(cab.get(), nullptr);
  EXPECT_EQ(cab_recorder.get(), nullptr);
  // Going through an empty handle throws MissingReference instead of following a null pointer.
  EXPECT_THROW(cab->name(), engine::MissingReference);
}

INSTANTIATE_TEST_SUITE_P(
    Core, RefsAfterDestroy,
    testing::Values(RefCase{"ObjectDestroyed", [](TestWorld& w) { w.world.destroy(w.object("Truck/Cab")); }},
                    RefCase{"ParentDestroyed", [](TestWorld& w) { w.world.destroy(w.object("Truck")); }},
                    RefCase{"DestroyedDuringUpdate", [](TestWorld& w) {
                              w.journal.on("Truck:update", [](Recorder& r) {
                                // Cab is looked up on each call and may be null, so a further
                                // update of Truck with Cab already gone would do nothing.
                                if (GameObject* cab = r.game_object().find_child("Cab")) r.world().destroy(*cab);
                              });
                              w.frames(1);
                            }}),
    CaseName{});

TEST(RefsAfterDestroy, ComponentDestroyedAloneLeavesItsObject) {
  TestWorld w;
  ASSERT_TRUE(w.load("objects: [{name: Truck, components: [{type: Recorder}]}]").empty());
  engine::Ref<GameObject> truck = &w.object("Truck");
  engine::Ref<Recorder> recorder = &w.recorder("Truck");
  // Passing the component destroys just that component: its handle reads empty, while the object's
  // handle stays valid and the object no longer has a Recorder.
  w.world.destroy(*recorder);
  EXPECT_FALSE(recorder);
  EXPECT_TRUE(truck);
  EXPECT_EQ(truck->get_component<Recorder>(), nullptr);
}

// ---------------------------------------------------------------------------
// Destroying while the frame walks its components.

struct DuringCase {
  std::string name;
  std::string actor;                        // whose first update acts ("A", "B" or "C")
  // Runs inside the actor's update, just after its "u" entry is noted, so what it causes is listed
  // after that entry.
  std::function<void(Recorder&)> act;
  Entries expected;                         // two frames; "X:u" is an update of X
};
void PrintTo(const DuringCase& c, std::ostream* out) { *out << c.name; }

class DestroyDuringUpdate : public testing::TestWithParam<DuringCase> {};

TEST_P(DestroyDuringUpdate, LeavesTheFrameConsistent) {
  TestWorld w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: A, components: [{type: Recorder}]}
  - {name: B, components: [{type: Recorder}]}
  - {name: C, components: [{type: Recorder}]}
)").empty());
  // The first frame gets waking, starting and the first update over with, and take() drops their
  // entries, so the expected lists begin with the second frame.
  w.frames(1);
  w.take();
  // Handlers are bound to object names. B2 does not exist yet; it is the name given to the copy in
  // DestroyedAndReplacedByACopy, whose updates would otherwise leave no "B2:u".
  for (const char* name : {"A", "B", "B2", "C"})
    w.journal.on(std::string(name) + ":update", [](Recorder& r) { r.note("u"); });
  // Noting "u" itself sets off the handler for "A:u", so the action hangs on the note and not on
  // the update event, which already has a handler.
  w.journal.on(GetParam().actor + ":u", [act = GetParam().act](Recorder& r) {
    // The count is 1 after the setup frame, 2 in the first recorded frame and 3 in the next, so
    // the action happens once. A second run would look for objects that are already gone.
    if (r.updates == 2) act(r);
  });
  w.frames(1);
  // Puts the "|" between the two recorded frames, which separates effects in the frame of the
  // destroy from those in the next.
  w.mark();
  w.frames(1);
  EXPECT_EQ(w.take(), GetParam().expected);
  EXPECT_TRUE(w.errors().empty());
}

// The result of find is dereferenced unchecked, so the name must belong to an active object at the
// time of the call.
void destroy_named(Recorder& r, const char* name) { r.world().destroy(*r.world().find(name)); }

INSTANTIATE_TEST_SUITE_P(
    Core, DestroyDuringUpdate,
    testing::Values(
        DuringCase{"LaterComponentGetsNoMoreUpdates", "A", [](Recorder& r) { destroy_named(r, "B"); },
                   {"A:u", "B:on_disable", "B:on_destroy", "C:u", "|", "A:u", "C:u"}},
        DuringCase{"EarlierComponentGetsNoMoreUpdates", "C", [](Recorder& r) { destroy_named(r, "A"); },
                   {"A:u", "B:u", "C:u", "A:on_disable", "A:on_destroy", "|", "B:u", "C:u"}},
        DuringCase{"ComponentDestroyingItsOwnObject", "B", [](Recorder& r) { r.world().destroy(r.game_object()); },
                   {"A:u", "B:u", "B:on_disable", "B:on_destroy", "C:u", "|", "A:u", "C:u"}},
        DuringCase{"ComponentDestroyingItself", "B", [](Recorder& r) { r.world().destroy(r); },
                   {"A:u", "B:u", "B:on_disable", "B:on_destroy", "C:u", "|", "A:u", "C:u"}},
        DuringCase{"EveryObjectDestroyedAtOnce", "A",
                   [](Recorder& r) {
                     // Each destroy runs on_disable and on_destroy before it returns, so the
                     // entries follow the order C, B, A. The acting object goes last, and its
                     // Recorder is still in the middle of its update then; memory is freed only at
                     // the end of the frame.
                     for (const char* name : {"C", "B", "A"}) destroy_named(r, name);
                   },
                   {"A:u", "C:on_disable", "C:on_destroy", "B:on_disable", "B:on_destroy", "A:on_disable",
                    "A:on_destroy", "|"}},
        DuringCase{"DestroyedAndReplacedByACopy", "A",
                   [](Recorder& r) {
                     // The reference is taken before the copy is made, because the copy is also
                     // called B until set_name runs. Destroying through it is sure to hit the
                     // original.
                     GameObject& b = *r.world().find("B");
                     r.world().instantiate(b).set_name("B2");
                     r.world().destroy(b);
                   },
                   // The copy wakes under the original's name; it updates from the next frame.
                   {"A:u", "B:on_wake", "B:on_enable", "B:on_disable", "B:on_destroy", "C:u", "|", "B2:on_start",
                    "A:u", "C:u", "B2:u"}},
        DuringCase{"DestroyFromAnotherOnDestroy", "A",
                   [](Recorder& r) {
                     // C is destroyed while the destroy of B is still running. C comes after B in
                     // the update order, so it has had no update in this frame and no "C:u"
                     // appears.
                     journal().on("B:on_destroy", [](Recorder& b) { destroy_named(b, "C"); });
                     destroy_named(r, "B");
                   },
                   {"A:u", "B:on_disable", "B:on_destroy", "C:on_disable", "C:on_destroy", "|", "A:u"}}),
    CaseName{});

TEST(DestroyStorage, ObjectsDestroyedInAnyOrderLeaveTheRestIntact) {
  TestWorld w;
  std::vector<engine::Ref<GameObject>> made;
  for (const char* name : {"O0", "O1", "O2", "O3", "O4"}) made.emplace_back(&w.world.create_object(name));
  // Counted after the five are created, so the later difference of 5 covers exactly these objects.
  const size_t before = w.world.object_count();
  // Takes the last, the first and a middle object before the remaining two, so removal is tried at
  // both ends and between neighbours.
  for (int index : {4, 0, 2, 3, 1}) {
    // The handle must still be full just before its own turn, which shows that removing the others
    // did not disturb it.
    ASSERT_TRUE(made[static_cast<size_t>(index)]) << "O" << index;
    w.world.destroy(*made[static_cast<size_t>(index)]);
    EXPECT_FALSE(made[static_cast<size_t>(index)]);
  }
  EXPECT_EQ(w.world.object_count(), before - 5);
  EXPECT_TRUE(w.world.roots().empty());
  // Lets the end of a frame free all five objects in a world that has no roots left.
  w.frames(1);
}

// ---------------------------------------------------------------------------
// Memory is freed at the end of the frame.

TEST(DestroyFreeing, DestroyedObjectsAreFreedAtTheEndOfTheFrame) {
  TestWorld w;
  ASSERT_TRUE(w.load("objects: [{name: A, components: [{type: Recorder}]}, {name: B, components: [{type: Recorder}]}]")
                  .empty());
  w.take();
  const size_t before = w.world.object_count();
  // The count is captured by value before the frame. In the update, find is null once B is gone,
  // so the destroy and the note happen once.
  w.journal.on("A:update", [before](Recorder& r) {
    if (GameObject* b = r.world().find("B")) {
      r.world().destroy(*b);
      r.note(r.world().object_count() == before - 1 ? "B out of the world" : "B still counted");
    }
  });
  w.journal.on("A:late_update", [](Recorder& r) {
    // late_update comes after the update that destroyed B but within the same frame, so it can see
    // that B is out of the world and not yet freed.
    if (r.late_updates == 1) r.note(journal().freed.empty() ? "B not freed yet" : "B freed");
  });
  w.frames(1);
  // B has its on_start because both objects start before the first update, and it is destroyed in
  // A's update before its own turn.
  EXPECT_EQ(w.take(), (Entries{"A:on_start", "B:on_start", "B:on_disable", "B:on_destroy", "A:B out of the world",
                               "A:B not freed yet"}));
  EXPECT_EQ(w.journal.freed, Entries{"B"});
}

}  // namespace
}  // namespace rh_test
