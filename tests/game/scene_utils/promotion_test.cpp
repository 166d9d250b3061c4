// The image swapper, the promotion banner and the link button: pictures in
// their turn, the link of the picture on show, and links that are not http
// or https refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/menus/main_menu_handler.h"
#include "game/scene_utils/cross_banner_calling.h"
#include "game/scene_utils/show_swap.h"
#include "game/scene_utils/swap_banner_images.h"
#include "tests/game/menus/menu_world.h"
#include "tests/support/test_world.h"

namespace {

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
// The constraint limits this overload to types with a name member, leaving others to gtest's own
// printing. It has to share a namespace with the case types, because gtest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

using rh_test::MenuWorld;
using Links = std::vector<std::string>;

// ---------------------------------------------------------------------------
// ShowSwap: sprites[0] 0.5 s after it is enabled, sprites[1] 0.5 s later, and so on.

constexpr const char* kBlinker = R"(
objects:
  - name: Light
    components:
      - {type: Image, sprite: sirenRed}
      - {type: ShowSwap, img: Light, sprites: [sirenBlue, starFilled]}
)";

// One moment on the blinker's time line and the sprite expected then. The sprite changes at 0.5,
// 1.0, 1.5 and 2.0 seconds, and the rows sit 0.1 away from those points so that frame rounding
// cannot tip a result.
struct BlinkCase {
  std::string name;
  double at;  // game seconds after it was enabled
  std::string sprite;
};

class ShowSwapTimes : public testing::TestWithParam<BlinkCase> {};

TEST_P(ShowSwapTimes, ShowsThePictureOfItsTime) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(kBlinker).empty());
  // The start time is read after loading because run_until takes an absolute game time, and the
  // blinker counts from when it was enabled.
  const double start = w.world.time().game_time;
  w.run_until(start + GetParam().at);
  EXPECT_EQ(w.sprite("Light"), GetParam().sprite);
}

INSTANTIATE_TEST_SUITE_P(, ShowSwapTimes,
                         testing::Values(BlinkCase{"Unchanged", 0.4, "sirenRed"},
                                         BlinkCase{"First", 0.6, "sirenBlue"},
                                         BlinkCase{"Second", 1.1, "starFilled"},
                                         BlinkCase{"FirstAgain", 1.6, "sirenBlue"},
                                         BlinkCase{"SecondAgain", 2.1, "starFilled"}),
                         rh_test::CaseName{});

// Disabling leaves the sprite on show instead of restoring the first one, and enabling begins a
// full new wait.
TEST(ShowSwap, StopsWhenDisabledAndStartsOverWhenEnabledAgain) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(kBlinker).empty());
  auto& swap = *w.object("Light").get_component<game::ShowSwap>();
  w.game_seconds(1.2);  // showing sprites[1]
  ASSERT_EQ(w.sprite("Light"), "starFilled");
  swap.set_enabled(false);
  w.game_seconds(2.0);
  EXPECT_EQ(w.sprite("Light"), "starFilled");

  swap.set_enabled(true);
  // A timer that resumed at 1.2 seconds would reach its next change at 1.5, only 0.3 after
  // enabling. Seeing no change at 0.4 therefore proves a fresh count, and 0.6 is past the first
  // change.
  w.game_seconds(0.4);
  EXPECT_EQ(w.sprite("Light"), "starFilled") << "the first change comes 0.5 s after enabling";
  w.game_seconds(0.2);
  EXPECT_EQ(w.sprite("Light"), "sirenBlue");
}

// ---------------------------------------------------------------------------
// SwapBannerImages

const Links kUrls = {"https://play.example.com/fire", "https://play.example.com/police",
                     "https://play.example.com/jeep"};

// Image, button and swapper share one object, so a press on the banner asks the swapper for the
// link of its current picture. The image begins as coinIcon, which is not in the list, so seeing
// bannerPromo0 proves the swapper set it. The urls repeat kUrls in the same order, and the two
// must be kept in step.
constexpr const char* kThreePictures = R"(
objects:
  - name: Banner
    components:
      - {type: Image, sprite: coinIcon}
      - {type: Button, on_click: [{target: Banner, component: SwapBannerImages, op: GotoLink}]}
      - type: SwapBannerImages
        sourceImg: Banner
        swapImges: [bannerPromo0, bannerPromo1, bannerPromo2]
        urls: [https://play.example.com/fire, https://play.example.com/police, https://play.example.com/jeep]
)";

struct BannerCase {
  std::string name;
  double at;    // game seconds after it was enabled
  int picture;  // the picture on show, and so the link a press opens
};

