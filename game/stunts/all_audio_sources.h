#pragma once
// On each vehicle: its child "All Audio Sources", which holds the vehicle's
// sounds, taken when first activated (`source` stays unset without one). The
// finish switches every vehicle's sounds off through it.
#include "engine/core/reflection.h"

namespace game {

class AllAudioSources : public engine::Component {
 public:
  engine::Ref<engine::GameObject> source;

  void on_start() override;

  static void reflect(engine::TypeBuilder<AllAudioSources>& t) { t.field<&AllAudioSources::source>("source"); }
};

}  // namespace game
