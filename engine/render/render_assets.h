#pragma once
// RenderAssets: the asset catalogue's pictures and materials, as the game
// and the renderer use them. Plugged into the World as a system (with no
// frame work of its own) so components reach it, windowed or headless:
//
//   if (auto* assets = RenderAssets::of(world()))
//     if (Material* m = assets->material(bodyMat)) m->enable_keyword("_DetailAlbedoMap");
//
// It reads four kinds of content/assets/assets.yaml (the other kinds are
// left to their layers):
//   sprite:    {name: {file: ui/button.png}}           a picture is optional
//   texture:   {name: {file: textures/brick.png}}
//   material:  {name: {color: [r, g, b, a], texture: T, keywords: [K, ...],
//                      textures: {slot: T}}}           see material.h
//   model:     {name: {file: ../models/cone.gltf}}     glTF 2.0, read at load (model_data.h)
// Files are relative to content/assets/; one the content root refuses (out
// of it, not a regular file, too large: engine/core/content_root.h) is never
// opened.
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content_root.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/model_data.h"
#include "engine/scene/problems.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/sprite.h"

namespace engine {

class RenderAssets final : public WorldSystem, public SpriteArt {
 public:
  // The system plugged into `world`, or nullptr.
  static RenderAssets* of(const World& world) { return world.system<RenderAssets>(); }

  // Reads the catalogue of the content root; returns the problems found
  // (bad entries, missing files), which are not fatal: what is good is kept.
  Problems load(const std::filesystem::path& content_root);
  // Reads the catalogue again after it changed on disk (live editing): every
  // material is reset and read anew (each keeps its place and address, so
  // holders of one see the new look), sprites and textures name their files
  // anew. Models stay as first read: the GPU keeps them. Problems as load().
  Problems reload(const std::filesystem::path& content_root);
  // Reads catalogue text as if it were `label` (tests, tools).
  Problems load_text(const std::string& yaml, const std::filesystem::path& assets_dir,
                     const std::string& label = "<assets>");

  // A material of the catalogue, shared by every user; nullptr when unknown.
  Material* material(std::string_view name);
  const Material* material(std::string_view name) const;
  Material* material(const MaterialRef& ref) { return material(std::string_view(ref.name)); }
  // Adds a material (or returns the one of that name).
  Material& add_material(const std::string& name);
  // Materials in a fixed order, index stable for the catalogue's life.
  size_t material_count() const { return materials_.size(); }
  const Material& material_at(size_t index) const { return *materials_[index]; }
  // Index of a material in that order, -1 when unknown.
  int material_index(std::string_view name) const;

  // A model of the catalogue that was read; -1 when unknown or unreadable.
  int model_index(std::string_view name) const;
  size_t model_count() const { return models_.size(); }
  const ModelData& model_at(size_t index) const { return models_[index]; }

  // The sprite's picture file, empty when it has none.
  std::filesystem::path sprite_file(std::string_view sprite) const;
  // A texture named in a material: a texture asset's file, or the file itself.
  std::filesystem::path texture_file(std::string_view texture) const;
  const std::filesystem::path& assets_dir() const { return assets_dir_; }
  // What the files of the content may be (the catalogue's root).
  const ContentRoot& content_root() const { return content_root_; }
  // Every picture file the sprites, textures and materials name, each once.
  std::vector<std::filesystem::path> picture_files() const;

  // SpriteArt
  bool has_picture(const std::string& sprite) const override { return sprites_.count(sprite) > 0; }

 private:
  Problems read(const YAML::Node& root, const std::string& label, bool models = true);
  void read_models(const YAML::Node& root, const std::string& label, Problems& problems);

  std::filesystem::path assets_dir_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::map<std::string, size_t, std::less<>> material_names_;
  std::map<std::string, std::string, std::less<>> sprites_;   // name -> file (only those with one)
  std::map<std::string, std::string, std::less<>> textures_;  // name -> file
  std::set<std::string, std::less<>> refused_textures_;        // names whose file the content root refuses
  ContentRoot content_root_;                                   // what the files named may be
  std::vector<ModelData> models_;
  std::map<std::string, size_t, std::less<>> model_names_;
};

// What `--check-data` adds for pictures, materials and models: what reading
// the catalogue reports at start-up (entries the render assets cannot use,
// material textures missing or refused, models that do not read), as
// `assets.yaml:line: message`. A missing or refused `file:` is also the
// content library's problem: the check prints each problem once.
Problems check_render_assets(const std::filesystem::path& content_root);

}  // namespace engine
