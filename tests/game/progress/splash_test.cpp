// The shipped splash screen: the one-time privacy notice, marked shown the
// moment it appears; the main menu 4 s after its continue button, or 4 s
// after the splash opens on every later launch; the notice's own privacy
// policy link.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/menus/main_menu_handler.h"
#include "game/progress/load_splash.h"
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

constexpr const char* kNotice = "Canvas/ConsentPanel";
constexpr const char* kContinue = "Canvas/ConsentPanel/ContinueButton";
constexpr const char* kPolicy = "Canvas/ConsentPanel/PolicyButton";

game::LoadSplash& splash(MenuWorld& w) {
  auto* s = w.world.find_object_of_type<game::LoadSplash>();
  if (!s) throw std::runtime_error("no LoadSplash in the scene");
  return *s;
}

TEST(Splash, TheFirstLaunchShowsTheNoticeAndMarksItShownAtOnce) {
  MenuWorld w;
  w.open(MenuWorld::kSplash);

  EXPECT_TRUE(w.active(kNotice));
  // On disk before the player does anything: quitting on the notice keeps it.
  EXPECT_EQ(w.read_after_restart("Consent"), 1);
  w.game_seconds(20.0);
  EXPECT_EQ(w.scene(), MenuWorld::kSplash) << "the splash waits for the continue button";
  EXPECT_TRUE(w.active(kNotice));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(Splash, TheLaunchAfterTheNoticeWasShownSkipsItAndLoadsTheMenuFourSecondsLater) {
  MenuWorld w;
  w.open(MenuWorld::kSplash);  // the first launch, left on the notice
  ASSERT_EQ(w.read_after_restart("Consent"), 1);

  w.world.set_time_scale(0.25f);  // whatever the last scene left
  const double opened = w.world.time().game_time;
  w.open(MenuWorld::kSplash);  // the next launch
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_FALSE(w.active(kNotice));
  w.run_until(opened + 3.9);
  EXPECT_EQ(w.scene(), MenuWorld::kSplash);
  w.run_until(opened + 4.1);
  EXPECT_EQ(w.scene(), MenuWorld::kMainMenu);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

struct ContinueCase {
  std::string name;
  double pressed_at;  // game seconds after the splash opened
};

class SplashContinue : public testing::TestWithParam<ContinueCase> {};

TEST_P(SplashContinue, HidesTheNoticeAndLoadsTheMenuFourSecondsAfterThePress) {
  MenuWorld w;
  w.open(MenuWorld::kSplash);
  w.run_until(GetParam().pressed_at);
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);

  ASSERT_TRUE(w.click(kContinue));
  const double pressed = w.world.time().game_time;
  EXPECT_FALSE(w.active(kNotice));
  w.run_until(pressed + 3.9);
  EXPECT_EQ(w.scene(), MenuWorld::kSplash);
  w.run_until(pressed + 4.1);
  EXPECT_EQ(w.scene(), MenuWorld::kMainMenu);
  EXPECT_EQ(w.read("Consent"), 1);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, SplashContinue,
                         testing::Values(ContinueCase{"AtOnce", 0.1}, ContinueCase{"AfterAWhile", 7.0}),
                         rh_test::CaseName{});

TEST(Splash, ThePolicyLinkOpensTheSplashsOwnPrivacyPage) {
  MenuWorld w;
  w.open(MenuWorld::kSplash);
  const std::string page = splash(w).privacyPolicyUrl;
  ASSERT_EQ(page.rfind("https://", 0), 0u) << page;

  ASSERT_TRUE(w.click(kPolicy));
  EXPECT_EQ(w.links_opened(), (std::vector<std::string>{page}));
  EXPECT_TRUE(w.active(kNotice)) << "the notice stays until continue";
  EXPECT_EQ(w.scene(), MenuWorld::kSplash);

  // A page of its own, not the main menu's privacy policy.
  w.open(MenuWorld::kMainMenu);
  const auto* menu = w.world.find_object_of_type<game::KX_MainMenuHandler>();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->privacyPolicyUrl, page);
}

}  // namespace
