// instantiate: copies an object and its children, from a prototype or from a
// live object. References inside the copied tree go to the copies,
// references outside it keep their targets.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

enum class Source { Live, Prototype };
// Found by GoogleTest through argument-dependent lookup, so a failing case prints words instead of
// a raw value.
void PrintTo(Source s, std::ostream* out) { *out << (s == Source::Live ? "live object" : "prototype"); }

// Outside (Marker), and Car (Recorder) with children Wheel (Recorder) and
// Lamp (inactive); Car is a prototype or a live scene object.
struct Garage {
  // Pointers to objects the world owns; they are usable only while that world lives.
  GameObject* outside = nullptr;
  GameObject* car = nullptr;

  Garage(engine::World& world, Source source) {
    const bool proto = source == Source::Prototype;
    // The reference return type has to be spelled out: a lambda with a deduced type would return
    // the object by value.
    auto make = [&](const char* name, GameObject* parent) -> GameObject& {
      return proto ? world.create_prototype(name, parent) : world.create_object(name, parent);
    };
    // A live object even when Car is a prototype, so the references to it lead from the template
    // into the scene.
    outside = &world.create_object("Outside");
    outside->add_component<Marker>().id = 7;
    car = &make("Car", nullptr);
    car->set_tag("Vehicle");
    // Position, rotation and scale all differ from their usual defaults, so a pose that was not
    // copied shows up.
    car->set_local_position(Vec3(1.f, 2.f, 3.f));
    car->set_local_rotation(engine::quat_from_euler_deg(Vec3(0.f, 90.f, 0.f)));
    car->set_local_scale(Vec3(2.f));
    GameObject& wheel = make("Wheel", car);
    wheel.set_local_position(Vec3(0.f, -1.f, 0.f));
    GameObject& lamp = make("Lamp", car);
    lamp.set_tag("Light");
    lamp.set_active(false);
    // Components come after the three objects exist, so their fields can point at them. On a live
    // Car, adding one also runs its wake and enable hooks at once, which leaves entries in the
    // journal.
    Recorder& body = car->add_component<Recorder>();
    Recorder& tyre = wheel.add_component<Recorder>();
    body.target = &wheel;
    body.peer = &tyre;
    // One element of each kind, read back by index: 0 is a child inside the tree, 1 is an object
    // outside it, 2 is the copied root itself.
    body.lights = {&lamp, outside, car};
    body.count = 5;
    body.speed = 2.5f;
    body.label = "red";
    body.on_press.target = &wheel;
    body.on_press.component = "Recorder";
    body.on_press.operation = "Ping";
    // A reference out of the tree held by a child, so remapping is checked below the root too.
    tyre.target = outside;
    tyre.set_enabled(false);
  }
};

// ---------------------------------------------------------------------------
// Where each reference of the copy points.

struct RefCase {
  std::string name;
  Source source;
  // The reference read from the copy of Car.
  std::function<const engine::Object*(GameObject& copy)> read;
  // Where it must point.
  std::function<const engine::Object*(GameObject& copy, Garage& garage)> expected;
};
void PrintTo(const RefCase& c, std::ostream* out) { *out << c.name; }

class InstantiateRefs : public testing::TestWithParam<RefCase> {};

// Builds a new world and garage, copies Car, then compares addresses: `read` follows the reference
// from the copy, and `expected` finds the right target through the copy's own children or the
// garage.
TEST_P(InstantiateRefs, PointWhereTheContractSays) {
  TestWorld w;
  Garage garage(w.world, GetParam().source);
  GameObject& copy = w.world.instantiate(*garage.car);
  const engine::Object* got = GetParam().read(copy);
  const engine::Object* want = GetParam().expected(copy, garage);
  // Without this, a null target would equal a null reference and the case would pass for nothing.
  ASSERT_NE(want, nullptr);
  EXPECT_EQ(got, want);
}

// These helpers dereference without a check: the object must have a Recorder, and the named child
// must exist.
Recorder& body(GameObject& car) { return *car.get_component<Recorder>(); }
GameObject& part(GameObject& car, const char* name) { return *car.find_child(name); }

