// The settings panel of the shipped interface (opened from the pause panel):
// it shows the saved settings, the player's changes are saved at once, and
// the next start of the game reads them back and applies them to the mixer
// and the renderer.
#include "game/menus/settings_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"
#include "engine/settings_follower.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/hud/hud_world.h"
#include "tests/support/rescue_fixture.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;
using engine::Settings;

// The screen size on which the slider rectangles are worked out; the track and the point dragged
// to must come from the same size.
const engine::Vec2 kScreen{1280.f, 720.f};
constexpr const char* kPanel = "Canvas/Pause_Pannel/SettingsPanel";

std::string part(const char* name) { return std::string(kPanel) + "/" + name; }

// The object at `path` from a root of `world`, active or not; nullptr when absent.
engine::GameObject* find_path(engine::World& world, const std::string& path) {
  // The part before the first slash names the root, and the rest is looked up below it. Without a
  // slash the whole path is the root's name, since substr to npos takes everything. Only the first
  // root with that name is searched.
  const size_t slash = path.find('/');
  for (engine::GameObject* root : world.roots())
    if (root->name() == path.substr(0, slash)) return slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
  return nullptr;
}

// Throws with the full path when the object or its Slider is absent, so the test ends there and
// does not go on with a null pointer.
engine::Slider& slider_at(engine::World& world, const char* name) {
  engine::GameObject* o = find_path(world, part(name));
  if (!o || !o->get_component<engine::Slider>()) throw std::runtime_error(part(name) + " has no Slider");
  return *o->get_component<engine::Slider>();
}
engine::Toggle& toggle_at(engine::World& world, const char* name) {
  engine::GameObject* o = find_path(world, part(name));
  if (!o || !o->get_component<engine::Toggle>()) throw std::runtime_error(part(name) + " has no Toggle");
  return *o->get_component<engine::Toggle>();
}
std::string label_at(engine::World& world, const char* name) {
  return find_path(world, part(name))->get_component<engine::TextLabel>()->text();
}

// The player drags the slider's handle to `fraction` of its track.
void drag(engine::World& world, const char* name, float fraction) {
  // The handle is moved through the slider's own drag code, so the range and the saving are
  // exercised as in play. A fraction of 0.4 on a track from 0 to 100 gives 40. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  engine::Slider& s = slider_at(world, name);
  const engine::ScreenRect track = engine::screen_rect_of(s.game_object(), kScreen);
  const engine::Vec2 at(track.min.x + fraction * track.size().x, track.center().y);
  ASSERT_TRUE(s.drag_to(track, at));
}

