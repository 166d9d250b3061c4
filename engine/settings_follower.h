#pragma once
// SettingsFollower: brings what plays and what draws in line with the
// player's settings (engine/services/settings.h) each time they change:
// the mixer's music and effects gains, the renderer's shadows and render
// scale, the window's full screen. Called once a frame; it does nothing
// until the settings' revision moves on, so a frame pays one comparison.
// Any of the three may be missing (headless runs have none).
#include <cstdint>

namespace engine {

class AudioOutput;
class RenderSystem;
class Settings;
class Window;

class SettingsFollower {
 public:
  // True when it applied the settings (the first call, and after a change).
  bool follow(const Settings& settings, AudioOutput* audio, RenderSystem* renderer, Window* window);

 private:
  uint64_t applied_ = ~uint64_t{0};
};

}  // namespace engine
