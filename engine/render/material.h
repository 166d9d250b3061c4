#pragma once
// Materials: how a surface looks. Named in the asset catalogue
// (content/assets/assets.yaml, kind "material"):
//
//   material:
//     Road:  {color: [0.3, 0.3, 0.32, 1], texture: textures/road.png}
//     Glass: {color: [0.6, 0.8, 1, 0.35], keywords: [TRANSPARENT]}
//     Robot: {texture: robot.png, keywords: [_DetailAlbedoMap],
//             textures: {_DetailAlbedoMap: robot_detail.png}}
//     Field: {color: [0.3, 0.5, 0.2, 1], queue: 2}
//
// A texture is the name of a "texture" asset ({file: ...}) or a file under
// content/assets/. The loaded materials are shared by everything that names
// them and can be changed while the game runs (keywords, textures, colour);
// every renderer drawing one sees the change on its next frame.
//
// `queue` orders the opaque surfaces, lower first (default 0). The wide
// ground layers under everything go late, each above the one it lies on
// (a track at 1 on a floor at 2): where something stands on them the depth
// test then spares their pixels, the dearest part of a software renderer's
// frame.
//
// Shader keywords the renderer knows (others are kept, and read back, but
// change nothing on screen):
//   TRANSPARENT       blended by its alpha, drawn back to front after the
//                     opaque world; casts no shadow
//   UNLIT             no lighting: colour and texture as they are
//   _DetailAlbedoMap  the "_DetailAlbedoMap" texture modulates the main one
//                     (times two, so mid-grey leaves it unchanged)
//   _EmissionMap      the "_EmissionMap" texture glows over the lit surface
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

struct MaterialAsset {
  static constexpr const char* kKind = "material";
};
using MaterialRef = Asset<MaterialAsset>;

struct TextureAsset {
  static constexpr const char* kKind = "texture";
};
using Texture = Asset<TextureAsset>;

// The keywords the shaders switch on, as bits.
enum MaterialFlag : uint32_t {
  kMaterialTransparent = 1u << 0,
  kMaterialUnlit = 1u << 1,
  kMaterialDetail = 1u << 2,
  kMaterialEmission = 1u << 3,
};

class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kDetailTexture = "_DetailAlbedoMap";
  static constexpr std::string_view kEmissionTexture = "_EmissionMap";

  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  Vec4 color{1.f};  // RGBA, each 0..1; multiplies the main texture
  int queue = 0;    // the opaque surfaces' drawing order, lower first (see above)

  void enable_keyword(std::string_view keyword);
  void disable_keyword(std::string_view keyword);
  bool is_keyword_enabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }
  // The known keywords that are on (MaterialFlag bits).
  uint32_t flags() const { return flags_; }

  // Textures by slot; kMainTexture (or an empty slot name) is the main one.
  // An empty texture clears the slot.
  void set_texture(std::string_view slot, std::string texture);
  // The slot's texture, empty when it has none.
  const std::string& texture(std::string_view slot) const;
  const std::string& main_texture() const { return texture(kMainTexture); }
  void set_main_texture(std::string texture) { set_texture(kMainTexture, std::move(texture)); }

  // Goes up with every change of keywords or textures, for the renderer's caches.
  uint32_t revision() const { return revision_; }
  // Back to a material of this name as first made: white, queue 0, no
  // keywords and no textures (the catalogue read again); the revision goes up.
  void reset();

  // The flag of a known keyword, 0 for any other.
  static uint32_t flag_of(std::string_view keyword);

 private:
  std::string name_;
  std::vector<std::string> keywords_;
  std::vector<std::pair<std::string, std::string>> textures_;  // slot, texture
  uint32_t flags_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace engine
