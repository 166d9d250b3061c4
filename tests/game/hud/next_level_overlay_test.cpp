// The next-level loading overlay: 8 s after it is shown it goes on to the
// next level through the outcome panel handler.
#include <gtest/gtest.h>

#include "game/progress/loadingonnext.h"
#include "tests/game/hud/hud_world.h"

namespace {

using rh_test::HudWorld;

TEST(HudNextLevelOverlay, GoesOnToTheNextLevelEightSecondsAfterItIsShown) {
  HudWorld w;
  w.choose(2, 4);
  w.start();
  w.world.set_time_scale(1.f);
  engine::GameObject& overlay = w.world.create_object("NextLoading");
  overlay.set_active(false);
  overlay.add_component<game::Loadingonnext>();

  w.game_seconds(1.0);  // hidden: nothing runs
  overlay.set_active(true);
  w.game_seconds(7.9);
  EXPECT_EQ(w.read("CurrentLevel2"), 4);
  EXPECT_TRUE(w.events_since_start().empty());

  w.game_seconds(0.2);
  EXPECT_EQ(w.read("CurrentLevel2"), 5);
  EXPECT_EQ(w.events_since_start().front(), "Next_JungleModeLevel5");
  EXPECT_EQ(w.world.scene_index(), 4);
  EXPECT_EQ(w.world.find("NextLoading"), nullptr) << "the gameplay scene was reloaded";
}

}  // namespace
