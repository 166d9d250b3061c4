/*
 * Connects the panel's controls with the engine's settings service in both directions. Enabling
 * the panel reloads the saved values and puts them on the controls silently; after that each
 * operation passes the player's change to the service, and the slider operations read the value
 * back for their label. The panel holds no copy of the settings, so the service remains the one
 * source of what is shown.
 */
#include "game/menus/settings_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

namespace {

engine::Settings& settings_of(const engine::Component& c) { return c.world().services().settings; }

void show_percent(const engine::Ref<engine::TextLabel>& label, int percent) {
  if (engine::TextLabel* l = label.get()) l->set_text(std::to_string(percent) + "%");
}

// Returns null both for an empty reference and for an object without the control, so callers need
// a single test before using it.
template <class Control>
Control* control_of(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* o = object.get();
  return o ? o->get_component<Control>() : nullptr;
}

// The slider is set without notifying because its binding would call an operation such as
// MusicVolume and store a value that was merely being displayed. With that callback skipped, the
// label has to be set here.
void show(const engine::Ref<engine::GameObject>& slider, const engine::Ref<engine::TextLabel>& label, int percent) {
  if (auto* s = control_of<engine::Slider>(slider)) s->set_value_without_notify(static_cast<float>(percent));
  show_percent(label, percent);
}

// The same silent update for a toggle, which has no label beside it.
void show(const engine::Ref<engine::GameObject>& toggle, bool on) {
  if (auto* t = control_of<engine::Toggle>(toggle)) t->set_on_without_notify(on);
}

template <class Control>
void check_control(const engine::Ref<engine::GameObject>& object, const char* field, const char* type,
                   std::vector<std::string>& problems) {
  // An empty reference passes, since a panel may leave a control out. An object that is named but
  // lacks the control is reported.
  if (object && !control_of<Control>(object))
    problems.push_back(std::string(field) + " '" + object->path() + "' has no " + type);
}

}  // namespace

void SettingsPanel::reflect(engine::TypeBuilder<SettingsPanel>& t) {
  using P = SettingsPanel;
  t.field<&P::musicSlider>("musicSlider")
      .field<&P::effectsSlider>("effectsSlider")
      .field<&P::renderScaleSlider>("renderScaleSlider")
      .field<&P::shadowsToggle>("shadowsToggle")
      .field<&P::fullScreenToggle>("fullScreenToggle")
      .field<&P::musicValue>("musicValue")
      .field<&P::effectsValue>("effectsValue")
      .field<&P::renderScaleValue>("renderScaleValue")
      .op<&P::Open>("Open")
      .op<&P::Close>("Close")
      .op<&P::MusicVolume>("MusicVolume")
      .op<&P::EffectsVolume>("EffectsVolume")
      .op<&P::RenderScale>("RenderScale")
      .op<&P::Shadows>("Shadows")
      .op<&P::FullScreen>("FullScreen")
      .validator<&P::check>();
}

// The value labels need no check here: their references name the TextLabel type itself, while the
// controls are referenced through plain objects.
void SettingsPanel::check(const SettingsPanel& panel, std::vector<std::string>& problems) {
  check_control<engine::Slider>(panel.musicSlider, "musicSlider", "Slider", problems);
  check_control<engine::Slider>(panel.effectsSlider, "effectsSlider", "Slider", problems);
  check_control<engine::Slider>(panel.renderScaleSlider, "renderScaleSlider", "Slider", problems);
  check_control<engine::Toggle>(panel.shadowsToggle, "shadowsToggle", "Toggle", problems);
  check_control<engine::Toggle>(panel.fullScreenToggle, "fullScreenToggle", "Toggle", problems);
}

void SettingsPanel::on_enable() {
  // What another screen (or F11) changed since the panel last showed.
  settings_of(*this).load();
  // Has to follow load(), or the controls would show the values held before the reload.
  show_values();
}

void SettingsPanel::show_values() {
  const engine::SettingsValues& v = settings_of(*this).values();
  show(musicSlider, musicValue, v.music_volume_percent);
  show(effectsSlider, effectsValue, v.effects_volume_percent);
  show(renderScaleSlider, renderScaleValue, v.render_scale_percent);
  show(shadowsToggle, v.shadows);
  show(fullScreenToggle, v.full_screen);
}

// Needs no refresh of its own, as on_enable loads and shows the values when the panel becomes
// active.
void SettingsPanel::Open() { game_object().set_active(true); }

void SettingsPanel::Close() { game_object().set_active(false); }

void SettingsPanel::MusicVolume(int percent) {
  settings_of(*this).set_music_volume(percent);
  // The label shows the value read back from the service, not `percent`, so it follows what was
  // kept should the two differ.
  show_percent(musicValue, settings_of(*this).values().music_volume_percent);
}

void SettingsPanel::EffectsVolume(int percent) {
  settings_of(*this).set_effects_volume(percent);
  show_percent(effectsValue, settings_of(*this).values().effects_volume_percent);
}

void SettingsPanel::RenderScale(int percent) {
  settings_of(*this).set_render_scale(percent);
  show_percent(renderScaleValue, settings_of(*this).values().render_scale_percent);
}

// Nothing is redrawn, because the toggle that passes its state here already shows it.
void SettingsPanel::Shadows(bool on) { settings_of(*this).set_shadows(on); }

void SettingsPanel::FullScreen(bool on) { settings_of(*this).set_full_screen(on); }

}  // namespace game
