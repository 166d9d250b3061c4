// The interface without a finger: the keys' focus moving between the
// controls a tap could reach, pressing them, the back button, the mouse's
// hover, and modal panels cutting off what is drawn before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_navigator.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

const Vec2 kScreen{1280.f, 720.f};  // the reference size: one pixel per reference pixel

using D = UiDirection;

// A grid of 100 x 60 buttons, by centre:
//
//   A (200,500)    [H (400,480) hidden]    B (600,500)        C (1000,500)
//                                          [Dead (600,400)]
//   D (200,300)                            E (600,300)        F (1000,300)
//                                          G (620,100)        [K (1000,100) under Lid]
//
// Dead cannot act; K is drawn under Lid, a later button that cannot act
// either, so a tap on K reaches Lid. Each says its name to Rec when tapped.
std::string button(const char* name, float x, float y, const char* extra = "") {
  // `extra` lands between the name and the components, so it must bring its own indentation and
  // line end. Both anchors sit at the corner (0, 0), which makes the offsets plain screen
  // positions: A at (200, 500) gets offset_min (150, 470) and offset_max (250, 530).
  return std::string("      - name: ") + name + "\n" + extra +
         "        components:\n"
         "          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [" +
         std::to_string(x - 50) + ", " + std::to_string(y - 30) + "], offset_max: [" + std::to_string(x + 50) + ", " +
         std::to_string(y + 30) + "]}\n"
         "          - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: " +
         name + "}]}\n";
}

std::string grid() {
  // The order of the buttons is their drawing order. Lid has to stay after K, at the same centre,
  // or K would no longer be covered.
  return std::string(R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
)") + button("A", 200, 500) +
         button("H", 400, 480, "        active: false\n") + button("B", 600, 500) + button("C", 1000, 500) +
         button("Dead", 600, 400) + button("D", 200, 300) + button("E", 600, 300) + button("F", 1000, 300) +
         button("G", 620, 100) + button("K", 1000, 100) + button("Lid", 1000, 100);
}

class Navigator : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    const Problems problems = w.load(grid());
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
    // The grid's text has no setting for this, so the two buttons that cannot act are switched off
    // once loaded.
    w.object("Canvas/Dead").get_component<Button>()->interactable = false;
    w.object("Canvas/Lid").get_component<Button>()->interactable = false;
    // Empties the recorder, so that a test sees just the entries its own steps cause.
    w.take();
  }
  // The name of the focused control, "" when none shows.
  std::string focused() const {
    const Component* c = nav.focused();
    return c ? c->game_object().name() : "";
  }
  // The buttons whose focus flag is set.
  std::vector<std::string> flagged() {
    std::vector<std::string> out;
    // Each child of the canvas must have a Button, since the result is used without a null check.
    for (const GameObject* o : w.object("Canvas").children())
      if (o->get_component<Button>()->has_focus()) out.push_back(o->name());
    return out;
  }

  rh_test::TestWorld w;
  UiNavigator nav;
};

// `focus` is read with the index of `moves`, so both lists need the same length.
struct MoveCase {
  const char* name;
  std::vector<D> moves;
  std::vector<const char*> focus;  // after each move
};

