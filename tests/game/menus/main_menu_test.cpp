// The shipped main menu: the coins, Play, the exit confirmation with its
// interstitial and Quit, the store pages and the privacy policy, the rate-us
// stars, settings, and the statistics events in the order they are sent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "game/hud/kx_ui_handler.h"
#include "game/menus/main_menu_handler.h"
#include "game/menus/main_menu_script.h"
#include "tests/game/hud/hud_world.h"
#include "tests/game/menus/menu_world.h"
#include "tests/support/test_world.h"

namespace {

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case structs. The constraint keeps it away from types without a name member.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

using rh_test::Events;
using rh_test::MenuWorld;
using rh_test::MenuWorldSettings;

constexpr const char* kCoins = "Canvas/MenuPanel/CoinBar/CoinsText";
constexpr const char* kPlay = "Canvas/MenuPanel/PlayButton";
constexpr const char* kExit = "Canvas/MenuPanel/ExitButton";
constexpr const char* kExitPanel = "Canvas/ExitPanel";
constexpr const char* kExitNo = "Canvas/ExitPanel/NoButton";
constexpr const char* kExitYes = "Canvas/ExitPanel/YesButton";
constexpr const char* kRate = "Canvas/MenuPanel/RateButton";
constexpr const char* kRatePanel = "Canvas/RateUsPanel";
constexpr const char* kSubmit = "Canvas/RateUsPanel/SubmitButton";
constexpr const char* kThanks = "Canvas/RateUsPanel/ThanksText";

std::string star(int i) { return "Canvas/RateUsPanel/Stars/Star" + std::to_string(i); }

// The menu without its loading overlay, opened and past its first frame.
void open_menu(MenuWorld& w) {
  // Stored before the scene opens, because open() already runs the first frame.
  w.set("GM_FPS_D", 1);
  w.open(MenuWorld::kMainMenu);
}

game::KX_MainMenuHandler& handler(MenuWorld& w) {
  auto* h = w.world.find_object_of_type<game::KX_MainMenuHandler>();
  // A function that returns a reference cannot use ASSERT, so a missing handler is thrown and
  // GoogleTest reports the exception as a failure of the running test.
  if (!h) throw std::runtime_error("no KX_MainMenuHandler in the scene");
  return *h;
}

// ---------------------------------------------------------------------------
// Opening

struct CoinsCase {
  std::string name;
  int coins;
  std::string shown;
};

class MainMenuOpens : public testing::TestWithParam<CoinsCase> {};

TEST_P(MainMenuOpens, AtRealSpeedShowingTheCoinsAndSendingItsEvent) {
  MenuWorld w;
  // The zero case leaves the key unwritten, so it checks that a fresh store without any "Coins"
  // value shows "0", not that a stored 0 does.
  if (GetParam().coins) w.set("Coins", GetParam().coins);
  w.world.set_time_scale(0.f);  // as a stopped stunt level could leave it
  open_menu(w);
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_EQ(w.text(kCoins), GetParam().shown);
  EXPECT_EQ(w.events(), (Events{"MainMenu_Started"}));
  EXPECT_TRUE(w.adverts().empty());
  // The streamed part of an EXPECT is evaluated only when the check fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, MainMenuOpens,
                         testing::Values(CoinsCase{"NoCoins", 0, "0"}, CoinsCase{"OneLevel", 1800, "1800"},
                                         CoinsCase{"Many", 2147483, "2147483"}),
                         rh_test::CaseName{});

// Coins earned in the gameplay scene are the ones the menu shows after the change.
TEST(MainMenu, ShowsTheRewardOfALevelCompletedJustBefore) {
  rh_test::HudWorld w;
  w.choose(1, 0);
  w.start();
  // The level has to be completed before leaving for the menu, since the reward is what the label
  // is expected to show. The store starts empty, so 1800 is the reward alone.
  w.handler().GameCompleted();
  w.handler().MainMenu();
  // Two frames give the scene change time to happen. The ASSERT on the scene name then stops the
  // test before it looks for the coins label in the wrong scene.
  w.frames(2);
  ASSERT_EQ(w.world.scene_name(), "KX_MainMenu");
  auto* label = w.object(kCoins).get_component<engine::TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "1800");
}

