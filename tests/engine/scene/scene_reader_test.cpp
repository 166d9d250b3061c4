// Problems in scene data come back as `file:line: message`, are logged, and
// the rest of the scene still loads. The expected line of each case is the
// line of its YAML marked with `# <-`.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;

// A component that needs at least three slots, with a plain record field.
struct Hinge {
  float width = 1.f;
  // A reference inside a record inside a component. The valid scene points it at Box, which shows
  // that resolving reaches into nested records and not just into a component's own fields.
  engine::Ref<GameObject> frame;
  static void reflect(engine::TypeBuilder<Hinge>& t) {
    t.field<&Hinge::width>("width").field<&Hinge::frame>("frame");
  }
};

// Brings the kinds of field the cases need besides those of Recorder: a list with a smallest size,
// a nested record and a vector. The YAML can name it as `type: Rack` only because the fixture
// registers it before each test.
class Rack : public engine::Component {
 public:
  engine::List<engine::Ref<GameObject>> slots;
  Hinge hinge;
  engine::Vec3 offset{0.f};
  static void reflect(engine::TypeBuilder<Rack>& t) {
    // `min_size` is checked against the loaded list: `[Lamp, Box]` gives "needs at least 3
    // entries, has 2". That problem is expected on the line of `type: Rack`, not on the line of
    // `slots`. Cases about another field of Rack fill three slots for this reason, since a short
    // list would add a second problem to the one they look for.
    t.field<&Rack::slots>("slots", {.min_size = 3}).field<&Rack::hinge>("hinge").field<&Rack::offset>("offset");
  }
};

// Passed to the loader beside the YAML text and expected back at the start of each reported
// problem, so both sides have to take it from here.
constexpr const char* kFile = "level.yaml";

// The 1-based line of the first line holding `marker`; 0 when there is none.
int marked_line(const std::string& yaml, const std::string& marker = "# <-") {
  std::istringstream in(yaml);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(marker) != std::string::npos) return n;
  // No line has the number 0, so a caller can tell a forgotten marker from a found one.
  return 0;
}

class SceneReading : public testing::Test {
 protected:
  // Runs before every test of the fixture, so within one process the same name is registered again
  // and again, and registering has to put up with that.
  void SetUp() override { engine::register_component<Rack>("Rack"); }
  engine::Problems load(const std::string& yaml) { return w.content.load_scene_text(yaml, kFile); }
  // GoogleTest builds a new fixture object for each test, so every case loads its scene into a
  // world of its own.
  TestWorld w;
};

// ---------------------------------------------------------------------------

struct ProblemCase {
  std::string name;
  std::string yaml;     // one problem, on the line marked `# <-`
  std::string message;  // the problem's message, or the part of it that matters
};
// GoogleTest finds this function through the namespace of ProblemCase, so it has to stay beside
// the struct. Without it a failing case would be shown as the raw bytes of the struct instead of
// its name.
void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class SceneProblem : public SceneReading, public testing::WithParamInterface<ProblemCase> {};

TEST_P(SceneProblem, IsReportedOnceAtItsFileAndLine) {
  const ProblemCase& c = GetParam();
  const int line = marked_line(c.yaml);
  ASSERT_GT(line, 0) << "the case has no # <- marker";
  const engine::Problems problems = load(c.yaml);
  // The second problem is the surprising one when there are too many. Reading `problems[1]` is
  // within bounds: the text is built only when the size is not 1, and the empty list is handled
  // first, so at least two are there.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems[1].to_string());
  const std::string text = problems[0].to_string();
  const std::string where = std::string(kFile) + ":" + std::to_string(line) + ": ";
  EXPECT_EQ(text.substr(0, where.size()), where) << text;
  EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << text;
}