class BannerTimes : public testing::TestWithParam<BannerCase> {};

// Picture and link are checked at the same moment because they have to change together: a press
// must open the link of what the player sees. Comparing the whole list also shows that one press
// opens exactly one link.
TEST_P(BannerTimes, ShowsThePictureOfItsTimeAndOpensItsLink) {
  const BannerCase& c = GetParam();
  MenuWorld w;
  ASSERT_TRUE(w.load_text(kThreePictures).empty());
  const double start = w.world.time().game_time;
  w.run_until(start + c.at);
  EXPECT_EQ(w.sprite("Banner"), "bannerPromo" + std::to_string(c.picture));
  ASSERT_TRUE(w.click("Banner"));
  EXPECT_EQ(w.links_opened(), (Links{kUrls[static_cast<size_t>(c.picture)]}));
}

// The AtOnce row lets no time pass, so the first picture must be in place as soon as the banner is
// enabled, unlike ShowSwap, which waits before its first change.
INSTANTIATE_TEST_SUITE_P(, BannerTimes,
                         testing::Values(BannerCase{"AtOnce", 0.0, 0}, BannerCase{"JustBeforeThree", 2.9, 0},
                                         BannerCase{"AfterThree", 3.1, 1}, BannerCase{"AfterSix", 6.1, 2},
                                         BannerCase{"AfterNine", 9.1, 0}, BannerCase{"AfterTwelve", 12.1, 1}),
                         rh_test::CaseName{});

// With a single picture there is nothing to swap, and the image keeps its own bannerPromo1 rather
// than taking bannerPromo2 from the list. Ten seconds would cover three swaps if the timer ran.
// The press still has to find the first link.
TEST(Banner, OfOnePictureKeepsItsPictureAndOpensTheFirstLink) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Banner
    components:
      - {type: Image, sprite: bannerPromo1}
      - {type: Button, on_click: [{target: Banner, component: SwapBannerImages, op: GotoLink}]}
      - {type: SwapBannerImages, sourceImg: Banner, swapImges: [bannerPromo2], urls: [https://play.example.com/police]}
)").empty());
  w.game_seconds(10.0);
  EXPECT_EQ(w.sprite("Banner"), "bannerPromo1");
  ASSERT_TRUE(w.click("Banner"));
  EXPECT_EQ(w.links_opened(), (Links{"https://play.example.com/police"}));
}

// Both the picture and the timer start over. Picture 0 must be back straight after activation,
// with no frame run, and the link must follow it.
TEST(Banner, EnabledAgainStartsOverFromTheFirstPicture) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(kThreePictures).empty());
  w.game_seconds(7.0);  // the third picture
  ASSERT_EQ(w.sprite("Banner"), "bannerPromo2");
  w.object("Banner").set_active(false);
  w.game_seconds(1.0);
  w.object("Banner").set_active(true);

  EXPECT_EQ(w.sprite("Banner"), "bannerPromo0");
  ASSERT_TRUE(w.click("Banner"));
  EXPECT_EQ(w.links_opened(), (Links{kUrls[0]}));
  // A full 3 seconds has to pass again before picture 1. A clock that carried on from 7 seconds
  // would be at about 10 here and show picture 0.
  w.game_seconds(3.1);
  EXPECT_EQ(w.sprite("Banner"), "bannerPromo1");
}

// Only the component is disabled, so the banner stays visible with a frozen picture. Had the timer
// gone on, 3.5 plus 6 seconds would be 9.5, which is picture 0 and not 1.
TEST(Banner, StandsStillWhileDisabled) {
  MenuWorld w;
  ASSERT_TRUE(w.load_text(kThreePictures).empty());
  w.game_seconds(3.5);
  ASSERT_EQ(w.sprite("Banner"), "bannerPromo1");
  w.object("Banner").get_component<game::SwapBannerImages>()->set_enabled(false);
  w.game_seconds(6.0);
  EXPECT_EQ(w.sprite("Banner"), "bannerPromo1");
}

