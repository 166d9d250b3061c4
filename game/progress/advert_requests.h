#pragma once
// The advert hooks of the menu screens' panels and overlays (the outcome and
// pause panels' one is Int_F_S_Ads, int_f_s_ads.h).
//
//   on_Exit             on the exit confirmation panel: each showing asks for the exit interstitial
//   HideNative          when first shown, logs "Hide All Ads"; nothing else
//   AdInstructionPanel  marks a panel; no behaviour
#include "engine/core/reflection.h"

namespace game {

class on_Exit : public engine::Component {
 public:
  void on_enable() override;
  static void reflect(engine::TypeBuilder<on_Exit>&) {}
};

class HideNative : public engine::Component {
 public:
  void on_start() override;
  static void reflect(engine::TypeBuilder<HideNative>&) {}
};

class AdInstructionPanel : public engine::Component {
 public:
  static void reflect(engine::TypeBuilder<AdInstructionPanel>&) {}
};

}  // namespace game