TEST_P(SceneProblem, IsLoggedAsOneErrorLine) {
  const engine::Problems problems = load(GetParam().yaml);
  ASSERT_FALSE(problems.empty());
  // Comparing the two sizes catches a problem that is logged twice as well as one that is returned
  // but not logged. It also makes the access to the first logged error below valid.
  ASSERT_EQ(w.errors().size(), problems.size());
  EXPECT_EQ(w.errors()[0], "error: " + problems[0].to_string());
}

// Targets every case can point at.
constexpr const char* kTargets = R"(
  - {name: Lamp, id: lamp}
  - {name: Box, components: [{type: Recorder}]}
)";

// Both parts begin with a line break and use the same indentation, so they join into one YAML
// list. The targets go last on purpose: put in front they would move the lines of the case, and as
// they stand they also make every reference to Lamp or Box a reference to an object further down.
std::string scene(const std::string& objects) { return "objects:" + objects + kTargets; }

INSTANTIATE_TEST_SUITE_P(
    Scene, SceneProblem,
    testing::Values(
        ProblemCase{"UnknownComponentType", scene(R"(
  - name: Hero
    components:
      - type: Spaceship   # <-
)"),
                    "unknown component type 'Spaceship'"},
        ProblemCase{"UnknownField", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        speed: 2
        wings: 2          # <-
)"),
                    "unknown field 'wings' of Recorder"},
        ProblemCase{"UnknownFieldOfARecord", scene(R"(
  - name: Shelf
    components:
      - type: Rack
        slots: [Lamp, Lamp, Lamp]
        hinge:
          width: 2
          height: 3       # <-
)"),
                    "unknown field 'height'"},
        ProblemCase{"UnknownObjectKey", scene(R"(
  - name: Hero
    colour: red           # <-
)"),
                    "unknown object key 'colour'"},
        ProblemCase{"ObjectWithoutAName", scene(R"(
  - {tag: Player}         # <-
)"),
                    "object without a name"},
        ProblemCase{"TextWhereANumberGoes", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        speed: fast       # <-
)"),
                    "field 'speed' of Recorder: expected a number, got 'fast'"},
        ProblemCase{"FractionWhereAnIntegerGoes", scene(R"(
  - name: Hero
    components: [{type: Recorder, count: 1.5}]   # <-
)"),
                    "field 'count' of Recorder: expected an integer, got '1.5'"},
        ProblemCase{"ListWhereATextGoes", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        label: [a, b]     # <-
)"),
                    "field 'label' of Recorder: expected a text"},
        ProblemCase{"ShortVector", scene(R"(
  - name: Hero
    position: [1, 2]      # <-
)"),
                    "expected a list of 3 numbers"},
        ProblemCase{"VectorFieldWithAWord", scene(R"(
  - name: Shelf
    components:
      - type: Rack
        slots: [Lamp, Lamp, Lamp]
        offset:
          - 1
          - up            # <-
          - 3
)"),
                    "field 'offset' of Rack: expected a number"},
        ProblemCase{"BoolThatIsNeither", scene(R"(
  - name: Hero
    active: perhaps       # <-
)"),
                    "expected true or false, got 'perhaps'"},
        ProblemCase{"MapWhereAReferenceGoes", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        target: {x: 1}    # <-
)"),
                    "field 'target' of Recorder: expected an object path"},
        ProblemCase{"UnresolvedPath", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        target: Nowhere/Thing   # <-
)"),
                    "field 'target' of Recorder: unresolved reference 'Nowhere/Thing'"},
        ProblemCase{"UnresolvedId", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        target: "#ghost"  # <-
)"),
                    "unresolved reference '#ghost'"},
        ProblemCase{"UnresolvedListElement", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        lights:
          - Lamp
          - Ghost         # <-
)"),
                    "field 'lights' of Recorder: unresolved reference 'Ghost'"},
        ProblemCase{"ComponentReferenceToAnObjectWithoutIt", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        peer: Lamp        # <-
)"),
                    "object 'Lamp' has no Recorder"},
        ProblemCase{"ListShorterThanItsComponentNeeds", scene(R"(
  - name: Shelf
    components:
      - type: Rack        # <-
        slots: [Lamp, Box]
)"),
                    "field 'slots' of Rack on 'Shelf': needs at least 3 entries, has 2"},
        ProblemCase{"ProblemDeepInTheHierarchy", scene(R"(
  - name: Hero
    children:
      - name: Arm
        children:
          - name: Hand
            components:
              - type: Recorder
                count: many   # <-
)"),
                    "field 'count' of Recorder: expected an integer, got 'many'"},
        ProblemCase{"BindingToAnUnknownOperation", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Recorder, op: Fly}   # <-
)"),
                    "Recorder has no operation 'Fly'"},
        ProblemCase{"BindingOfAnUnknownComponentType", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Spaceship, op: Fly}  # <-
)"),
                    "unknown component type 'Spaceship'"},
        ProblemCase{"BindingToAnObjectWithoutThatComponent", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Lamp, component: Recorder, op: Ping}   # <-
)"),
                    "'Lamp' has no Recorder"},
        ProblemCase{"BindingWithAnUnresolvedTarget", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Ghost, component: Recorder, op: Ping}  # <-
)"),
                    "unresolved reference 'Ghost'"},
        ProblemCase{"BindingWithoutATarget", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {component: Recorder, op: Ping}   # <-
)"),
                    "has no target"},
        ProblemCase{"BindingArgumentToAnOperationTakingNone", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Recorder, op: Ping, arg: 3}   # <-
)"),
                    "takes no argument"},
        ProblemCase{"BindingTextToAnIntOperation", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Recorder, op: Add, arg: many}   # <-
)"),
                    "takes an int argument"},
        ProblemCase{"BindingIntToABoolOperation", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Recorder, op: Toggle, arg: 1}   # <-
)"),
                    "takes a bool argument"},
        ProblemCase{"BindingWithoutTheTextItsOperationTakes", scene(R"(
  - name: Hero
    components:
      - type: Recorder
        on_press:
          target: Box       # <-
          component: Recorder
          op: Say
)"),
                    "takes a text argument"},
        ProblemCase{"DuplicateId", R"(
objects:
  - {name: Lamp, id: lamp}
  - name: Hero
    id: lamp                # <-
)",
                    "duplicate or invalid id"},
        ProblemCase{"BrokenYaml", "objects:\n  - name: Hero\n    components: [{type: Recorder}\n  - name: X  # <-\n",
                    ""}),
    CaseName{});