// Seven references for each of two sources give fourteen cases. The source leads the name, as in
// FromPrototype_ListElementInsideGoesToTheCopy, because names within a suite must be unique.
std::vector<RefCase> ref_cases() {
  std::vector<RefCase> cases;
  for (Source source : {Source::Live, Source::Prototype}) {
    const std::string from = source == Source::Live ? "FromLiveObject" : "FromPrototype";
    // Generic parameters let lambdas returning GameObject* or Recorder* be passed as they are;
    // each converts to the function type that returns const Object* when the case is built.
    auto add = [&](const std::string& name, auto read, auto expected) {
      cases.push_back(RefCase{from + "_" + name, source, read, expected});
    };
    add(
        "ObjectFieldInsideGoesToTheCopy", [](GameObject& c) { return body(c).target.get(); },
        [](GameObject& c, Garage&) { return &part(c, "Wheel"); });
    add(
        "ComponentFieldInsideGoesToTheCopy", [](GameObject& c) { return body(c).peer.get(); },
        [](GameObject& c, Garage&) { return part(c, "Wheel").get_component<Recorder>(); });
    add(
        "ListElementInsideGoesToTheCopy", [](GameObject& c) { return body(c).lights[0].get(); },
        [](GameObject& c, Garage&) { return &part(c, "Lamp"); });
    add(
        "ListElementOutsideKeepsItsTarget", [](GameObject& c) { return body(c).lights[1].get(); },
        [](GameObject&, Garage& g) { return g.outside; });
    add(
        "ReferenceToTheCopiedRootGoesToTheCopy", [](GameObject& c) { return body(c).lights[2].get(); },
        [](GameObject& c, Garage&) { return &c; });
    add(
        "ChildFieldOutsideKeepsItsTarget",
        [](GameObject& c) { return part(c, "Wheel").get_component<Recorder>()->target.get(); },
        [](GameObject&, Garage& g) { return g.outside; });
    add(
        "BindingTargetInsideGoesToTheCopy", [](GameObject& c) { return body(c).on_press.target.get(); },
        [](GameObject& c, Garage&) { return &part(c, "Wheel"); });
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Core, InstantiateRefs, testing::ValuesIn(ref_cases()), CaseName{});

// ---------------------------------------------------------------------------
// What else is copied, from either source.

class InstantiateCopy : public testing::TestWithParam<Source> {
 protected:
  // Declared before the garage: members are initialised in declaration order, and the garage
  // builds its objects in this world. Destruction runs the other way round.
  TestWorld w;
  Garage garage{w.world, GetParam()};
};

std::string source_name(const testing::TestParamInfo<Source>& info) {
  return info.param == Source::Live ? "FromLiveObject" : "FromPrototype";
}

TEST_P(InstantiateCopy, CopiesNamesTagsActiveFlagsAndChildrenInOrder) {
  GameObject& copy = w.world.instantiate(*garage.car);
  EXPECT_EQ(copy.name(), "Car");
  EXPECT_EQ(copy.tag(), "Vehicle");
  ASSERT_EQ(copy.children().size(), 2u);
  EXPECT_EQ(copy.children()[0]->name(), "Wheel");
  EXPECT_EQ(copy.children()[1]->name(), "Lamp");
  EXPECT_EQ(copy.children()[1]->tag(), "Light");
  // Holds for the prototype source as well, although the template itself is not active in the
  // hierarchy: the copy is an ordinary scene object.
  EXPECT_TRUE(copy.active_in_hierarchy());
  EXPECT_FALSE(copy.children()[1]->active_self());
  EXPECT_FALSE(copy.is_prototype());
}

TEST_P(InstantiateCopy, CopiesPlainFieldsAndTheEnabledFlag) {
  GameObject& copy = w.world.instantiate(*garage.car);
  const Recorder& b = body(copy);
  EXPECT_EQ(b.count, 5);
  EXPECT_EQ(b.speed, 2.5f);
  EXPECT_EQ(b.label, "red");
  EXPECT_EQ(b.on_press.operation, "Ping");
  // Both values of the flag are covered: Car's recorder is enabled, Wheel's was switched off after
  // it was added.
  EXPECT_TRUE(b.enabled());
  EXPECT_FALSE(part(copy, "Wheel").get_component<Recorder>()->enabled());
}

// Changes a list and a number in the copy, then reads the original: three lights and a count of 5
// must remain. A list shared between the two would be empty here.
TEST_P(InstantiateCopy, CopyIsIndependentOfTheOriginal) {
  GameObject& copy = w.world.instantiate(*garage.car);
  body(copy).lights.clear();
  body(copy).count = 9;
  EXPECT_EQ(body(*garage.car).lights.size(), 3u);
  EXPECT_EQ(body(*garage.car).count, 5);
}

TEST_P(InstantiateCopy, AtTheRootTakesTheOriginalsWorldPose) {
  GameObject& copy = w.world.instantiate(*garage.car);
  EXPECT_EQ(copy.parent(), nullptr);
  // Car has no parent, so the pose it was given locally is also its world pose.
  EXPECT_EQ(copy.position(), garage.car->position());
  EXPECT_EQ(copy.local_scale(), Vec3(2.f));
  EXPECT_EQ(part(copy, "Wheel").local_position(), Vec3(0.f, -1.f, 0.f));
}

TEST_P(InstantiateCopy, UnderAParentKeepsTheOriginalsLocalPose) {
  GameObject& dock = w.world.create_object("Dock");
  // Dock is away from the origin, so the copy's local and world positions differ and the check
  // below can tell which of them was kept.
  dock.set_local_position(Vec3(10.f, 0.f, 0.f));
  GameObject& copy = w.world.instantiate(*garage.car, &dock);
  EXPECT_EQ(copy.parent(), &dock);
  EXPECT_EQ(copy.local_position(), garage.car->local_position());
  EXPECT_EQ(dock.children().back(), &copy);
}

TEST_P(InstantiateCopy, GivenPoseIsInPlaceWhenTheCopyWakes) {
  const Vec3 at(5.f, 0.f, -4.f);
  const Quat turned = engine::quat_from_euler_deg(Vec3(0.f, 45.f, 0.f));
  GameObject& copy = w.world.instantiate(*garage.car, at, turned);
  EXPECT_EQ(copy.position(), at);
  // The original was placed at (1, 2, 3). Setting the pose after the wake would leave another
  // position than (5, 0, -4) recorded here.
  EXPECT_EQ(body(copy).position_at_wake, at);
}

TEST_P(InstantiateCopy, ActiveCopyIsWokenAndEnabledBeforeItReturns) {
  // Drops the entries made while a live garage was built; they carry the same names as those of
  // the copy.
  w.take();
  w.world.instantiate(*garage.car);
  // The wheel's recorder is disabled: woken, not enabled.
  EXPECT_EQ(w.take(), (Entries{"Car:on_wake", "Wheel:on_wake", "Car:on_enable"}));
}

TEST_P(InstantiateCopy, CopyStartsAtTheNextStartPoint) {
  GameObject& copy = w.world.instantiate(*garage.car);
  // A live original starts in the same frame under the name Car. Renaming the copy before the
  // frame keeps the two apart in the journal.
  copy.set_name("Copy");
  w.frames(1);
  const Entries entries = w.take();
  // Counts one entry instead of comparing the whole journal, which differs between the two
  // sources.
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Copy:on_start"), 1);
  // One frame gives one update, so the copy is started and updated within that same frame.
  EXPECT_EQ(body(copy).updates, 1);
}

INSTANTIATE_TEST_SUITE_P(Core, InstantiateCopy, testing::Values(Source::Live, Source::Prototype), source_name);

// ---------------------------------------------------------------------------

TEST(Prototype, IsNeverWokenNeverFoundAndNeverUpdated) {
  TestWorld w;
  Garage garage(w.world, Source::Prototype);
  w.frames(3);
  EXPECT_TRUE(w.take().empty());
  EXPECT_EQ(w.world.find("Car"), nullptr);
  EXPECT_EQ(w.world.find_with_tag("Vehicle"), nullptr);
  EXPECT_EQ(w.world.find_object_of_type<Recorder>(), nullptr);
  EXPECT_EQ(body(*garage.car).updates, 0);
}

TEST(Prototype, CopiesAreFoundAndTheTemplateStaysPut) {
  TestWorld w;
  Garage garage(w.world, Source::Prototype);
  GameObject& first = w.world.instantiate(*garage.car);
  w.world.instantiate(*garage.car);
  EXPECT_EQ(w.world.find("Car"), &first);
  // Two copies were made, so a count of 3 would mean the template was found as well.
  EXPECT_EQ(w.world.find_all_with_tag("Vehicle").size(), 2u);
  EXPECT_TRUE(garage.car->is_prototype());
  EXPECT_FALSE(garage.car->active_in_hierarchy());
}

}  // namespace
}  // namespace rh_test