// The first move shows the focus on A whatever its direction, so each case's real travel starts
// with its second move. From E, Right picks F, 400 away in a straight line, over G, which is about
// 201 away but just 20 to the right. From F, Down skips the covered K and reaches G, 200 lower and
// 380 to the side.
TEST_F(Navigator, TheFocusMovesToTheNearestFocusableButtonInThePressedDirection) {
  const MoveCase cases[] = {
      {"the first key shows the focus on the top-most, left-most button", {D::Down}, {"A"}},
      {"along a row, past a hidden button", {D::Down, D::Right, D::Right}, {"A", "B", "C"}},
      {"nothing further on: it stays", {D::Up, D::Right, D::Right, D::Right, D::Up}, {"A", "B", "C", "C", "C"}},
      {"down a column", {D::Up, D::Down}, {"A", "D"}},
      {"up past a button that cannot act", {D::Up, D::Down, D::Right, D::Up}, {"A", "D", "E", "B"}},
      {"down past a covered button", {D::Up, D::Right, D::Right, D::Down, D::Down}, {"A", "B", "C", "F", "G"}},
      {"straight ahead beats a nearer one off to the side", {D::Up, D::Down, D::Right, D::Right},
       {"A", "D", "E", "F"}},
      {"a slight offset counts for little", {D::Up, D::Down, D::Right, D::Down, D::Up}, {"A", "D", "E", "G", "E"}},
      {"left and back", {D::Up, D::Down, D::Right, D::Left}, {"A", "D", "E", "D"}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The world and its buttons carry over from case to case; a new navigator is what makes the
    // next first move start from A again.
    nav = UiNavigator{};
    for (size_t i = 0; i < c.moves.size(); ++i) {
      EXPECT_TRUE(nav.move(w.world, c.moves[i], kScreen)) << "a menu: the interface owns the keys";
      EXPECT_EQ(focused(), c.focus[i]) << "after move " << i + 1;
      EXPECT_EQ(flagged(), std::vector<std::string>{c.focus[i]}) << "one button flagged, after move " << i + 1;
    }
    nav.mouse_moved(Vec2(0.f));  // hides the focus before the next case
    // The flag has to be gone straight after the mouse moves, with no refresh in between.
    EXPECT_TRUE(flagged().empty());
  }
}

// No key is pressed after the focus reaches B: refresh alone finds the replacement, measuring from
// where the lost control stood. Dead is just 100 away from both B and E, but it cannot act and is
// passed over both times. From E at (600, 300), G at (620, 100) is about 201 away, while D and F
// are 400 away.
TEST_F(Navigator, WhenTheFocusedButtonHidesTheFocusGoesToTheNearestShownOne) {
  nav.move(w.world, D::Right, kScreen);
  nav.move(w.world, D::Right, kScreen);
  ASSERT_EQ(focused(), "B");
  w.object("Canvas/B").set_active(false);
  nav.refresh(w.world, kScreen);
  EXPECT_EQ(focused(), "E") << "E is 200 away from where B was, A and C 400";
  w.object("Canvas/E").get_component<Button>()->interactable = false;
  nav.refresh(w.world, kScreen);
  EXPECT_EQ(focused(), "G") << "G is 200 away from E's place";
  EXPECT_EQ(flagged(), std::vector<std::string>{"G"});
}

// The number given to press and release identifies the key. A press counts as handled even when
// all it does is show the focus, but a release counts just for the key that holds a button down.
// Letting go with release runs the click, whereas release_all drops the press without one.
TEST_F(Navigator, AKeyPressesTheFocusedButtonUntilItLifts) {
  EXPECT_TRUE(nav.press(w.world, 1, kScreen));
  EXPECT_EQ(focused(), "A");
  EXPECT_EQ(w.take(), rh_test::Entries{}) << "the first key only shows the focus";
  EXPECT_TRUE(nav.press(w.world, 1, kScreen));
  EXPECT_TRUE(w.object("Canvas/A").get_component<Button>()->is_pressed());
  EXPECT_EQ(w.take(), rh_test::Entries{}) << "a tap runs when the key lifts";
  EXPECT_FALSE(nav.release(2)) << "another key pressed nothing";
  EXPECT_TRUE(nav.release(1));
  EXPECT_EQ(w.take(), rh_test::Entries{"Rec:Say A"});
  EXPECT_FALSE(nav.release(1)) << "released once";

  // A press the window's losing the keyboard takes away clicks nothing.
  nav.press(w.world, 1, kScreen);
  nav.release_all();
  EXPECT_FALSE(w.object("Canvas/A").get_component<Button>()->is_pressed());
  EXPECT_EQ(w.take(), rh_test::Entries{});
}

// Each step reports the pointer first and then calls refresh, which works out the button under it
// from the current layout. Lid is hovered even though it cannot act, because hover follows what a
// tap would hit.
TEST_F(Navigator, TheMouseHoversAndHidesTheFocusAFingerEndsTheHover) {
  nav.move(w.world, D::Right, kScreen);
  ASSERT_EQ(focused(), "A");
  nav.mouse_moved(Vec2(600.f, 300.f));
  nav.refresh(w.world, kScreen);
  EXPECT_EQ(focused(), "") << "moving the mouse hides the focus";
  ASSERT_NE(nav.hovered(), nullptr);
  EXPECT_EQ(nav.hovered()->game_object().name(), "E");
  EXPECT_TRUE(w.object("Canvas/E").get_component<Button>()->is_hovered());

  nav.mouse_moved(Vec2(1000.f, 100.f));
  nav.refresh(w.world, kScreen);
  EXPECT_FALSE(w.object("Canvas/E").get_component<Button>()->is_hovered());
  EXPECT_EQ(nav.hovered()->game_object().name(), "Lid") << "what a tap there reaches";

  // A gap in the grid: E ends at x = 650 and F starts at x = 950.
  nav.mouse_moved(Vec2(800.f, 200.f));
  nav.refresh(w.world, kScreen);
  EXPECT_EQ(nav.hovered(), nullptr) << "over no button";

  nav.mouse_moved(Vec2(200.f, 500.f));
  nav.refresh(w.world, kScreen);
  EXPECT_TRUE(w.object("Canvas/A").get_component<Button>()->is_hovered());
  // Hidden and shown again within a frame, under a mouse that did not move: hovered still.
  w.object("Canvas/A").set_active(false);
  // Neither the mouse position nor the button under it differs from the last refresh, yet the
  // hovered flag must be set after the next one.
  w.object("Canvas/A").set_active(true);
  nav.refresh(w.world, kScreen);
  EXPECT_TRUE(w.object("Canvas/A").get_component<Button>()->is_hovered());
  // The `false` marks the pointer as a finger, not a mouse.
  nav.pointer_down(false);
  nav.refresh(w.world, kScreen);
  EXPECT_FALSE(w.object("Canvas/A").get_component<Button>()->is_hovered()) << "touch has no hover";
  EXPECT_EQ(nav.hovered(), nullptr);
}

// The play screen: a pause button (back) and a joystick; a modal pause
// panel over them with its resume (back) and quit buttons and a volume
// slider; and a help button drawn after the panel, in a canvas above.
const char* const kPlay = R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Hud
    components: [{type: Canvas}]
    children:
      - name: Stick
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [50, 50], offset_max: [250, 250]}
          - {type: OnScreenJoystick}
      - name: Pause
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [50, 600], offset_max: [150, 680]}
          - {type: Button, back: true, on_click: [{target: Rec, component: Recorder, op: Say, arg: pause}]}
      - name: Panel
        active: false
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [300, 200], offset_max: [980, 520]}
          - {type: ModalPanel}
        children:
          - name: Resume
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [40, 40], offset_max: [240, 120]}
              - {type: Button, back: true, on_click: [{target: Rec, component: Recorder, op: Say, arg: resume}]}
          - name: Quit
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [440, 40], offset_max: [640, 120]}
              - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: quit}]}
          - name: Volume
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [140, 200], offset_max: [540, 240]}
              - {type: Slider, min_value: 0, max_value: 100, whole_numbers: true, value: 50}
  - name: Top
    components: [{type: Canvas, sort_order: 1}]
    children:
      - name: Help
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [1100, 600], offset_max: [1200, 680]}
          - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: help}]}
)";

