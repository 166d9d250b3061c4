#pragma once
// The click sound of the menu buttons: buttons bind onsoundclick, which
// plays the sound unless it is already playing.
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"

namespace game {

class Buttonclick : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;

  void onsoundclick();

  static void reflect(engine::TypeBuilder<Buttonclick>& t) {
    t.field<&Buttonclick::audioSource>("audioSource").op<&Buttonclick::onsoundclick>("onsoundclick");
  }
};

}  // namespace game
