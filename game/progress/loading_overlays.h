#pragma once
// The timed loading overlays. Each runs its timer from the moment it is
// shown; an overlay shown again starts its timer afresh (the earlier one is
// dropped, so it can never end the new showing early).
//
//   LevelLoading            8 s after each showing: reveals EverythingPanel and hides itself
//   LoadingAdscript         8 s after each showing: hides itself
//   ForFPSLoading           the menu's overlay, once, when first shown: 10.1 s, or at once
//                           when "GM_FPS_D" is not 0; then hides `loading`, reveals `menuPanel`
//   Ondisableloadingnative  each time it is hidden: hides the advert shown with its overlay
// (Loadingonnext, the next-level overlay, is in loadingonnext.h.)
#include "engine/core/reflection.h"

namespace game {

class LevelLoading : public engine::Component {
 public:
  static constexpr float kShowS = 8.f;

  engine::Ref<engine::GameObject> EverythingPanel;  // revealed when the overlay ends

  void on_enable() override;
  void off();

  static void reflect(engine::TypeBuilder<LevelLoading>& t) {
    t.field<&LevelLoading::EverythingPanel>("EverythingPanel").op<&LevelLoading::off>("off");
  }
};

class LoadingAdscript : public engine::Component {
 public:
  static constexpr float kShowS = 8.f;

  void on_enable() override;
  void off();

  static void reflect(engine::TypeBuilder<LoadingAdscript>& t) { t.op<&LoadingAdscript::off>("off"); }
};

class ForFPSLoading : public engine::Component {
 public:
  static constexpr float kShowS = 10.1f;

  engine::Ref<engine::GameObject> loading;    // the loading overlay
  engine::Ref<engine::GameObject> menuPanel;  // revealed when it ends

  void on_start() override;
  void OffLoading();

  static void reflect(engine::TypeBuilder<ForFPSLoading>& t) {
    t.field<&ForFPSLoading::loading>("loading")
        .field<&ForFPSLoading::menuPanel>("menuPanel")
        .op<&ForFPSLoading::OffLoading>("OffLoading");
  }
};

class Ondisableloadingnative : public engine::Component {
 public:
  engine::Ref<engine::GameObject> native;  // the advert shown together with the overlay

  void on_disable() override;

  static void reflect(engine::TypeBuilder<Ondisableloadingnative>& t) {
    t.field<&Ondisableloadingnative::native>("native");
  }
};

}  // namespace game