// ---------------------------------------------------------------------------
// Play and exit

TEST(MainMenu, PlayGoesToTheModeAndLevelSelection) {
  MenuWorld w;
  open_menu(w);
  ASSERT_TRUE(w.click(kPlay));
  EXPECT_EQ(w.events(), (Events{"MainMenu_Started", "Menu_Play"}));
  // The events are checked before this frame and the scene after it, so the press itself has to
  // send Menu_Play, while the change of scene may wait for the next frame.
  w.frames(1);
  EXPECT_EQ(w.scene(), 2);
}

struct SendingCase {
  std::string name;
  MenuWorldSettings settings;
  Events sent;
};

class MainMenuExit : public testing::TestWithParam<SendingCase> {};

// Exit asks first (the interstitial with each asking), No goes back, Yes ends
// the game. Offline or before the statistics are ready nothing is sent and
// the menu behaves the same.
TEST_P(MainMenuExit, AsksAndEndsTheGameOnYesOnly) {
  MenuWorld w(GetParam().settings);
  open_menu(w);
  ASSERT_FALSE(w.active(kExitPanel));

  ASSERT_TRUE(w.click(kExit));
  EXPECT_TRUE(w.active(kExitPanel));
  // The request list grows over the whole life of the world, so it holds one entry here and two
  // after the second press of Exit below.
  EXPECT_EQ(w.adverts(), (std::vector<std::string>{"exit interstitial"}));
  ASSERT_TRUE(w.click(kExitNo));
  EXPECT_FALSE(w.active(kExitPanel));
  // Gives a quit that No had merely put off a second of game time to show itself.
  w.game_seconds(1.0);
  EXPECT_FALSE(w.services.device.quit_requested());

  ASSERT_TRUE(w.click(kExit));
  EXPECT_EQ(w.adverts().size(), 2u) << "each asking shows the interstitial";
  ASSERT_TRUE(w.click(kExitYes));
  EXPECT_TRUE(w.services.device.quit_requested());
  EXPECT_EQ(w.events(), GetParam().sent);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Online, the five events follow the presses: the menu's start, Exit, No, Exit again, Yes. The
// other two cases expect an empty list, yet the body still demands the same panel, interstitials
// and quit from them.
INSTANTIATE_TEST_SUITE_P(
    , MainMenuExit,
    testing::Values(SendingCase{"Online", {}, {"MainMenu_Started", "Exit", "Exit_No", "Exit", "Exit_Yes"}},
                    SendingCase{"Offline", {.online = false}, {}},
                    SendingCase{"StatisticsNotReady", {.statistics_ready = false}, {}}),
    rh_test::CaseName{});

TEST(MainMenu, EveryButtonPressClicks) {
  MenuWorld w;
  open_menu(w);
  auto* click = w.object("ClickSound").get_component<engine::AudioSource>();
  ASSERT_NE(click, nullptr);
  ASSERT_TRUE(w.click(kRate));
  // Being in play alone would not rule out a second start, so the play count is checked too: one
  // press, one play.
  EXPECT_TRUE(click->is_playing());
  EXPECT_EQ(click->play_count(), 1u);
}

// ---------------------------------------------------------------------------
// Links: the scene's addresses, each opened by its own button.

struct LinkCase {
  std::string name;
  std::vector<std::string> taps;                // buttons tapped in order
  // A pointer to a member picks which address field of the handler a case compares with, so the
  // expected page is read from the loaded scene and the table repeats no address.
  std::string game::KX_MainMenuHandler::*link;  // the address expected to open
};

class MainMenuLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(MainMenuLinks, OpenTheirOwnPage) {
  MenuWorld w;
  open_menu(w);
  const std::string expected = handler(w).*GetParam().link;
  // Checks the scene's own value first: a field left empty stops the test here, before any button
  // is tapped.
  ASSERT_EQ(expected.rfind("https://", 0), 0u) << expected;
  for (const std::string& tap : GetParam().taps) ASSERT_TRUE(w.click(tap)) << tap;
  // Comparing the whole list also fails when a tap opens a second page or the same one twice.
  EXPECT_EQ(w.links_opened(), (std::vector<std::string>{expected}));
  EXPECT_EQ(w.scene(), MenuWorld::kMainMenu);
}

// Rating needs three taps, because the store page opens on Submit and Submit is offered only once
// enough stars are chosen. star(4) is the fifth star, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    , MainMenuLinks,
    testing::Values(LinkCase{"MoreGames", {"Canvas/MenuPanel/MoreGamesButton"}, &game::KX_MainMenuHandler::makerPageUrl},
                    LinkCase{"Privacy", {"Canvas/MenuPanel/PrivacyButton"}, &game::KX_MainMenuHandler::privacyPolicyUrl},
                    LinkCase{"RateFiveStars", {kRate, star(4), kSubmit}, &game::KX_MainMenuHandler::storePageUrl}),
    rh_test::CaseName{});

