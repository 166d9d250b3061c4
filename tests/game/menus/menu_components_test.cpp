// The small components of the menu screens: the tip line, the cycling
// background, the panels shown one after another and the click sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/menus/change_bg.h"
#include "game/menus/menu_panels_handler.h"
#include "game/menus/show_tip.h"
#include "tests/game/menus/menu_world.h"
#include "tests/support/test_world.h"

namespace {

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

using rh_test::MenuWorld;

// The three tips of the game, word for word.
const std::vector<std::string> kTips = {
    "Tip: Be on time to serve the humanity",
    "Tip: Drive fast and carefully to avoid any tragedy",
    "Tip: You are the hero show your abilities",
};

// ---------------------------------------------------------------------------
// ShowTip

TEST(ShowTip, TheMenuShowsOneOfTheGamesTips) {
  MenuWorld w;
  w.set("GM_FPS_D", 1);
  w.open(MenuWorld::kMainMenu);
  const std::string shown = w.text("Canvas/MenuPanel/TipBar/TipText");
  // The draw is random, so the test accepts any of the three tips and prints the one shown when it
  // matches none.
  EXPECT_NE(std::find(kTips.begin(), kTips.end(), shown), kTips.end()) << shown;
}

// Over many seeds every tip comes up, and the label always shows tip n.
TEST(ShowTip, DrawsEveryTipAndShowsTheOneItDrew) {
  MenuWorld w;
  std::set<std::string> seen;
  // The seeds are the loop's own numbers, so each run makes the same draws. With three equally
  // likely tips, missing a given one in 60 independent draws has a chance of (2/3)^60, about 3 in
  // 10^11.
  for (uint64_t seed = 0; seed < 60; ++seed) {
    // The seed has to be set before the scene text is loaded and its first frame runs, because the
    // tip is drawn somewhere in those steps.
    w.world.random().reseed(seed);
    ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Tip
    components:
      - {type: TextLabel, text: ""}
      - {type: ShowTip, text: Tip}
)").empty());
    w.frames(1);
    engine::GameObject& tip = w.object("Tip");
    const auto& show = *tip.get_component<game::ShowTip>();
    // These two are ASSERTs because n is used as an index into kTips right after; a value outside
    // 0 to 2 must end the test first.
    ASSERT_GE(show.n, 0);
    ASSERT_LT(show.n, 3);
    EXPECT_EQ(w.text("Tip"), kTips[static_cast<size_t>(show.n)]);
    seen.insert(w.text("Tip"));
    // object() returns the first match for a path, so the old Tip has to be gone before the next
    // round loads another of the same name.
    w.world.destroy(tip);
    w.frames(1);
  }
  EXPECT_EQ(seen.size(), kTips.size());
}

// With a single tip in the list the result does not depend on the random draw, so no seed is
// needed.
TEST(ShowTip, ShowsTheTipsTheSceneGives) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Tip
    components:
      - {type: TextLabel, text: ""}
      - {type: ShowTip, text: Tip, tips: ["Tip: Mind the river"]}
)").empty());
  w.frames(1);
  EXPECT_EQ(w.text("Tip"), "Tip: Mind the river");
}

// ---------------------------------------------------------------------------
// ChangeBg: a new picture every 5 s, in order, over and over.

struct TimedSprite {
  std::string name;
  double at;  // game seconds after the first frame
  std::string sprite;
};

class ChangeBgTimes : public testing::TestWithParam<TimedSprite> {};

TEST_P(ChangeBgTimes, ShowsThePictureOfItsTime) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Bg
    components:
      - {type: Image, sprite: splashBg}
      - {type: ChangeBg, sourceImg: Bg, bg: [menuBgCity, menuBgDusk, menuBgJungle]}
)").empty());
  w.frames(1);
  // run_until() takes game time counted from the world's beginning, so the case's offset is added
  // to the time reached after the first frame.
  const double start = w.world.time().game_time;
  w.run_until(start + GetParam().at);
  EXPECT_EQ(w.sprite("Bg"), GetParam().sprite);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Changes fall at 5, 10 and 15 s, and each case looks 0.1 s to one side, so a frame's rounding
// cannot decide the result. Three pictures of 5 s make a round of 15 s, which is why 15.1 shows
// the first again and 20.1 the second.
INSTANTIATE_TEST_SUITE_P(, ChangeBgTimes,
                         testing::Values(TimedSprite{"AtOnce", 0.0, "menuBgCity"},
                                         TimedSprite{"JustBeforeFive", 4.9, "menuBgCity"},
                                         TimedSprite{"AfterFive", 5.1, "menuBgDusk"},
                                         TimedSprite{"AfterTen", 10.1, "menuBgJungle"},
                                         TimedSprite{"RoundAgain", 15.1, "menuBgCity"},
                                         TimedSprite{"SecondRound", 20.1, "menuBgDusk"}),
                         rh_test::CaseName{});

