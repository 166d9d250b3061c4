#pragma once
// The settings panel (content/parts/interface/settings_panel.yaml): music
// and effects volume, shadows, render scale and full screen, kept by the
// engine's settings service (engine/services/settings.h), which writes them
// to the saved progress and which the app applies at once.
//
// Each time the panel shows, its controls take the saved values without
// running their bindings, and the value labels read them ("80%"). The
// controls' own bindings then call the operations below as the player
// changes them: a slider passes its whole-number value, a toggle its state.
// Open and Close show and hide the panel's object: a "Settings" button of a
// menu opens it, its back button closes it. Every control and label is
// optional; a missing one is left out.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace game {

class SettingsPanel : public engine::Component {
 public:
  // The objects of the controls: a Slider on each slider, a Toggle on each toggle.
  engine::Ref<engine::GameObject> musicSlider;        // percent, 0..100
  engine::Ref<engine::GameObject> effectsSlider;      // percent, 0..100
  engine::Ref<engine::GameObject> renderScaleSlider;  // percent of the window's size, 50..100
  engine::Ref<engine::GameObject> shadowsToggle;
  engine::Ref<engine::GameObject> fullScreenToggle;
  engine::Ref<engine::TextLabel> musicValue;        // the slider's value as "80%"
  engine::Ref<engine::TextLabel> effectsValue;
  engine::Ref<engine::TextLabel> renderScaleValue;

  void on_enable() override;

  void Open();
  void Close();
  void MusicVolume(int percent);
  void EffectsVolume(int percent);
  void RenderScale(int percent);
  void Shadows(bool on);
  void FullScreen(bool on);

  static void reflect(engine::TypeBuilder<SettingsPanel>& t);

 private:
  // Shows the saved values on the controls and labels.
  void show_values();

 public:
  // Content checks: each control object carries its control.
  static void check(const SettingsPanel& panel, std::vector<std::string>& problems);
};

}  // namespace game