// The panel is loaded inactive, so every test begins in play, and those about the panel switch it
// on themselves.
class PlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    const Problems problems = w.load(kPlay);
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
    w.take();
  }
  std::string focused() const {
    const Component* c = nav.focused();
    return c ? c->game_object().name() : "";
  }
  std::string tapped_at(const Vec2& point) {
    // Collected afresh on every call, because the tests show and hide objects between taps and an
    // older list would still describe the earlier screen.
    collect_ui_targets(walker, w.world, kScreen, targets);
    const UiTarget* t = hit_test(targets, point);
    return t ? t->control->game_object().name() : "";
  }

  rh_test::TestWorld w;
  UiNavigator nav;
  UiWalker walker;
  std::vector<UiTarget> targets;
};

// A false from move or press leaves the key to the game, and no focus appears. Back is handled all
// the same, and it clicks the pause button at once, with no focus and no release needed.
TEST_F(PlayScreen, InPlayTheKeysSteerAndOnlyBackActs) {
  EXPECT_FALSE(nav.owns_keys(w.world, kScreen)) << "the joystick is reachable";
  EXPECT_FALSE(nav.move(w.world, D::Up, kScreen));
  EXPECT_FALSE(nav.press(w.world, 1, kScreen));
  EXPECT_EQ(focused(), "");
  EXPECT_TRUE(nav.back(w.world, kScreen));
  EXPECT_EQ(w.take(), rh_test::Entries{"Rec:Say pause"});
  nav.refresh(w.world, kScreen);
  EXPECT_EQ(focused(), "") << "no focus drawn while the keys steer";
}

