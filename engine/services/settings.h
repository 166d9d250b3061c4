#pragma once
// Settings: the player's choices of sound and picture, kept in the saved
// progress under keys of the engine's own (the game's keys never start with
// "Settings_"), read at start and written as they change. The app applies
// them to the mixer, the renderer and the window whenever revision() moves
// on (engine/settings_follower.h), so a change shows at the next frame and
// holds on the next launch.
//
//   key                      value                                default
//   Settings_MusicVolume     percent of full volume, 0..100          100
//   Settings_EffectsVolume   percent of full volume, 0..100          100
//   Settings_Shadows         1 on, 0 off                             1
//   Settings_RenderScale     percent of the window's size the 3D     100
//                            view is drawn at, 50..100
//   Settings_FullScreen      1 full screen, 0 a window               0
//
// An absent key reads as its default; a stored value out of range is
// clamped into it.
#include <cstdint>
#include <string>

#include "engine/services/progress_store.h"

namespace engine {

struct SettingsValues {
  int32_t music_volume_percent = 100;    // 0..100
  int32_t effects_volume_percent = 100;  // 0..100
  bool shadows = true;
  int32_t render_scale_percent = 100;    // 50..100
  bool full_screen = false;

  float music_gain() const { return static_cast<float>(music_volume_percent) / 100.f; }
  float effects_gain() const { return static_cast<float>(effects_volume_percent) / 100.f; }
  float render_scale() const { return static_cast<float>(render_scale_percent) / 100.f; }

  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// "music 80%, effects 100%, shadows on, render scale 75%, a window": for the log.
std::string describe(const SettingsValues& values);

class Settings {
 public:
  static constexpr const char* kMusicVolumeKey = "Settings_MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "Settings_EffectsVolume";
  static constexpr const char* kShadowsKey = "Settings_Shadows";
  static constexpr const char* kRenderScaleKey = "Settings_RenderScale";
  static constexpr const char* kFullScreenKey = "Settings_FullScreen";
  static constexpr int32_t kMinRenderScalePercent = 50;

  explicit Settings(ProgressStore& store) : store_(store) {}
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads every setting from the store (see the top of this file).
  void load();
  const SettingsValues& values() const { return values_; }
  // Moves on each time a value changes (load() included).
  uint64_t revision() const { return revision_; }

  // Each clamps the value into its range and, when it differs from the
  // current one, writes it to the store.
  void set_music_volume(int32_t percent);
  void set_effects_volume(int32_t percent);
  void set_shadows(bool on);
  void set_render_scale(int32_t percent);
  void set_full_screen(bool on);

 private:
  void set(int32_t& value, int32_t wanted, const char* key);
  void set(bool& value, bool wanted, const char* key);

  ProgressStore& store_;
  SettingsValues values_;
  uint64_t revision_ = 0;
};

}  // namespace engine
