/*
 * Keeps a material's keywords and textures in short lists searched from the front, with flags_
 * holding the known keywords as bits. Changes made through the methods raise the revision, while
 * writing the public colour or queue directly does not.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

namespace {
// Lives as long as the program, so texture() can return a reference to it.
const std::string kNoTexture;

std::string_view slot_name(std::string_view slot) { return slot.empty() ? Material::kMainTexture : slot; }
}  // namespace

uint32_t Material::flag_of(std::string_view keyword) {
  if (keyword == "TRANSPARENT") return kMaterialTransparent;
  if (keyword == "UNLIT") return kMaterialUnlit;
  if (keyword == kDetailTexture) return kMaterialDetail;
  if (keyword == kEmissionTexture) return kMaterialEmission;
  return 0;
}

void Material::enable_keyword(std::string_view keyword) {
  // Duplicates are turned away, so one disable removes a keyword entirely and may clear its bit.
  if (keyword.empty() || is_keyword_enabled(keyword)) return;
  keywords_.emplace_back(keyword);
  flags_ |= flag_of(keyword);
  ++revision_;
}

void Material::disable_keyword(std::string_view keyword) {
  auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  flags_ &= ~flag_of(keyword);
  ++revision_;
}

void Material::reset() {
  color = Vec4(1.f);
  queue = 0;
  keywords_.clear();
  textures_.clear();
  flags_ = 0;
  ++revision_;
}

bool Material::is_keyword_enabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::set_texture(std::string_view slot, std::string texture) {
  slot = slot_name(slot);
  // Goes up on each call, even when the slot ends up as it was.
  ++revision_;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->first != slot) continue;
    if (texture.empty()) textures_.erase(it);
    else it->second = std::move(texture);
    return;
  }
  if (!texture.empty()) textures_.emplace_back(std::string(slot), std::move(texture));
}

const std::string& Material::texture(std::string_view slot) const {
  slot = slot_name(slot);
  for (const auto& [name, texture] : textures_)
    if (name == slot) return texture;
  return kNoTexture;
}

}  // namespace engine