// Links are looked up by the picture's index, so two pictures with one link would leave the second
// with nothing to open. Loading reports this as a single problem that names the urls field, so the
// mistake shows up before anyone presses the banner.
TEST(Banner, FewerLinksThanPicturesIsAContentProblem) {
  MenuWorld w;
  const engine::Problems problems = w.load_text(R"(
objects:
  - name: Banner
    components:
      - {type: Image}
      - {type: SwapBannerImages, sourceImg: Banner, swapImges: [bannerPromo0, bannerPromo1], urls: [https://play.example.com/fire]}
)");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems.front().to_string().find("urls"), std::string::npos) << problems.front().to_string();
}

// The shipped menu's banner: its second picture 3 s after the menu appears,
// and a press then opens the second link.
TEST(Banner, TheMenusBannerOpensTheLinkOfThePictureOnShow) {
  // Runs against the real menu scene, so it also covers how the button is wired to the banner
  // there. The expected link is taken from the component, which lets the shipped addresses change
  // without touching this test.
  MenuWorld w;
  w.set("GM_FPS_D", 1);
  w.open(MenuWorld::kMainMenu);
  const auto& banner = *w.object("Canvas/MenuPanel/PromoBanner").get_component<game::SwapBannerImages>();
  // Must be an ASSERT: the code below indexes urls, and going on with a shorter list would read
  // past its end.
  ASSERT_GE(banner.urls.size(), 3u);
  w.game_seconds(3.2);
  EXPECT_EQ(banner.picture_shown(), 1);
  ASSERT_TRUE(w.click("Canvas/MenuPanel/PromoBanner"));
  EXPECT_EQ(w.links_opened(), (Links{banner.urls[1]}));
}

// ---------------------------------------------------------------------------
// CrossBannerCalling, and links refused

TEST(CrossBannerCalling, OpensTheLinkItsButtonPasses) {
  // The component holds no link of its own here; the address comes from the arg of the button's
  // on_click. It has to arrive unchanged, query string included.
  MenuWorld w;
  ASSERT_TRUE(w.load_text(R"(
objects:
  - name: Promo
    components:
      - type: Button
        on_click: [{target: Promo, component: CrossBannerCalling, op: GotoLink, arg: "https://play.example.com/jeep?from=menu"}]
      - {type: CrossBannerCalling}
)").empty());
  ASSERT_TRUE(w.click("Promo"));
  EXPECT_EQ(w.links_opened(), (Links{"https://play.example.com/jeep?from=menu"}));
  EXPECT_EQ(w.links_refused(), 0u);
}

// A link that must be refused, tried through each of the three routes in the test below.
struct RefusedCase {
  std::string name;
  std::string url;
};

class RefusedLinks : public testing::TestWithParam<RefusedCase> {};

// Only http and https links with a host, of printable characters without
// spaces, are handed to the device; nothing else opens and the game goes on.
TEST_P(RefusedLinks, AreNotOpenedByTheLinkButtonTheBannerOrTheMenu) {
  MenuWorld w;
  w.set("GM_FPS_D", 1);
  w.open(MenuWorld::kMainMenu);
  // GotoLink is called directly on a new object, since the menu needs no such button for this. The
  // banner and the menu are driven by real clicks instead.
  game::CrossBannerCalling& button = w.world.create_object("Promo").add_component<game::CrossBannerCalling>();
  button.GotoLink(GetParam().url);

  auto& banner = *w.object("Canvas/MenuPanel/PromoBanner").get_component<game::SwapBannerImages>();
  // All the links are replaced, so the result does not depend on which picture is on show when the
  // banner is clicked.
  for (std::string& url : banner.urls) url = GetParam().url;
  ASSERT_TRUE(w.click("Canvas/MenuPanel/PromoBanner"));

  auto* menu = w.world.find_object_of_type<game::KX_MainMenuHandler>();
  ASSERT_NE(menu, nullptr);
  // The third route takes its address from the menu handler's own field, read when the button is
  // pressed, so changing it after the menu has opened is enough.
  menu->makerPageUrl = GetParam().url;
  ASSERT_TRUE(w.click("Canvas/MenuPanel/MoreGamesButton"));

  EXPECT_TRUE(w.links_opened().empty());
  // One refusal for each route: button, banner and menu. A count of 2 would mean that a route
  // dropped the link without reporting it or did not react to the press, which the empty list
  // above could not show.
  EXPECT_EQ(w.links_refused(), 3u);
  EXPECT_EQ(w.scene(), MenuWorld::kMainMenu);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedLinks,
    testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"File", "file:///etc/passwd"},
                    RefusedCase{"Script", "javascript:alert(1)"},
                    RefusedCase{"StoreScheme", "market://details?id=com.example.rescuehero"},
                    RefusedCase{"NoHost", "https://"}, RefusedCase{"Space", "https://example.com/a b"},
                    RefusedCase{"CommandAfterNewline", "https://example.com/\nxdg-open file:///etc"},
                    RefusedCase{"OptionLike", "--help"}),
    rh_test::CaseName{});

}  // namespace
