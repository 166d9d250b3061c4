// The timed loading overlays: each ends its set time after it is shown, and
// shown again starts its time afresh; the main menu's overlay with and
// without "GM_FPS_D"; the advert shown with an overlay goes with it; the
// menu's advert hooks.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "game/progress/loading_overlays.h"
#include "game/progress/loadingonnext.h"
#include "tests/game/hud/hud_world.h"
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

// ---------------------------------------------------------------------------
// LevelLoading and LoadingAdscript: 8 s from each showing.

struct OverlayCase {
  std::string name;
  std::string component;  // "LevelLoading" or "LoadingAdscript"
  bool reveals;           // reveals Everything when it ends
};

std::string overlay_scene(const OverlayCase& c) {
  const std::string fields = c.reveals ? ", EverythingPanel: Everything" : "";
  return "objects:\n"
         "  - {name: Overlay, active: false, components: [{type: " + c.component + fields + "}]}\n"
         "  - {name: Everything, active: false}\n";
}

class TimedOverlay : public testing::TestWithParam<OverlayCase> {};

TEST_P(TimedOverlay, EndsEightSecondsAfterItIsShown) {
  const OverlayCase& c = GetParam();
  MenuWorld w;
  ASSERT_TRUE(w.load_text(overlay_scene(c)).empty());
  w.game_seconds(2.0);  // hidden: its time does not run
  w.object("Overlay").set_active(true);

  w.game_seconds(7.9);
  EXPECT_TRUE(w.active("Overlay"));
  EXPECT_FALSE(w.active("Everything"));
  w.game_seconds(0.2);
  EXPECT_FALSE(w.active("Overlay"));
  EXPECT_EQ(w.active("Everything"), c.reveals);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_P(TimedOverlay, ShownAgainStartsItsEightSecondsAfresh) {
  const OverlayCase& c = GetParam();
  MenuWorld w;
  ASSERT_TRUE(w.load_text(overlay_scene(c)).empty());
  w.object("Overlay").set_active(true);
  w.game_seconds(3.0);
  w.object("Overlay").set_active(false);
  w.game_seconds(1.0);
  w.object("Overlay").set_active(true);

  w.game_seconds(4.5);  // 8.5 s after the first showing: that timer is gone
  EXPECT_TRUE(w.active("Overlay"));
  EXPECT_FALSE(w.active("Everything"));
  w.game_seconds(3.4);  // 7.9 s into the second showing
  EXPECT_TRUE(w.active("Overlay"));
  w.game_seconds(0.2);
  EXPECT_FALSE(w.active("Overlay"));
  EXPECT_EQ(w.active("Everything"), c.reveals);
}

INSTANTIATE_TEST_SUITE_P(, TimedOverlay,
                         testing::Values(OverlayCase{"LevelLoading", "LevelLoading", true},
                                         OverlayCase{"LoadingAdscript", "LoadingAdscript", false}),
                         rh_test::CaseName{});

// The next-level overlay of the complete panel, shown, hidden and shown
// again: it goes on once, 8 s after the second showing.
TEST(NextLevelOverlay, ShownAgainGoesOnOnceEightSecondsAfterTheSecondShowing) {
  rh_test::HudWorld w;
  w.choose(1, 2);
  w.start();
  w.world.set_time_scale(1.f);
  engine::GameObject& overlay = w.world.create_object("NextLoading");
  overlay.add_component<game::Loadingonnext>();
  w.game_seconds(3.0);
  overlay.set_active(false);
  w.game_seconds(1.0);
  overlay.set_active(true);

  w.game_seconds(7.8);  // 11.8 s after the first showing
  EXPECT_EQ(w.read("CurrentLevel"), 2);
  EXPECT_TRUE(w.events_since_start().empty());
  w.game_seconds(0.4);
  EXPECT_EQ(w.read("CurrentLevel"), 3);
  const rh_test::Events events = w.events_since_start();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "Next_CityModeLevel3");
  w.game_seconds(8.0);
  EXPECT_EQ(w.read("CurrentLevel"), 3) << "one showing goes on once";
}

// ---------------------------------------------------------------------------
// The main menu's overlay (ForFPSLoading), with the advert card shown with it.

constexpr const char* kLoading = "Canvas/LoadingPanel";
constexpr const char* kMenu = "Canvas/MenuPanel";
constexpr const char* kNativeAd = "Canvas/NativeAd";

