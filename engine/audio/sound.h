#pragma once
// Sounds: named clips of the asset catalogue (content/assets/assets.yaml,
// kind "sound"). Scene data names them; the audio output resolves the name.
#include "engine/core/reflection.h"

namespace engine {

struct SoundAsset {
  static constexpr const char* kKind = "sound";
};

using Sound = Asset<SoundAsset>;

}  // namespace engine