// ---------------------------------------------------------------------------

TEST_F(SceneReading, SeveralProblemsComeBackInFileOrderWithTheirLines) {
  // Numbered markers are needed since a search for the bare one would stop at the first. The
  // marked lines are 5, 7 and 11: a wrong value, an unknown type and an unresolved reference,
  // which fail for different reasons but come back in one list ordered by line.
  const std::string yaml = scene(R"(
  - name: Hero
    components:
      - type: Recorder
        speed: fast       # <-1
        count: 3
      - type: Spaceship   # <-2
  - name: Villain
    components:
      - type: Recorder
        target: Ghost     # <-3
)");
  const engine::Problems problems = load(yaml);
  // Has to stop the test when it fails, because the next lines index the list up to 2.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, marked_line(yaml, "# <-1"));
  EXPECT_EQ(problems[1].line, marked_line(yaml, "# <-2"));
  EXPECT_EQ(problems[2].line, marked_line(yaml, "# <-3"));
}

TEST_F(SceneReading, WhatIsValidStillLoadsBesideAProblem) {
  // The returned problems are ignored here; this test looks only at what the world holds
  // afterwards.
  load(scene(R"(
  - name: Hero
    components:
      - type: Recorder
        speed: fast
        count: 3
        target: Lamp
      - type: Spaceship
)"));
  const Recorder& hero = w.recorder("Hero");
  // `count` follows the bad `speed` in the same component, so one wrong field must not end the
  // reading of the others.
  EXPECT_EQ(hero.count, 3);
  // References are still resolved in a component that has a problem, here to an object that comes
  // later in the text.
  EXPECT_EQ(hero.target.get(), &w.object("Lamp"));
  EXPECT_TRUE(hero.is_live());
  // The unknown Spaceship leaves no empty component behind: of the two entries only the Recorder
  // counts.
  EXPECT_EQ(w.object("Hero").components().size(), 1u);
}

TEST_F(SceneReading, ValidSceneHasNoProblemsAndEveryReferenceResolves) {
  // Written out in full because Box needs an id here, which the shared targets do not give it. The
  // references take each form the reader knows in these tests: a name, a path, an id after `#`,
  // and `~` for none.
  const engine::Problems problems = load(R"(
objects:
  - name: Hero
    components:
      - type: Recorder
        target: Hero/Arm
        peer: "#box"
        lights: [Lamp, ~, "#lamp"]
        label: brave
        on_press: {target: Box, component: Recorder, op: Say, arg: 5}
    children:
      - name: Arm
        active: false
  - {name: Lamp, id: lamp}
  - {name: Box, id: box, components: [{type: Recorder}]}
  - name: Shelf
    components:
      - type: Rack
        slots: [Lamp, Box, Hero/Arm]
        hinge: {width: 2.5, frame: Box}
        offset: [1, 2, 3]
)");
  // The text after `<<` is evaluated only on failure, so `problems[0]` is not touched when the
  // list is empty as it should be.
  ASSERT_TRUE(problems.empty()) << problems[0].to_string();
  const Recorder& hero = w.recorder("Hero");
  // The path starts at a root object and goes down by name. Arm is inactive, which must not hide
  // it from a reference.
  EXPECT_EQ(hero.target.get(), &w.object("Hero/Arm"));
  // `peer` refers to a component, while `#box` names an object: the reader has to go on from the
  // object to its Recorder.
  EXPECT_EQ(hero.peer.get(), &w.recorder("Box"));
  ASSERT_EQ(hero.lights.size(), 3u);
  EXPECT_EQ(hero.lights[0].get(), &w.object("Lamp"));
  // `~` keeps its place in the list as an empty reference. If it were skipped, the size would be 2
  // and the entry after it would move up.
  EXPECT_EQ(hero.lights[1].get(), nullptr);
  EXPECT_EQ(hero.lights[2].get(), &w.object("Lamp"));
  EXPECT_EQ(hero.label, "brave");
  EXPECT_EQ(hero.on_press.target.get(), &w.object("Box"));
  // A text argument that looks like a number stays text.
  EXPECT_EQ(hero.on_press.arg, engine::BindingArg(std::string("5")));
  const Rack& shelf = *w.object("Shelf").get_component<Rack>();
  // Exactly the smallest size Rack accepts, so the check must let three entries pass.
  EXPECT_EQ(shelf.slots.size(), 3u);
  // 2.5 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(shelf.hinge.width, 2.5f);
  EXPECT_EQ(shelf.hinge.frame.get(), &w.object("Box"));
  EXPECT_EQ(shelf.offset, engine::Vec3(1.f, 2.f, 3.f));
}

TEST_F(SceneReading, LoadedBindingRunsItsOperationWithItsArgument) {
  ASSERT_TRUE(load(R"(
objects:
  - name: Hero
    components:
      - type: Recorder
        on_press: {target: Box, component: Recorder, op: Add, arg: 4}
  - {name: Box, components: [{type: Recorder}]}
)").empty());
  // The test before this one only looks at the stored binding; this one runs it. The world is
  // handed in with the call, and the result tells whether the operation ran.
  EXPECT_TRUE(w.recorder("Hero").on_press.invoke(w.world));
  // Hero holds the binding but Box is its target, so the change has to show on Box. The YAML gives
  // Box no `count` of its own.
  EXPECT_EQ(w.recorder("Box").count, 4);
}

}  // namespace
}  // namespace rh_test