// Checks the shipped scene's own interval without naming its pictures: unchanged after 4.8 s,
// different after 5.2 s.
TEST(ChangeBg, TheMenuBackgroundChangesEveryFiveSeconds) {
  MenuWorld w;
  w.open(MenuWorld::kMainMenu);
  const std::string first = w.sprite("Canvas/Background");
  w.game_seconds(4.8);
  EXPECT_EQ(w.sprite("Canvas/Background"), first);
  w.game_seconds(0.4);
  EXPECT_NE(w.sprite("Canvas/Background"), first);
}

// ---------------------------------------------------------------------------
// MenuPanelsHandler: three panels, 3 s apart; all hidden 3 s after the last.

struct PanelsCase {
  std::string name;
  double at;                  // game seconds after the first frame
  // Panels add up: one that has appeared stays visible while the next ones join it, until the
  // round ends.
  std::vector<bool> visible;  // panels 0, 1, 2
};

class MenuPanelsTimes : public testing::TestWithParam<PanelsCase> {};

TEST_P(MenuPanelsTimes, ShowsThePanelsOfItsTime) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - {name: Panels, components: [{type: MenuPanelsHandler, panels: [P0, P1, P2]}]}
  - {name: P0, active: false}
  - {name: P1, active: false}
  - {name: P2, active: false}
)").empty());
  w.frames(1);
  const double start = w.world.time().game_time;
  w.run_until(start + GetParam().at);
  const std::vector<bool> visible{w.active("P0"), w.active("P1"), w.active("P2")};
  EXPECT_EQ(visible, GetParam().visible);
}

// A round lasts 9 s: panels appear at 0, 3 and 6 s, and at 9 s all are hidden and the first shows
// again at once. So 12.1 s is 3.1 s into the second round, with two panels, and 18.1 s is 0.1 s
// into the third, with one.
INSTANTIATE_TEST_SUITE_P(, MenuPanelsTimes,
                         testing::Values(PanelsCase{"AtOnce", 0.0, {true, false, false}},
                                         PanelsCase{"JustBeforeThree", 2.9, {true, false, false}},
                                         PanelsCase{"AtThree", 3.1, {true, true, false}},
                                         PanelsCase{"AtSix", 6.1, {true, true, true}},
                                         PanelsCase{"JustBeforeNine", 8.9, {true, true, true}},
                                         PanelsCase{"AtNine", 9.1, {true, false, false}},
                                         PanelsCase{"AtTwelve", 12.1, {true, true, false}},
                                         PanelsCase{"AtEighteen", 18.1, {true, false, false}}),
                         rh_test::CaseName{});

TEST(MenuPanelsHandler, TheMenuShowsItsModeCardsInTurn) {
  MenuWorld w;
  w.set("GM_FPS_D", 1);
  w.open(MenuWorld::kMainMenu);
  // A lambda, so that each call reads the cards afresh; a vector filled once would keep the state
  // of the first frame.
  const auto cards = [&] {
    return std::vector<bool>{w.active("Canvas/MenuPanel/ModeCards/CityCard"),
                             w.active("Canvas/MenuPanel/ModeCards/JungleCard"),
                             w.active("Canvas/MenuPanel/ModeCards/StuntCard")};
  };
  EXPECT_EQ(cards(), (std::vector<bool>{true, false, false}));
  // The extra 0.1 s carries through the later steps, so the checks fall at 3.1, 6.1 and 9.1 s,
  // just past each change.
  w.game_seconds(3.1);
  EXPECT_EQ(cards(), (std::vector<bool>{true, true, false}));
  w.game_seconds(3.0);
  EXPECT_EQ(cards(), (std::vector<bool>{true, true, true}));
  w.game_seconds(3.0);
  EXPECT_EQ(cards(), (std::vector<bool>{true, false, false}));
}

// ---------------------------------------------------------------------------
// Buttonclick: the click plays unless it is playing already.

TEST(Buttonclick, PlaysTheClickUnlessItIsAlreadyPlaying) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Click
    components:
      - {type: AudioSource, clip: click, length_s: 0.5}
      - {type: Buttonclick, audioSource: Click}
  - name: Button
    components:
      - {type: Button, on_click: [{target: Click, component: Buttonclick, op: onsoundclick}]}
)").empty());
  w.frames(1);
  // Held as a reference to the live component, so the later checks see its current state without
  // looking it up again.
  const auto& sound = *w.object("Click").get_component<engine::AudioSource>();
  ASSERT_TRUE(w.click("Button"));
  EXPECT_TRUE(sound.is_playing());
  EXPECT_EQ(sound.play_count(), 1u);
  // The clip lasts 0.5 s, so at 0.2 s it is still playing when the second press comes.
  w.game_seconds(0.2);
  ASSERT_TRUE(w.click("Button"));
  EXPECT_EQ(sound.play_count(), 1u) << "a click still playing is not started again";
  // Now 0.7 s after the first press, past the clip's end. The ASSERT confirms the silence, since
  // only then does the third press show that a finished click starts again.
  w.game_seconds(0.5);
  ASSERT_FALSE(sound.is_playing());
  ASSERT_TRUE(w.click("Button"));
  EXPECT_EQ(sound.play_count(), 2u);
}

}  // namespace
