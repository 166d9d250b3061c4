// Escape and a controller's B on every screen around the levels, through the
// shipped scenes and the window's input path (SDL's event queue, the
// InputPump, the interface's navigation): each press takes the player one
// screen back, the way the screen's own back button does, and never further.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/engine/platform/sdl_events.h"
#include "tests/game/menus/menu_world.h"

namespace {

using rh_test::MenuWorld;
using W = MenuWorld;

constexpr int kModeSelection = 2;
constexpr int kVehicleSelection = 3;

struct Case {
  const char* name;
  int scene;                              // opened first, without the menu's loading overlay
  std::vector<std::string> taps;          // then these buttons, a frame after each
  std::function<void(W&)> check;          // what holds one Escape (and a few seconds) later
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EscapeGoesBack : public testing::TestWithParam<Case>, public engine::sdl_test::SdlEvents {
 protected:
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }
};

TEST_P(EscapeGoesBack, OneScreenAtATime) {
  using namespace engine::sdl_test;
  const std::vector<SDL_Event> presses[] = {
      {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)},
      {controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
       controller_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)}};
  const Case& c = GetParam();
  for (const std::vector<SDL_Event>& press : presses) {
    SCOPED_TRACE(press.front().type == SDL_KEYDOWN ? "Escape" : "the controller's B");
    W w;
    w.set("GM_FPS_D", 1);
    w.set("Mode", 1);
    w.open(c.scene);
    for (const std::string& tap : c.taps) {
      ASSERT_TRUE(w.click(tap)) << tap;
      w.frames(1);
    }
    pump = engine::InputPump{};
    pump.set_screen({kWidth, kHeight}, {kWidth, kHeight});
    deliver(w.world, press);
    w.game_seconds(4.0);
    c.check(w);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
  }
}

const std::string kCityList = "Canvas/LevelLists/CityLevels";

INSTANTIATE_TEST_SUITE_P(
    , EscapeGoesBack,
    testing::Values(
        Case{"MainMenuAsksToLeave", W::kMainMenu, {},
             [](W& w) {
               EXPECT_TRUE(w.active("Canvas/ExitPanel"));
               EXPECT_FALSE(w.services.device.quit_requested());
             }},
        Case{"ExitDialogKeepsPlaying", W::kMainMenu, {"Canvas/MenuPanel/ExitButton"},
             [](W& w) {
               EXPECT_FALSE(w.active("Canvas/ExitPanel"));
               EXPECT_TRUE(w.active("Canvas/MenuPanel"));
               EXPECT_FALSE(w.services.device.quit_requested());
             }},
        Case{"SettingsClose", W::kMainMenu, {"Canvas/MenuPanel/SettingsButton"},
             [](W& w) {
               EXPECT_FALSE(w.active("Canvas/SettingsPanel"));
               EXPECT_FALSE(w.active("Canvas/ExitPanel")) << "one press closes one panel";
             }},
        Case{"RateUsCloses", W::kMainMenu, {"Canvas/MenuPanel/RateButton"},
             [](W& w) {
               EXPECT_FALSE(w.active("Canvas/RateUsPanel"));
               EXPECT_FALSE(w.active("Canvas/ExitPanel"));
             }},
        Case{"ModePanelBackToTheMenu", kModeSelection, {},
             [](W& w) { EXPECT_EQ(w.scene(), W::kMainMenu); }},
        Case{"LevelListBackToTheModes", kModeSelection, {"Canvas/ModePanel/CityMode"},
             [](W& w) {
               EXPECT_EQ(w.scene(), kModeSelection);
               EXPECT_FALSE(w.active(kCityList));
               EXPECT_TRUE(w.active("Canvas/ModePanel"));
             }},
        Case{"VehicleShopBackToTheLevels", kVehicleSelection, {},
             [](W& w) { EXPECT_EQ(w.scene(), kModeSelection); }}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
