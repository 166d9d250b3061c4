/*
 * Pushes audio gains, render options and the full-screen state to whichever targets are given,
 * once per settings revision; the revision is recorded before the targets are touched, so one that
 * is null then gets nothing until the next change.
 */
#include "engine/settings_follower.h"

#include "engine/audio/audio_output.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/services/settings.h"

namespace engine {

bool SettingsFollower::follow(const Settings& settings, AudioOutput* audio, RenderSystem* renderer, Window* window) {
  if (settings.revision() == applied_) return false;
  applied_ = settings.revision();
  const SettingsValues& v = settings.values();
  if (audio) {
    GroupGains gains;
    gains.set(AudioGroup::Music, v.music_gain());
    gains.set(AudioGroup::Effects, v.effects_gain());
    audio->set_group_gains(gains);
  }
  if (renderer) {
    renderer->set_shadows(v.shadows);
    renderer->set_render_scale(v.render_scale());
  }
  if (window) window->set_fullscreen(v.full_screen);
  return true;
}

}  // namespace engine