struct MenuOverlayCase {
  std::string name;
  std::optional<int> skip;  // "GM_FPS_D"; absent when nullopt
  double ends_at;           // game seconds after the menu opened
};

class MenuOverlayKey : public testing::TestWithParam<MenuOverlayCase> {};

TEST_P(MenuOverlayKey, RevealsTheMenuWhenItEnds) {
  const MenuOverlayCase& c = GetParam();
  MenuWorld w;
  if (c.skip) w.set("GM_FPS_D", *c.skip);
  w.load(MenuWorld::kMainMenu);
  EXPECT_TRUE(w.active(kLoading));
  EXPECT_TRUE(w.active(kNativeAd));
  EXPECT_FALSE(w.active(kMenu));
  const double opened = w.world.time().game_time;

  if (c.ends_at > 0.0) {
    w.run_until(opened + c.ends_at - 0.1);
    EXPECT_TRUE(w.active(kLoading));
    EXPECT_TRUE(w.active(kNativeAd));
    EXPECT_FALSE(w.active(kMenu));
    w.run_until(opened + c.ends_at + 0.1);
  } else {
    w.frames(1);
  }
  EXPECT_FALSE(w.active(kLoading));
  EXPECT_FALSE(w.active(kNativeAd)) << "the advert goes with its overlay";
  EXPECT_TRUE(w.active(kMenu));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, MenuOverlayKey,
                         testing::Values(MenuOverlayCase{"KeyAbsent", std::nullopt, 10.1},
                                         MenuOverlayCase{"KeyZero", 0, 10.1},
                                         MenuOverlayCase{"KeySet", 1, 0.0},
                                         MenuOverlayCase{"KeyNegative", -7, 0.0}),
                         rh_test::CaseName{});

// The menu's overlay runs once: the menu opened again later does not bring it back.
TEST(MenuOverlay, RunsOnceWhenTheMenuOpens) {
  MenuWorld w;
  w.open(MenuWorld::kMainMenu);
  w.game_seconds(10.3);
  ASSERT_TRUE(w.active(kMenu));
  w.object(kMenu).set_active(false);
  w.object(kLoading).set_active(true);
  w.game_seconds(11.0);
  EXPECT_TRUE(w.active(kLoading));
  EXPECT_FALSE(w.active(kMenu));
}

// ---------------------------------------------------------------------------
// Ondisableloadingnative: the advert goes each time the overlay does.

struct NativeCase {
  std::string name;
  bool disable_component;  // else the overlay's object is hidden
};

class NativeAdvert : public testing::TestWithParam<NativeCase> {};

TEST_P(NativeAdvert, IsHiddenEachTimeItsOverlayStops) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - {name: Overlay, components: [{type: Ondisableloadingnative, native: Native}]}
  - {name: Native}
)").empty());
  w.frames(1);
  auto& hook = *w.object("Overlay").get_component<game::Ondisableloadingnative>();
  auto stop = [&] {
    if (GetParam().disable_component) hook.set_enabled(false);
    else w.object("Overlay").set_active(false);
  };
  auto resume = [&] {
    if (GetParam().disable_component) hook.set_enabled(true);
    else w.object("Overlay").set_active(true);
  };
  ASSERT_TRUE(w.active("Native"));
  stop();
  EXPECT_FALSE(w.active("Native"));

  resume();
  w.object("Native").set_active(true);  // shown again with the next showing
  w.frames(1);
  EXPECT_TRUE(w.active("Native"));
  stop();
  EXPECT_FALSE(w.active("Native"));
}

INSTANTIATE_TEST_SUITE_P(, NativeAdvert,
                         testing::Values(NativeCase{"OverlayHidden", false}, NativeCase{"HookDisabled", true}),
                         rh_test::CaseName{});

// HideNative sits on the menu panel: one line when it first appears.
TEST(HideNative, LogsOnceWhenTheMenuFirstAppears) {
  MenuWorld w;
  w.open(MenuWorld::kMainMenu);
  w.game_seconds(10.0);
  EXPECT_EQ(w.world.log().count_containing("Hide All Ads"), 0u);
  w.game_seconds(0.3);
  EXPECT_EQ(w.world.log().count_containing("Hide All Ads"), 1u);
  w.object(kMenu).set_active(false);
  w.frames(1);
  w.object(kMenu).set_active(true);
  w.frames(2);
  EXPECT_EQ(w.world.log().count_containing("Hide All Ads"), 1u);
}

}  // namespace
