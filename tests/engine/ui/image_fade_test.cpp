// ImageFade: a fade overlay shown at a hand-over clears itself, on real time,
// so a stopped game (time scale 0) cannot leave the view covered.
#include <gtest/gtest.h>

#include <string>

#include "engine/register_types.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

constexpr const char* kOverlay = R"(
objects:
  - name: Fade
    active: false
    components:
      - {type: Image, color: [0, 0, 0, 1]}
      - {type: ImageFade, from_alpha: 1, to_alpha: 0, hold_seconds: 0.2, fade_seconds: 0.6}
)";

struct FadeCase {
  std::string name;
  float time_scale;
  int frames;      // of 1/60 s after the overlay is shown
  float alpha;     // then
  bool shown;
};

class ImageFadeTest : public testing::TestWithParam<FadeCase> {};

TEST_P(ImageFadeTest, ClearsAfterItsHoldAndFade) {
  const FadeCase& c = GetParam();
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kOverlay).empty());
  w.world.set_time_scale(c.time_scale);
  GameObject& fade = w.object("Fade");
  fade.get_component<Image>()->color.a = 0.3f;  // whatever it was left at
  fade.set_active(true);
  w.frames(c.frames);
  EXPECT_NEAR(fade.get_component<Image>()->color.a, c.alpha, 0.02f);
  EXPECT_EQ(fade.active_self(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(, ImageFadeTest,
                         testing::Values(FadeCase{"BlackAtOnce", 1.f, 1, 1.f, true},
                                         FadeCase{"HeldBlack", 1.f, 11, 1.f, true},
                                         FadeCase{"HalfWay", 1.f, 30, 0.5f, true},
                                         FadeCase{"GoneAfterHoldAndFade", 1.f, 49, 0.f, false},
                                         FadeCase{"GoneWhileTheGameIsStopped", 0.f, 49, 0.f, false},
                                         FadeCase{"SameAtDoubleSpeed", 2.f, 30, 0.5f, true}),
                         rh_test::CaseName{});

// Shown again later, it starts black again.
TEST(ImageFadeAgain, EachShowingStartsFromItsFirstAlpha) {
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kOverlay).empty());
  GameObject& fade = w.object("Fade");
  fade.set_active(true);
  w.frames(60);
  ASSERT_FALSE(fade.active_self());
  fade.set_active(true);
  w.frames(1);
  EXPECT_FLOAT_EQ(fade.get_component<Image>()->color.a, 1.f);
  EXPECT_TRUE(fade.active_self());
}

}  // namespace
}  // namespace engine
