// The player's settings reach the mixer's group gains, the renderer's
// shadows and render scale: at the first frame, and again only after a change.
#include "engine/settings_follower.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_output.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/services/services.h"
#include "tests/engine/services/temp_dir.h"

namespace engine {
namespace {

// Members are built in the order declared and destroyed in reverse, so log exists before the
// services, audio and renderer that take it, and the directory outlives the store opened in it.
// gtest makes a new fixture for each test, which gives each one a follower that has not applied
// anything yet.
class SettingsFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(services.store.open(dir.path()));
    // Nothing has been written to the new directory at this point, so this load leaves the
    // defaults: shadows on and full render scale.
    services.settings.load();
  }

  test_support::TempDir dir;
  Log log;
  Services services{log};
  AudioOutput audio{log, nullptr};  // never opened: no device
  RenderAssets assets;
  RenderSystem renderer{assets, log};  // no GPU: only its settings
  SettingsFollower follower;
};

TEST_F(SettingsFollowerTest, TheFirstFrameAppliesTheSavedSettings) {
  services.store.write_int(Settings::kMusicVolumeKey, 30);
  services.store.write_int(Settings::kEffectsVolumeKey, 90);
  services.store.write_int(Settings::kShadowsKey, 0);
  services.store.write_int(Settings::kRenderScaleKey, 60);
  // The keys were written straight to the store after SetUp had loaded the settings, so a second
  // load is needed to bring them in. Percentages become fractions on the way to the parts: 30
  // gives a gain of 0.3, and 60 a render scale of 0.6.
  services.settings.load();
  EXPECT_TRUE(follower.follow(services.settings, &audio, &renderer, nullptr));
  EXPECT_FLOAT_EQ(audio.group_gains().of(AudioGroup::Music), 0.3f);
  EXPECT_FLOAT_EQ(audio.group_gains().of(AudioGroup::Effects), 0.9f);
  EXPECT_FALSE(renderer.shadows());
  EXPECT_FLOAT_EQ(renderer.render_scale(), 0.6f);
}

TEST_F(SettingsFollowerTest, AfterThatOnlyAChangeIsApplied) {
  EXPECT_TRUE(follower.follow(services.settings, &audio, &renderer, nullptr)) << "the defaults, at first";
  EXPECT_TRUE(renderer.shadows());
  EXPECT_FLOAT_EQ(renderer.render_scale(), 1.f);
  EXPECT_FALSE(follower.follow(services.settings, &audio, &renderer, nullptr)) << "nothing changed";

  // Something else touched the renderer: the follower leaves it until the settings change.
  renderer.set_shadows(false);
  EXPECT_FALSE(follower.follow(services.settings, &audio, &renderer, nullptr));
  EXPECT_FALSE(renderer.shadows());

  services.settings.set_music_volume(0);
  // A change to one setting applies the others again as well. Only the music volume moved, yet the
  // shadows switched off by hand above come back on.
  EXPECT_TRUE(follower.follow(services.settings, &audio, &renderer, nullptr));
  EXPECT_FLOAT_EQ(audio.group_gains().of(AudioGroup::Music), 0.f);
  EXPECT_FLOAT_EQ(audio.group_gains().of(AudioGroup::Effects), 1.f);
  EXPECT_TRUE(renderer.shadows()) << "the settings say on";

  services.settings.set_render_scale(85);
  EXPECT_TRUE(follower.follow(services.settings, nullptr, &renderer, nullptr)) << "headless parts are skipped";
  EXPECT_FLOAT_EQ(renderer.render_scale(), 0.85f);
}

struct ViewCase {
  const char* name;
  Vec2 screen;
  float scale;
  Vec2 view;
};

// The scale is held to 0.5..1, then each axis is rounded by itself: 1366 x 0.7 = 956.2 gives 956,
// and 768 x 0.7 = 537.6 gives 538. A 1 x 1 window at one half still gets 1 x 1, as a view needs at
// least one pixel per axis.
TEST(RenderScale, TheViewIsDrawnAtAWholeFractionOfTheScreen) {
  const ViewCase cases[] = {
      {"full size", {1280, 720}, 1.f, {1280, 720}},
      {"three quarters", {1280, 720}, 0.75f, {960, 540}},
      {"rounded to whole pixels", {1366, 768}, 0.7f, {956, 538}},
      {"never below half", {1280, 720}, 0.2f, {640, 360}},
      {"never above full", {1280, 720}, 1.5f, {1280, 720}},
      {"not a number: full size", {800, 600}, std::nanf(""), {800, 600}},
      {"a tiny window keeps a pixel", {1, 1}, 0.5f, {1, 1}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SceneRenderer::view_size_for(c.screen, c.scale), c.view);
  }
  Log log;
  RenderAssets assets;
  RenderSystem renderer(assets, log);
  // The renderer's setter holds the scale to the same range, so what it reports back is the limit
  // and not the number passed in.
  renderer.set_render_scale(0.1f);
  EXPECT_FLOAT_EQ(renderer.render_scale(), SceneRenderer::kMinRenderScale);
  renderer.set_render_scale(2.f);
  EXPECT_FLOAT_EQ(renderer.render_scale(), 1.f);
}

}  // namespace
}  // namespace engine
