// The shipped gameplay interface played from the keyboard, along the path
// keys take in a window (SDL's queue, Window::poll_events, the InputPump):
// Escape pauses, the arrows and Enter work the pause panel and open the
// settings over it, Escape goes back a panel at a time; in play the arrows
// walk the hero.
#include <string>
#include <vector>

#include "engine/services/settings.h"
#include "engine/ui/slider.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/engine/platform/sdl_events.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

using namespace engine::sdl_test;

class PauseKeys : public ::testing::Test, public SdlEvents {
 protected:
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }

  void SetUp() override {
    w.choose(1, 0);
    w.start();
    for (const char* path : {"Canvas/VehicleMinimap", "Canvas/PlayerCanvas"}) w.object(path).set_active(true);
    w.manager().TimeCount = true;
  }
  // One frame: the keys, then the world's step.
  void press(SDL_Keycode k) {
    deliver(w.world, {key(SDL_KEYDOWN, k), key(SDL_KEYUP, k)});
    w.frames(1);
  }
  std::string focused() const {
    const engine::Component* c = pump.navigator().focused();
    return c ? c->game_object().path() : "";
  }

  HudWorld w;
};

TEST_F(PauseKeys, EscapePausesAndTheKeysWorkThePanelsOneAtATime) {
  const engine::Input& in = w.world.input();
  deliver(w.world, {key(SDL_KEYDOWN, SDLK_RIGHT)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.f) << "in play the arrows walk";
  deliver(w.world, {key(SDL_KEYUP, SDLK_RIGHT)});
  EXPECT_EQ(focused(), "");

  press(SDLK_ESCAPE);
  ASSERT_TRUE(w.active("Canvas/Pause_Pannel")) << "Escape: the pause button";
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/SettingsButton") << "Escape is a key: the focus shows, top-most first";

  press(SDLK_DOWN);
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/RestartButton");
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.f) << "over the covered play controls the arrows do not walk";
  press(SDLK_LEFT);
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/ResumeButton");
  press(SDLK_UP);
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/SettingsButton");

  press(SDLK_RETURN);
  ASSERT_TRUE(w.active("Canvas/Pause_Pannel/SettingsPanel")) << "Enter: the settings open over the pause panel";
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/SettingsPanel/RenderScaleSlider")
      << "at once on the settings' control nearest where the focus was";
  press(SDLK_LEFT);
  auto& scale = *w.object("Canvas/Pause_Pannel/SettingsPanel/RenderScaleSlider").get_component<engine::Slider>();
  EXPECT_FLOAT_EQ(scale.value(), 95.f) << "a step of the render scale's 5";
  EXPECT_EQ(w.read(engine::Settings::kRenderScaleKey), 95) << "saved as it changes";

  press(SDLK_ESCAPE);
  EXPECT_FALSE(w.active("Canvas/Pause_Pannel/SettingsPanel")) << "Escape: the settings' back button";
  EXPECT_TRUE(w.active("Canvas/Pause_Pannel"));
  EXPECT_EQ(focused(), "Canvas/Pause_Pannel/SettingsButton") << "back where it was";

  press(SDLK_ESCAPE);
  EXPECT_FALSE(w.active("Canvas/Pause_Pannel")) << "Escape: resume";
  EXPECT_TRUE(w.manager().TimeCount);
  EXPECT_EQ(focused(), "") << "in play no focus shows";
  deliver(w.world, {key(SDL_KEYDOWN, SDLK_UP)});
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.f) << "and the arrows walk again";
  deliver(w.world, {key(SDL_KEYUP, SDLK_UP)});
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
}  // namespace rh_test
