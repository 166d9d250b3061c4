#pragma once
// Sprites: named pictures of the asset catalogue (content/assets/assets.yaml,
// kind "sprite"). Scene data names them; the renderer resolves the name.
#include "engine/core/reflection.h"

namespace engine {

struct SpriteAsset {
  static constexpr const char* kKind = "sprite";
};

using Sprite = Asset<SpriteAsset>;

}  // namespace engine