// The link tests compare each button with its own field, so they would still pass if two fields
// held the same address. This test rules that out.
TEST(MainMenu, TheThreeLinksAreThreePages) {
  MenuWorld w;
  open_menu(w);
  const game::KX_MainMenuHandler& h = handler(w);
  EXPECT_NE(h.storePageUrl, h.makerPageUrl);
  EXPECT_NE(h.storePageUrl, h.privacyPolicyUrl);
  EXPECT_NE(h.makerPageUrl, h.privacyPolicyUrl);
}

// ---------------------------------------------------------------------------
// Rate us

int filled_stars(MenuWorld& w) {
  // active() looks at the whole hierarchy, so a filled star under a closed panel does not count.
  // Tests therefore open the panel before they count.
  int filled = 0;
  for (int i = 0; i < 5; ++i) filled += w.active(star(i) + "/Filled") ? 1 : 0;
  return filled;
}

struct StarCase {
  std::string name;
  int star;  // the star pressed, from 0
  // Stars count from 0, so pressing star n fills n + 1 of them: star 2 gives three.
  int filled;
  bool submit;
  bool thanks;
};

class RateUsStars : public testing::TestWithParam<StarCase> {};

TEST_P(RateUsStars, FillsUpToThePressedStarAndOffersTheStoreForFourOrFive) {
  const StarCase& c = GetParam();
  MenuWorld w;
  open_menu(w);
  ASSERT_TRUE(w.click(kRate));
  ASSERT_TRUE(w.active(kRatePanel));
  EXPECT_EQ(filled_stars(w), 0);

  ASSERT_TRUE(w.click(star(c.star)));
  EXPECT_EQ(filled_stars(w), c.filled);
  // The count says how many stars are filled, and this loop says which: with the total known,
  // finding the first ones filled proves that none above them is.
  for (int i = 0; i < c.filled; ++i) EXPECT_TRUE(w.active(star(i) + "/Filled")) << i;
  // The empty pictures stay active under the filled ones, so filling a star only adds its filled
  // picture.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(w.active(star(i) + "/Empty")) << i;
  EXPECT_EQ(w.active(kSubmit), c.submit);
  EXPECT_EQ(w.active(kThanks), c.thanks);
  EXPECT_TRUE(w.links_opened().empty()) << "rating alone opens nothing";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The cases sit on both sides of the limit: four stars offer Submit and no thanks, three give
// thanks and no Submit.
INSTANTIATE_TEST_SUITE_P(, RateUsStars,
                         testing::Values(StarCase{"FiveStars", 4, 5, true, false},
                                         StarCase{"FourStars", 3, 4, true, false},
                                         StarCase{"ThreeStars", 2, 3, false, true},
                                         StarCase{"OneStar", 0, 1, false, true}),
                         rh_test::CaseName{});

TEST(RateUs, ALowerRatingAfterAHigherOneEmptiesTheStarsAbove) {
  MenuWorld w;
  open_menu(w);
  ASSERT_TRUE(w.click(kRate));
  ASSERT_TRUE(w.click(star(4)));
  // Going from five stars to two has to clear three pictures and also swap Submit for the thanks
  // text, so state left over from the first rating would show.
  ASSERT_TRUE(w.click(star(1)));
  EXPECT_EQ(filled_stars(w), 2);
  EXPECT_TRUE(w.active(star(1) + "/Filled"));
  EXPECT_FALSE(w.active(kSubmit));
  EXPECT_TRUE(w.active(kThanks));
}

TEST(RateUs, NoStarIndexFillsNothingAndThanks) {
  MenuWorld w;
  open_menu(w);
  ASSERT_TRUE(w.click(kRate));
  ASSERT_TRUE(w.click(star(3)));
  // The star buttons carry real indices, so -1 is passed by a direct call. Four stars were filled
  // just before, so a count of 0 shows that the call emptied them.
  w.object(kRatePanel).get_component<game::KX_MainMenuScript>()->ActivateStars(-1);
  EXPECT_EQ(filled_stars(w), 0);
  EXPECT_FALSE(w.active(kSubmit));
  EXPECT_TRUE(w.active(kThanks));
}

TEST(RateUs, OpensAgainWithNoStarFilled) {
  MenuWorld w;
  open_menu(w);
  ASSERT_TRUE(w.click(kRate));
  ASSERT_TRUE(w.click(star(4)));
  ASSERT_TRUE(w.click("Canvas/RateUsPanel/CloseButton"));
  EXPECT_FALSE(w.active(kRatePanel));

  // The earlier rating had filled five stars and shown Submit, so reopening must reset the stars
  // and both of the panel's closing elements.
  ASSERT_TRUE(w.click(kRate));
  EXPECT_TRUE(w.active(kRatePanel));
  EXPECT_EQ(filled_stars(w), 0);
  EXPECT_FALSE(w.active(kSubmit));
  EXPECT_FALSE(w.active(kThanks));
}

// The star lists are as long as the stars the panel's bindings index.
TEST(RateUs, FewerThanFiveStarsAreAContentProblem) {
  MenuWorld w;
  const engine::Problems problems = w.load_text(R"(
objects:
  - name: Rate
    components:
      - {type: KX_MainMenuScript, EmptyStars: [A, A, A, A], FilledStars: [A, A, A, A, A], submitButton: A, ThanksText: A}
  - {name: A}
)");
  // Only EmptyStars is short, with four entries against five in FilledStars, so exactly one
  // problem is expected and its text must name that list.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems.front().to_string().find("EmptyStars"), std::string::npos) << problems.front().to_string();
}

// ---------------------------------------------------------------------------

// The settings button opens the settings panel over the menu; its close
// button, and Escape's back, take the player back.
TEST(MainMenu, SettingsOpensTheSettingsPanelAndItsCloseShutsIt) {
  MenuWorld w;
  open_menu(w);
  ASSERT_FALSE(w.active("Canvas/SettingsPanel"));
  ASSERT_TRUE(w.click("Canvas/MenuPanel/SettingsButton"));
  EXPECT_TRUE(w.active("Canvas/SettingsPanel"));
  // Looks the button up by the call it makes on the panel and not by its path. Only shown buttons
  // are found, so the panel has to be open first.
  engine::Button* close = engine::find_shown_button_calling(w.world, "SettingsPanel", "Close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->back) << "Escape closes it";
  ASSERT_TRUE(close->click());
  EXPECT_FALSE(w.active("Canvas/SettingsPanel"));
}

}  // namespace