TEST_F(PlayScreen, AModalPanelTakesTheFingersAndTheKeysFromWhatIsDrawnBeforeIt) {
  // The panel covers (300, 200) to (980, 520), and its children's offsets count from its lower
  // left corner: Resume spans (340, 240) to (540, 320), so its centre is (440, 280). The joystick
  // and the pause button lie outside that rectangle and are blocked all the same.
  w.object("Hud/Panel").set_active(true);
  EXPECT_EQ(tapped_at(Vec2(150.f, 150.f)), "") << "the joystick under the panel takes no finger";
  EXPECT_EQ(tapped_at(Vec2(100.f, 640.f)), "") << "beside the panel, the pause button takes none either";
  EXPECT_EQ(tapped_at(Vec2(440.f, 280.f)), "Resume");
  EXPECT_EQ(tapped_at(Vec2(1150.f, 640.f)), "Help") << "drawn after the panel";

  EXPECT_TRUE(nav.owns_keys(w.world, kScreen)) << "the play controls are covered";
  nav.move(w.world, D::Down, kScreen);
  EXPECT_EQ(focused(), "Help") << "the top-most focusable control";
  // The centres are Help (1150, 640), Volume (640, 420), Resume (440, 280) and Quit (840, 280).
  // Left from Quit goes to Resume, level with it and 400 away, although Volume is nearer at about
  // 244 but 140 higher. The last move finds nothing to the right of Help and stays.
  const std::vector<std::pair<D, const char*>> moves = {
      {D::Down, "Quit"}, {D::Left, "Resume"}, {D::Up, "Volume"}, {D::Up, "Help"}, {D::Right, "Help"}};
  for (const auto& [direction, to] : moves) {
    nav.move(w.world, direction, kScreen);
    EXPECT_EQ(focused(), to);
  }
  EXPECT_TRUE(nav.back(w.world, kScreen));
  EXPECT_EQ(w.take(), rh_test::Entries{"Rec:Say resume"}) << "the back button on top, not the pause button";
}

