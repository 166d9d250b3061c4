// The player's settings in the saved progress: defaults for absent keys,
// stored values clamped, writes only of changes, and a restart reading back
// what was chosen.
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/services/services.h"
#include "temp_dir.h"

namespace {

using engine::Settings;
using engine::SettingsValues;
using test_support::TempDir;

// One row: the raw integers put in the store before loading, and the values expected afterwards,
// in the order music volume, effects volume, shadows, render scale, full screen.
struct LoadCase {
  const char* name;
  std::vector<std::pair<const char*, int32_t>> stored;
  SettingsValues read;
};

TEST(Settings, LoadReadsEachKeyOrItsDefaultAndClampsIntoRange) {
  // In the out-of-range row, music 250 becomes 100, effects -5 becomes 0 and render scale 10
  // becomes 50, while shadows and full screen, being absent, keep their defaults of true and
  // false.
  const LoadCase cases[] = {
      {"nothing stored: the defaults", {}, {100, 100, true, 100, false}},
      {"stored values",
       {{Settings::kMusicVolumeKey, 40}, {Settings::kEffectsVolumeKey, 0}, {Settings::kShadowsKey, 0},
        {Settings::kRenderScaleKey, 75}, {Settings::kFullScreenKey, 1}},
       {40, 0, false, 75, true}},
      {"out of range: clamped",
       {{Settings::kMusicVolumeKey, 250}, {Settings::kEffectsVolumeKey, -5}, {Settings::kRenderScaleKey, 10}},
       {100, 0, true, 50, false}},
      {"any other number is on", {{Settings::kShadowsKey, 7}, {Settings::kFullScreenKey, -1}},
       {100, 100, true, 100, true}},
      {"a game key alike in all but case is not a setting", {{"settings_MusicVolume", 10}},
       {100, 100, true, 100, false}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory and Services for each row, so that keys stored by one row are not found by
    // the next.
    TempDir dir;
    engine::Log log;
    engine::Services services(log);
    ASSERT_TRUE(services.store.open(dir.path()));
    // Written straight to the store, past the setters, so that out-of-range numbers are still
    // unclamped when load() meets them.
    for (const auto& [key, value] : c.stored) services.store.write_int(key, value);
    services.settings.load();
    EXPECT_EQ(services.settings.values(), c.read);
  }
}

TEST(Settings, AChangeIsWrittenAtOnceAndMovesTheRevisionOn) {
  TempDir dir;
  engine::Log log;
  engine::Services services(log);
  ASSERT_TRUE(services.store.open(dir.path()));
  Settings& s = services.settings;
  s.load();
  uint64_t revision = s.revision();

  // The store is empty, so load() gave the defaults of 100 and true, and these calls set what is
  // already held.
  s.set_music_volume(100);
  s.set_shadows(true);
  EXPECT_EQ(s.revision(), revision) << "the same values: no change";
  EXPECT_FALSE(services.store.has_key(Settings::kMusicVolumeKey)) << "and nothing written";

  s.set_music_volume(35);
  EXPECT_GT(s.revision(), revision);
  EXPECT_EQ(services.store.read_int(Settings::kMusicVolumeKey), 35);
  revision = s.revision();
  // The comparison with the current value comes after clamping. Here 20 is raised to the minimum,
  // which differs from the current 100, so it is stored and the revision moves. Below, 130 is
  // lowered to 100, which equals the current value, so no key appears.
  s.set_render_scale(20);
  EXPECT_EQ(s.values().render_scale_percent, Settings::kMinRenderScalePercent) << "clamped";
  EXPECT_EQ(services.store.read_int(Settings::kRenderScaleKey), Settings::kMinRenderScalePercent);
  EXPECT_GT(s.revision(), revision);
  s.set_effects_volume(130);
  EXPECT_EQ(s.values().effects_volume_percent, 100) << "clamped to full: the same as before";
  EXPECT_FALSE(services.store.has_key(Settings::kEffectsVolumeKey));
  s.set_shadows(false);
  s.set_full_screen(true);
  EXPECT_EQ(services.store.read_int(Settings::kShadowsKey), 0);
  EXPECT_EQ(services.store.read_int(Settings::kFullScreenKey), 1);

  // Another screen wrote the store: loading again picks it up as a change.
  revision = s.revision();
  // This bypasses Settings, so its values stay stale until load() compares them with the store. A
  // second load() finds no difference and leaves the revision alone.
  services.store.write_int(Settings::kEffectsVolumeKey, 60);
  s.load();
  EXPECT_EQ(s.values().effects_volume_percent, 60);
  EXPECT_GT(s.revision(), revision);
  revision = s.revision();
  s.load();
  EXPECT_EQ(s.revision(), revision) << "nothing new";
}

TEST(Settings, WhatWasChosenHoldsAfterARestart) {
  TempDir dir;
  // Each value differs from its default, so each setter has something to write, and a setting lost
  // on the way would show up as its default.
  const SettingsValues chosen{20, 65, false, 80, true};
  {
    // The inner scope destroys the first Services before the second opens the same directory, so
    // the values can reach the second only through what was saved there.
    engine::Log log;
    engine::Services services(log);
    ASSERT_TRUE(services.store.open(dir.path()));
    services.settings.load();
    services.settings.set_music_volume(chosen.music_volume_percent);
    services.settings.set_effects_volume(chosen.effects_volume_percent);
    services.settings.set_shadows(chosen.shadows);
    services.settings.set_render_scale(chosen.render_scale_percent);
    services.settings.set_full_screen(chosen.full_screen);
  }
  engine::Log log;
  engine::Services restarted(log);
  ASSERT_TRUE(restarted.store.open(dir.path()));
  restarted.settings.load();
  EXPECT_EQ(restarted.settings.values(), chosen);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the key has the prefix.
  for (const auto& [key, value] : restarted.store.all())
    EXPECT_EQ(key.rfind("Settings_", 0), 0u) << key << ": only keys of the settings' own";
}

}  // namespace
