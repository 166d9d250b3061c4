/*
 * Keeps a copy of the player's settings in memory, filled from the store by load() and changed one
 * value at a time by the setters. Percentages are clamped before they reach that copy, so readers
 * need no range checks. Each setter ends in a set() overload, which skips unchanged values.
 */
#include "engine/services/settings.h"

#include <algorithm>

namespace engine {

namespace {
int32_t clamp_percent(int32_t value, int32_t low) { return std::clamp(value, low, 100); }
}  // namespace

std::string describe(const SettingsValues& v) {
  return "music " + std::to_string(v.music_volume_percent) + "%, effects " + std::to_string(v.effects_volume_percent) +
         "%, shadows " + (v.shadows ? "on" : "off") + ", render scale " + std::to_string(v.render_scale_percent) +
         "%, " + (v.full_screen ? "full screen" : "a window");
}

// A clamped value is not written back: a stored music volume of 130 reads as 100, and
// set_music_volume(100) then leaves the 130 in the store.
void Settings::load() {
  const SettingsValues defaults;
  SettingsValues read;
  read.music_volume_percent = clamp_percent(store_.read_int(kMusicVolumeKey, defaults.music_volume_percent), 0);
  read.effects_volume_percent = clamp_percent(store_.read_int(kEffectsVolumeKey, defaults.effects_volume_percent), 0);
  read.shadows = store_.read_int(kShadowsKey, defaults.shadows ? 1 : 0) != 0;
  read.render_scale_percent =
      clamp_percent(store_.read_int(kRenderScaleKey, defaults.render_scale_percent), kMinRenderScalePercent);
  read.full_screen = store_.read_int(kFullScreenKey, defaults.full_screen ? 1 : 0) != 0;
  // Compared before values_ is overwritten; several differences move the revision by one.
  if (read != values_) ++revision_;
  values_ = read;
}

// `value` refers to a field of values_, and `wanted` must already be in range. The new value holds
// in memory whatever write_int() returns.
void Settings::set(int32_t& value, int32_t wanted, const char* key) {
  if (wanted == value) return;
  value = wanted;
  store_.write_int(key, wanted);
  ++revision_;
}

void Settings::set(bool& value, bool wanted, const char* key) {
  if (wanted == value) return;
  value = wanted;
  store_.write_int(key, wanted ? 1 : 0);
  ++revision_;
}

void Settings::set_music_volume(int32_t percent) {
  set(values_.music_volume_percent, clamp_percent(percent, 0), kMusicVolumeKey);
}

void Settings::set_effects_volume(int32_t percent) {
  set(values_.effects_volume_percent, clamp_percent(percent, 0), kEffectsVolumeKey);
}

void Settings::set_shadows(bool on) { set(values_.shadows, on, kShadowsKey); }

// 20 becomes 50, which writes nothing if the scale is already 50.
void Settings::set_render_scale(int32_t percent) {
  set(values_.render_scale_percent, clamp_percent(percent, kMinRenderScalePercent), kRenderScaleKey);
}

void Settings::set_full_screen(bool on) { set(values_.full_screen, on, kFullScreenKey); }

}  // namespace engine