TEST(SettingsPanel, TheChangesAreSavedAndTheNextStartAppliesThem) {
  // Declared outside the block so that it outlives the first game and can carry its saved progress
  // to the second.
  ScratchDir saved("rh-settings");
  {
    HudWorld w;
    w.choose(1, 0);
    w.start();
    ASSERT_TRUE(w.click("Canvas/PauseButton"));
    // Checked before the click, so that the panel being active afterwards is the work of the
    // button.
    ASSERT_FALSE(w.active(kPanel));
    ASSERT_TRUE(w.click("Canvas/Pause_Pannel/SettingsButton"));
    ASSERT_TRUE(w.active(kPanel));

    // Nothing saved yet: the defaults.
    EXPECT_FLOAT_EQ(slider_at(w.world, "MusicSlider").value(), 100.f);
    EXPECT_FLOAT_EQ(slider_at(w.world, "RenderScaleSlider").value(), 100.f);
    EXPECT_TRUE(toggle_at(w.world, "ShadowsToggle").is_on());
    EXPECT_FALSE(toggle_at(w.world, "FullScreenToggle").is_on());
    EXPECT_EQ(label_at(w.world, "MusicValue"), "100%");

    drag(w.world, "MusicSlider", 0.4f);
    drag(w.world, "EffectsSlider", 0.7f);
    drag(w.world, "RenderScaleSlider", 0.5f);  // halfway between 50 and 100
    // A click flips the toggle from the default checked above: shadows go off, and full screen
    // goes on.
    ASSERT_TRUE(toggle_at(w.world, "ShadowsToggle").click());
    ASSERT_TRUE(toggle_at(w.world, "FullScreenToggle").click());
    EXPECT_EQ(label_at(w.world, "MusicValue"), "40%");
    EXPECT_EQ(label_at(w.world, "EffectsValue"), "70%");
    EXPECT_EQ(label_at(w.world, "RenderScaleValue"), "75%");

    // Each change is in the saved progress as it is made.
    EXPECT_EQ(w.read(Settings::kMusicVolumeKey), 40);
    EXPECT_EQ(w.read(Settings::kEffectsVolumeKey), 70);
    EXPECT_EQ(w.read(Settings::kRenderScaleKey), 75);
    EXPECT_EQ(w.read(Settings::kShadowsKey), 0);
    EXPECT_EQ(w.read(Settings::kFullScreenKey), 1);

    ASSERT_TRUE(w.click(part("CloseButton")));
    EXPECT_FALSE(w.active(kPanel));
    EXPECT_TRUE(w.active("Canvas/Pause_Pannel")) << "back to the pause panel";
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
    // The store is closed before its file is copied, so the copy is not taken while the store
    // still has it open.
    w.services.store.close();
    // The file keeps its name, because the next launch looks for it under that name in its data
    // directory.
    fs::copy_file(w.data_dir / engine::ProgressStore::kFileName, saved.path() / engine::ProgressStore::kFileName);
  }

  // The next launch, on the same saved progress.
  app::Options options;
  // The app runs headless here, so the mixer and the renderer that receive the settings are made
  // by the test below.
  options.headless = true;
  options.data_dir = saved.path().string();
  options.cache_dir = (saved.path() / "cache").string();
  options.scene = "KX_GamePlay";
  // The options are moved into the app and must not be read after this.
  app::GameApp game(std::move(options));
  ASSERT_EQ(game.start(), 0);
  // In order: music, effects, shadows, render scale, full screen. All five differ from what a
  // fresh store would give, so defaults cannot pass for values read back.
  const engine::SettingsValues expected{40, 70, false, 75, true};
  EXPECT_EQ(game.services().settings.values(), expected);

  engine::Log& log = game.world().log();
  engine::AudioOutput audio(log, nullptr);
  engine::RenderAssets assets;
  engine::RenderSystem renderer(assets, log);
  engine::SettingsFollower follower;
  // Hands the values to the mixer and the renderer, turning percentages into fractions on the way:
  // 40 becomes a gain of 0.4, and 75 a scale of 0.75.
  EXPECT_TRUE(follower.follow(game.services().settings, &audio, &renderer, nullptr));
  EXPECT_FLOAT_EQ(audio.group_gains().of(engine::AudioGroup::Music), 0.4f);
  EXPECT_FLOAT_EQ(audio.group_gains().of(engine::AudioGroup::Effects), 0.7f);
  EXPECT_FALSE(renderer.shadows());
  EXPECT_FLOAT_EQ(renderer.render_scale(), 0.75f);

  // Opened again, the panel shows what was saved.
  engine::GameObject* panel = find_path(game.world(), kPanel);
  ASSERT_NE(panel, nullptr);
  // An object is active in the hierarchy only when its parents are too, so opening the panel under
  // an inactive pause panel would not be enough.
  panel->parent()->set_active(true);  // the pause panel it opens from
  panel->get_component<game::SettingsPanel>()->Open();
  ASSERT_TRUE(panel->active_in_hierarchy());
  EXPECT_FLOAT_EQ(slider_at(game.world(), "MusicSlider").value(), 40.f);
  EXPECT_FLOAT_EQ(slider_at(game.world(), "EffectsSlider").value(), 70.f);
  EXPECT_FLOAT_EQ(slider_at(game.world(), "RenderScaleSlider").value(), 75.f);
  EXPECT_FALSE(toggle_at(game.world(), "ShadowsToggle").is_on());
  // The toggle's state and its picture are separate objects, so the mark is checked as well as the
  // value.
  EXPECT_FALSE(find_path(game.world(), part("ShadowsToggle/Box/Check"))->active_self()) << "no check mark";
  EXPECT_TRUE(toggle_at(game.world(), "FullScreenToggle").is_on());
  EXPECT_EQ(label_at(game.world(), "RenderScaleValue"), "75%");
}

TEST(SettingsPanel, TheMusicOfTheLevelsFollowsTheMusicVolume) {
  HudWorld w;
  w.choose(1, 0);
  w.start();
  int music = 0;
  for (const engine::GameObject* track : w.object("Music").children()) {
    const auto* source = track->get_component<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << track->name();
    EXPECT_EQ(source->audio_group(), engine::AudioGroup::Music) << track->name();
    ++music;
  }
  // The count keeps the loop from passing on an empty list, and has to be changed when a track is
  // added or removed.
  EXPECT_EQ(music, 20);
  const auto* siren = w.object("Siren").get_component<engine::AudioSource>();
  ASSERT_NE(siren, nullptr);
  // The siren is in the other group, so the effects slider governs it and the music slider leaves
  // it alone.
  EXPECT_EQ(siren->audio_group(), engine::AudioGroup::Effects);
}

}  // namespace
}  // namespace rh_test