TEST_F(PlayScreen, AFocusedSliderTakesTheMovesAlongItsTrack) {
  w.object("Hud/Panel").set_active(true);
  auto& volume = *w.object("Hud/Panel/Volume").get_component<Slider>();
  // Help, Quit, Resume, Volume: the first move just shows the focus, and the other three walk to
  // the slider.
  for (D d : {D::Down, D::Down, D::Left, D::Up}) nav.move(w.world, d, kScreen);
  ASSERT_EQ(focused(), "Volume");
  EXPECT_TRUE(volume.has_focus());
  // Each move along the track changes the value by 5 here: 50 to 55, then back through 50 to 45.
  nav.move(w.world, D::Right, kScreen);
  EXPECT_FLOAT_EQ(volume.value(), 55.f);
  nav.move(w.world, D::Left, kScreen);
  nav.move(w.world, D::Left, kScreen);
  EXPECT_FLOAT_EQ(volume.value(), 45.f);
  EXPECT_EQ(focused(), "Volume") << "left and right stay on the slider";
  nav.move(w.world, D::Down, kScreen);
  // Resume and Quit are equally far from the slider, each 140 lower and 200 to one side. The
  // expected winner is Resume, which comes first in the scene, so moving or reordering these
  // controls can change the result.
  EXPECT_EQ(focused(), "Resume");
  EXPECT_FALSE(volume.has_focus());
  EXPECT_FLOAT_EQ(volume.value(), 45.f);
}

struct BackCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever they change
  // they reach through the world they are given.
  void (*arrange)(rh_test::TestWorld&);
  const char* said;  // nullptr: no back button acts
};

TEST(BackButton, EscapePressesTheTopMostBackButtonATapCouldReach) {
  register_engine_types();
  const BackCase cases[] = {
      {"in play: the pause button", [](rh_test::TestWorld&) {}, "pause"},
      {"the panel's over the play screen's", [](rh_test::TestWorld& w) { w.object("Hud/Panel").set_active(true); },
       "resume"},
      {"a back button that cannot act is passed over",
       [](rh_test::TestWorld& w) {
         // With the panel up, Resume is the one back button within reach. Once it cannot act, the
         // search does not fall through to Pause, which the panel still blocks.
         w.object("Hud/Panel").set_active(true);
         w.object("Hud/Panel/Resume").get_component<Button>()->interactable = false;
       },
       nullptr},
      {"a hidden back button is passed over, down to the next one",
       [](rh_test::TestWorld& w) {
         w.object("Hud/Panel").set_active(true);
         // Disabling the modal component leaves the panel visible but stops it blocking what is
         // drawn before it. Without this step Pause would stay out of reach and nothing would act.
         w.object("Hud/Panel").get_component<ModalPanel>()->set_enabled(false);
         w.object("Hud/Panel/Resume").set_active(false);
       },
       "pause"},
      {"a back button in a canvas above wins",
       [](rh_test::TestWorld& w) {
         // Resume is also a working back button here, but Help's canvas has the higher sort_order
         // and is drawn later.
         w.object("Hud/Panel").set_active(true);
         w.object("Top/Help").get_component<Button>()->back = true;
       },
       "help"},
      {"a back button under another button is out of reach",
       [](rh_test::TestWorld& w) {
         GameObject& cover = w.world.create_object("Cover", &w.object("Hud"));
         auto& rect = cover.add_component<UiRect>();
         rect.anchor_min = rect.anchor_max = Vec2(0.f);
         // Reaches 10 past the pause button on each side, which spans (50, 600) to (150, 680).
         // Being added last to the same canvas, the cover is drawn over it, and as it is no back
         // button itself, nothing acts.
         rect.offset_min = Vec2(40.f, 590.f);
         rect.offset_max = Vec2(160.f, 690.f);
         cover.add_component<Button>();
       },
       nullptr},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case loads its own world, so what `arrange` switches off or adds does not leak into
    // the next one.
    rh_test::TestWorld w;
    ASSERT_TRUE(w.load(kPlay).empty());
    c.arrange(w);
    w.take();
    UiNavigator nav;
    // The return value and the recorder have to agree: true goes with exactly one entry, such as
    // "Rec:Say pause", and false with none.
    EXPECT_EQ(nav.back(w.world, kScreen), c.said != nullptr);
    EXPECT_EQ(w.take(), c.said ? rh_test::Entries{std::string("Rec:Say ") + c.said} : rh_test::Entries{});
  }
}

}  // namespace
}  // namespace engine
