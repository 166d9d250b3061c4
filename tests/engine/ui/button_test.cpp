/*
 * Checks when a button runs its bindings, in which order and with which arguments, and when it
 * refuses to act. A recorder component turns each call it receives into a line of text, and the
 * tests compare those lines with what they expect. The fixture puts a recorder on a manager object
 * and a button under it, with a different operation on press, release and click, so the text shows
 * which of the three lists ran. Types are registered before anything is built, since bindings and
 * scenes refer to components by name.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/scene/scene_reader.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

// Records the operations the buttons call on it, with their arguments.
class ButtonTestRecorder : public Component {
 public:
  // Kept in call order, so comparing the whole vector checks the order of the bindings as well as
  // their arguments. Tests that reuse a recorder clear it between cases.
  std::vector<std::string> calls;

  void Hit() { calls.push_back("Hit"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Flag(bool on) { calls.push_back(on ? "Flag true" : "Flag false"); }
  void Say(const std::string& words) { calls.push_back("Say " + words); }
  // Hides the object of the button that calls it (the button is its first child).
  void HideButton() {
    calls.push_back("HideButton");
    // Runs while the button is still working through its bindings, which is what the tests that
    // use it are about. It relies on build() having made the button the manager's first child.
    game_object().child(0)->set_active(false);
  }

  // Bindings name their operation as text, so a method can be called from a button only under the
  // name it is given here.
  static void reflect(TypeBuilder<ButtonTestRecorder>& t) {
    t.op<&ButtonTestRecorder::Hit>("Hit")
        .op<&ButtonTestRecorder::Count>("Count")
        .op<&ButtonTestRecorder::Flag>("Flag")
        .op<&ButtonTestRecorder::Say>("Say")
        .op<&ButtonTestRecorder::HideButton>("HideButton");
  }
};

// The component is given by name and not looked up here, so a target without a recorder can be
// passed too. Leaving out arg suits operations such as Hit that take none.
Binding binding_to(GameObject& target, const char* op, BindingArg arg = {}) {
  return Binding{target, "ButtonTestRecorder", op, std::move(arg)};
}

// The members are public because the functions in BlockedCase are not part of the class and reach
// the button through a ButtonTest reference.
class ButtonTest : public ::testing::Test {
 public:
  void SetUp() override {
    register_engine_types();
    register_component<ButtonTestRecorder>("ButtonTestRecorder");
    build();
  }

  // A manager with a recorder, and under it a hold button bound to it.
  void build() {
    // A second call adds another manager and button to the same world and points the members at
    // the new pair. The earlier objects stay where they are.
    manager_object = &world.create_object("Manager");
    recorder = &manager_object->add_component<ButtonTestRecorder>();
    button_object = &world.create_object("PumpHeartButton", manager_object);
    button = &button_object->add_component<Button>();
    button->on_press = List<Binding>{binding_to(*manager_object, "Count", int32_t{2})};
    button->on_release = List<Binding>{binding_to(*manager_object, "Flag", false)};
    button->on_click = List<Binding>{binding_to(*manager_object, "Say", std::string("done"))};
  }

  World world;
  GameObject* manager_object = nullptr;
  ButtonTestRecorder* recorder = nullptr;
  GameObject* button_object = nullptr;
  Button* button = nullptr;
};

enum class Act { Press, Release, Click };

struct SequenceCase {
  const char* name;
  std::vector<Act> acts;
  std::vector<std::string> calls;
  bool pressed_after;
};

// on_release and on_click both run at the release, in that order. A click is a press and a release
// in one, and on a button already held it does not press again: "Count 2" appears once. A release
// without a press, or a second press, does nothing.
TEST_F(ButtonTest, PressReleaseAndClickRunTheirBindingsInOrder) {
  const SequenceCase cases[] = {
      {"press", {Act::Press}, {"Count 2"}, true},
      {"press, release", {Act::Press, Act::Release}, {"Count 2", "Flag false", "Say done"}, false},
      {"click", {Act::Click}, {"Count 2", "Flag false", "Say done"}, false},
      {"release without a press", {Act::Release}, {}, false},
      {"press twice", {Act::Press, Act::Press}, {"Count 2"}, true},
      {"click while held", {Act::Press, Act::Click}, {"Count 2", "Flag false", "Say done"}, false},
      {"press, release, release", {Act::Press, Act::Release, Act::Release}, {"Count 2", "Flag false", "Say done"},
       false},
  };
  for (const SequenceCase& c : cases) {
    recorder->calls.clear();
    button->release();  // start from a lifted finger
    // When the last case left the button held, the release above runs "Flag false" and "Say done",
    // which must not count towards this case.
    recorder->calls.clear();
    for (Act act : c.acts) {
      if (act == Act::Press) button->press();
      else if (act == Act::Release) button->release();
      else button->click();
    }
    EXPECT_EQ(recorder->calls, c.calls) << c.name;
    EXPECT_EQ(button->is_pressed(), c.pressed_after) << c.name;
  }
}

TEST_F(ButtonTest, BindingsPassTheirIntBoolAndTextArguments) {
  // Without this, click() would also record the press and release bindings that build() sets up.
  button->on_press.clear();
  button->on_release.clear();
  button->on_click = List<Binding>{binding_to(*manager_object, "Hit"), binding_to(*manager_object, "Count", int32_t{-7}),
                      binding_to(*manager_object, "Flag", true), binding_to(*manager_object, "Say", std::string("a b"))};
  EXPECT_TRUE(button->click());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit", "Count -7", "Flag true", "Say a b"}));
}

struct BlockedCase {
  const char* name;
  void (*block)(ButtonTest& t);
};

// Whatever blocks the button, be it its own flag, its object, a parent or the component, the
// result is the same: press, release and click return false and the recorder stays empty.
TEST_F(ButtonTest, AButtonThatCannotActRunsNothing) {
  const BlockedCase cases[] = {
      {"not interactable", [](ButtonTest& t) { t.button->interactable = false; }},
      {"its object hidden", [](ButtonTest& t) { t.button_object->set_active(false); }},
      {"a parent hidden", [](ButtonTest& t) { t.manager_object->set_active(false); }},
      {"the component disabled", [](ButtonTest& t) { t.button->set_enabled(false); }},
  };
  for (const BlockedCase& c : cases) {
    build();  // a fresh manager and button for each case
    c.block(*this);
    EXPECT_FALSE(button->press()) << c.name;
    EXPECT_FALSE(button->is_pressed()) << c.name;
    EXPECT_FALSE(button->release()) << c.name;
    EXPECT_FALSE(button->click()) << c.name;
    EXPECT_TRUE(recorder->calls.empty()) << c.name;
  }
}

// Hiding drops the press without running on_release or on_click, and showing the button again does
// not restore it. The later release finds nothing held and returns false.
TEST_F(ButtonTest, AHeldButtonThatIsHiddenForgetsThePress) {
  button->press();
  button_object->set_active(false);
  EXPECT_FALSE(button->is_pressed());
  button_object->set_active(true);
  EXPECT_FALSE(button->release());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Count 2"});
}

// The release still lifts the button, so it is not stuck as pressed, but it returns false and runs
// neither on_release nor on_click.
TEST_F(ButtonTest, AHeldButtonMadeNonInteractableReleasesWithoutRunning) {
  button->press();
  button->interactable = false;
  EXPECT_FALSE(button->release());
  EXPECT_FALSE(button->is_pressed());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Count 2"});
}

// Once a list of bindings has started it runs to its end, even though the button could no longer
// be pressed after the first one.
TEST_F(ButtonTest, BindingsAfterOneThatHidesTheButtonStillRun) {
  button->on_press.clear();
  button->on_release.clear();
  button->on_click = List<Binding>{binding_to(*manager_object, "HideButton"), binding_to(*manager_object, "Hit")};
  EXPECT_TRUE(button->click());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"HideButton", "Hit"}));
  EXPECT_FALSE(button_object->active_self());
}

// Hiding the button in the middle of a click drops the press, so the "Flag false" and "Say done"
// bindings from build() do not run. click() still returns true, because the press was accepted.
TEST_F(ButtonTest, APressThatHidesTheButtonEndsTheClick) {
  button->on_press = List<Binding>{binding_to(*manager_object, "HideButton")};
  EXPECT_TRUE(button->click());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"HideButton"});
}

TEST_F(ButtonTest, ABindingWithNothingToCallIsLoggedAndTheRestRun) {
  button->on_press.clear();
  button->on_release.clear();
  // The button's own object has no recorder to call.
  button->on_click = List<Binding>{binding_to(*button_object, "Hit"), binding_to(*manager_object, "Hit")};
  EXPECT_TRUE(button->click());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Hit"});
  // The message names the component, the operation and the target's path from the root, enough to
  // find the faulty binding in a scene.
  EXPECT_TRUE(world.log().contains("ButtonTestRecorder.Hit on 'Manager/PumpHeartButton'"));
}

TEST_F(ButtonTest, FindShownButtonCallingPicksTheFirstShownOne) {
  // In hierarchy order: Manager/PumpHeartButton (from SetUp, on_press Count),
  // then Hidden, Disabled, Other, Pressing and Clicking.
  auto add = [&](const char* name, bool active, bool enabled, bool on_press, const char* op) {
    GameObject& o = world.create_object(name);
    Button& b = o.add_component<Button>();
    (on_press ? b.on_press : b.on_click).push_back(binding_to(*manager_object, op));
    b.set_enabled(enabled);
    o.set_active(active);
    return &b;
  };
  // Hides the one button bound to Count, so the search for Count below has nothing to find until
  // it is shown again.
  button_object->set_active(false);
  add("Hidden", false, true, false, "Hit");
  add("Disabled", true, false, false, "Hit");
  add("Other", true, true, false, "Say");
  Button* pressing = add("Pressing", true, true, true, "Hit");
  Button* clicking = add("Clicking", true, true, false, "Hit");

  // Hidden and Disabled also call Hit and come earlier, so they must have been skipped, and Other
  // calls a different operation. Pressing matches through on_press; once it is hidden, Clicking
  // matches through on_click.
  EXPECT_EQ(find_shown_button_calling(world, "ButtonTestRecorder", "Hit"), pressing);
  pressing->game_object().set_active(false);
  EXPECT_EQ(find_shown_button_calling(world, "ButtonTestRecorder", "Hit"), clicking);
  clicking->set_enabled(false);
  EXPECT_EQ(find_shown_button_calling(world, "ButtonTestRecorder", "Hit"), nullptr);
  EXPECT_EQ(find_shown_button_calling(world, "ButtonTestRecorder", "Count"), nullptr);
  button_object->set_active(true);
  EXPECT_EQ(find_shown_button_calling(world, "ButtonTestRecorder", "Count"), button);
  // The component's name has to match too, not just the operation's.
  EXPECT_EQ(find_shown_button_calling(world, "OtherComponent", "Count"), nullptr);
}

// Uses a world of its own, so the fixture's button, which also calls Flag, cannot be the one
// found. The number 12 written for Say reaches it as text, while the 5 for Count arrives as an
// integer: the operation's parameter decides.
TEST_F(ButtonTest, ButtonsLoadedFromASceneRunTheirBindings) {
  World w;
  Problems problems;
  read_scene(w, YAML::Load(R"(
objects:
  - name: Manager
    components:
      - type: ButtonTestRecorder
  - name: Canvas
    children:
      - name: SprayingButton
        components:
          - type: Button
            interactable: true
            on_press: [{target: Manager, component: ButtonTestRecorder, op: Flag, arg: true}]
            on_release: [{target: Manager, component: ButtonTestRecorder, op: Flag, arg: false}]
            on_click:
              - {target: Manager, component: ButtonTestRecorder, op: Count, arg: 5}
              - {target: Manager, component: ButtonTestRecorder, op: Say, arg: 12}
)"),
             "button_test.yaml", {}, problems);
  // Reports each loading problem as a failure of its own, so a mistake in the scene shows its
  // cause before the checks below fail.
  for (const Problem& p : problems) ADD_FAILURE() << p.to_string();
  Button* b = find_shown_button_calling(w, "ButtonTestRecorder", "Flag");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->game_object().name(), "SprayingButton");
  EXPECT_TRUE(b->click());
  const auto* r = w.find("Manager")->get_component<ButtonTestRecorder>();
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Flag true", "Flag false", "Count 5", "Say 12"}));
}

}  // namespace
}  // namespace engine
