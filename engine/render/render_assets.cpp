/*
 * Turns the asset catalogue's YAML into lookup tables: sprite and texture names to files, and
 * models and materials by name or index. load, reload and load_text first set the assets folder
 * and content root, then pass read as a callback to the catalogue reader; read fills the tables
 * and gathers problems, going on past a bad entry. Textures are read before materials, because a
 * material's texture may name one of them. Models and materials sit in vectors, each with a map
 * from name to index that the later lookups go through.
 */
#include "engine/render/render_assets.h"

#include <yaml-cpp/yaml.h>

#include <set>

#include "engine/scene/asset_catalogue.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// yaml-cpp counts lines from 0 and problems count from 1; a node without a position gives 0.
int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }

// Three numbers make an opaque color, so [1, 0, 0] gets alpha 1. A component that is not a number
// makes as<float> throw, which becomes a plain false here.
bool read_color(const YAML::Node& node, Vec4& out) {
  if (!node.IsSequence() || (node.size() != 3 && node.size() != 4)) return false;
  try {
    for (size_t i = 0; i < node.size(); ++i) out[static_cast<int>(i)] = node[i].as<float>();
  } catch (const YAML::Exception&) {
    return false;
  }
  if (node.size() == 3) out.a = 1.f;
  return true;
}

// The catalogue file of a content root, and how problems name it.

// A `model:` entry of the catalogue: its name, its value and its file
// (a problem to report when it has none).
struct ModelEntry {
  std::string name;
  YAML::Node value, file;
  bool has_file = false;
};

std::vector<ModelEntry> model_entries(const YAML::Node& root) {
  std::vector<ModelEntry> found;
  const YAML::Node entries = root.IsMap() ? root["model"] : YAML::Node();
  // The test for a missing key has to come first: on such a node IsMap throws instead of returning
  // false.
  if (!entries || !entries.IsMap()) return found;
  for (const auto& entry : entries) {
    const YAML::Node file = entry.second.IsMap() ? entry.second["file"] : YAML::Node();
    found.push_back({entry.first.Scalar(), entry.second, file, file && file.IsScalar()});
  }
  return found;
}

Problem needs_file(const ModelEntry& entry, const std::string& label) {
  // The line comes from the entry's value, since a missing file has no node of its own to point
  // at.
  return {label, line_of(entry.value), "model '" + entry.name + "' needs a file: a .gltf or .glb path"};
}

// An asset file as the catalogue names it, relative to the assets folder:
// its path when the content root lets it be read; else empty, with the
// reason in `why`.
fs::path asset_path(const ContentRoot& root, const fs::path& assets_dir, const std::string& file,
                    ContentRoot::Refusal& why) {
  return root.confine(assets_dir / file, why);
}

std::string refused_asset(const std::string& file, ContentRoot::Refusal why) {
  return why == ContentRoot::Refusal::missing ? "no asset file '" + file + "'"
                                               : "asset path '" + file + "' " + ContentRoot::describe(why);
}

bool read_model(const ModelEntry& entry, const fs::path& file, const ContentRoot& root, const std::string& label,
                ModelData& out, Problems& problems) {
  std::string error;
  if (load_gltf_model(file, root, out, error)) return true;
  problems.push_back({label, line_of(entry.file), "model '" + entry.name + "': '" + entry.file.Scalar() + "': " + error});
  return false;
}

}  // namespace

// Loads everything into a temporary RenderAssets, models included, and keeps just the problems.
Problems check_render_assets(const fs::path& content_root) {
  RenderAssets assets;
  return assets.load(content_root);
}

Problems RenderAssets::load(const fs::path& content_root) {
  // Both members must be set before the catalogue is read, because read resolves every file
  // through them.
  assets_dir_ = content_root / "assets";
  content_root_ = ContentRoot(content_root);
  return read_catalogue(content_root,
                        [this](const YAML::Node& root, const std::string& label) { return read(root, label); });
}

Problems RenderAssets::reload(const fs::path& content_root) {
  // Materials are reset in place, not dropped, so pointers and indices already handed out still
  // hold; one that has left the catalogue stays as an empty shell of its name. Models are not read
  // again, which is what the `false` below asks for.
  for (const auto& m : materials_) m->reset();
  sprites_.clear();
  textures_.clear();
  refused_textures_.clear();
  assets_dir_ = content_root / "assets";
  content_root_ = ContentRoot(content_root);
  return read_catalogue(content_root,
                        [this](const YAML::Node& root, const std::string& label) { return read(root, label, false); });
}

Problems RenderAssets::load_text(const std::string& yaml, const fs::path& assets_dir, const std::string& label) {
  assets_dir_ = assets_dir;
  // The content root is the folder above the assets folder ("." included).
  fs::path assets = fs::absolute(assets_dir).lexically_normal();
  // "/game/assets/" has no filename after its last slash, and its parent_path is "/game/assets".
  // Without this step the content root would become the assets folder itself, not "/game".
  if (!assets.has_filename()) assets = assets.parent_path();
  content_root_ = ContentRoot(assets.parent_path());
  return read_catalogue_text(yaml, label,
                             [this](const YAML::Node& root, const std::string& l) { return read(root, l); });
}

Problems RenderAssets::read(const YAML::Node& root, const std::string& label, bool models) {
  Problems problems;
  auto problem = [&](const YAML::Node& at, const std::string& message) {
    problems.push_back({label, line_of(at), message});
  };
  // A material's texture: a texture of the catalogue, or a file. False when
  // it is neither, or a file the content root refuses (it is never opened).
  auto usable_texture = [&](const YAML::Node& at, const std::string& texture) {
    if (textures_.count(texture)) return true;
    if (refused_textures_.count(texture)) return false;  // its file was reported with the texture
    ContentRoot::Refusal why;
    if (!asset_path(content_root_, assets_dir_, texture, why).empty()) return true;
    problem(at, refused_asset(texture, why));
    return why == ContentRoot::Refusal::missing;  // drawn plain until the file is there
  };
  if (!root.IsMap()) return problems;

  for (const char* kind : {"sprite", "texture"}) {
    const YAML::Node entries = root[kind];
    if (!entries || !entries.IsMap()) continue;
    // The kind is compared as a string_view because comparing the char pointers would not compare
    // the text.
    auto& files = std::string_view(kind) == "sprite" ? sprites_ : textures_;
    for (const auto& entry : entries) {
      const YAML::Node file = entry.second.IsMap() ? entry.second["file"] : YAML::Node();
      if (!file) continue;
      if (!file.IsScalar()) {
        problem(file, std::string("a ") + kind + "'s file is a path");
        continue;
      }
      // A file the content root refuses is never opened (the content library reports it).
      ContentRoot::Refusal why;
      // A file that is merely missing still goes into the map, so its name resolves; any other
      // refusal keeps the entry out. A refused texture's name is remembered so that materials
      // using it do not report it again.
      if (asset_path(content_root_, assets_dir_, file.Scalar(), why).empty() && why != ContentRoot::Refusal::missing) {
        if (std::string_view(kind) == "texture") refused_textures_.insert(entry.first.Scalar());
        continue;
      }
      files[entry.first.Scalar()] = file.Scalar();
    }
  }

  if (models) read_models(root, label, problems);

  const YAML::Node materials = root["material"];
  if (materials && materials.IsMap()) {
    for (const auto& entry : materials) {
      const std::string name = entry.first.Scalar();
      // The material exists from here on even if its value is empty or malformed, so lookups by
      // name find it. A name seen before gets its fields set on the same object.
      Material& m = add_material(name);
      if (entry.second.IsNull()) continue;
      if (!entry.second.IsMap()) {
        problem(entry.second, "material '" + name + "': expected a map of color, texture, keywords, textures, queue");
        continue;
      }
      for (const auto& field : entry.second) {
        const std::string key = field.first.Scalar();
        const YAML::Node& value = field.second;
        if (key == "color") {
          if (!read_color(value, m.color)) problem(value, "material '" + name + "': color needs [r, g, b] or [r, g, b, a]");
        } else if (key == "texture") {
          if (!value.IsScalar()) {
            problem(value, "material '" + name + "': texture is a texture name or a file");
            continue;
          }
          // texture_file and picture_files join names to the assets folder without asking the
          // content root, so a refused name has to be dropped here.
          if (usable_texture(value, value.Scalar())) m.set_main_texture(value.Scalar());
        } else if (key == "keywords") {
          if (!value.IsSequence()) {
            problem(value, "material '" + name + "': keywords is a list");
            continue;
          }
          for (const auto& k : value) m.enable_keyword(k.Scalar());
        } else if (key == "queue") {
          // decode returns false on a bad value where as<int> would throw and end the whole read.
          if (!YAML::convert<int>::decode(value, m.queue)) problem(value, "material '" + name + "': queue is a whole number");
        } else if (key == "textures") {
          if (!value.IsMap()) {
            problem(value, "material '" + name + "': textures maps slots to textures");
            continue;
          }
          for (const auto& slot : value)
            if (usable_texture(slot.second, slot.second.Scalar())) m.set_texture(slot.first.Scalar(), slot.second.Scalar());
        } else {
          problem(field.first, "material '" + name + "': unknown field '" + key + "'");
        }
      }
    }
  }
  return problems;
}

// An entry that fails is reported and skipped, so the others still load.
void RenderAssets::read_models(const YAML::Node& root, const std::string& label, Problems& problems) {
  for (const ModelEntry& entry : model_entries(root)) {
    if (!entry.has_file) {
      problems.push_back(needs_file(entry, label));
      continue;
    }
    ContentRoot::Refusal why;
    const fs::path file = asset_path(content_root_, assets_dir_, entry.file.Scalar(), why);
    if (file.empty()) {
      problems.push_back({label, line_of(entry.file), refused_asset(entry.file.Scalar(), why)});
      continue;
    }
    // Read into a local first: a failed read then leaves a model already stored under this name
    // untouched.
    ModelData model;
    if (!read_model(entry, file, content_root_, label, model, problems)) continue;
    // A new name gets the next free slot, the size before the push: with one model stored, the
    // second gets index 1. A known name keeps its index and has its model replaced there, so
    // indices never shift.
    auto [at, added] = model_names_.try_emplace(entry.name, models_.size());
    if (added) models_.push_back(std::move(model));
    else models_[at->second] = std::move(model);
  }
}

int RenderAssets::model_index(std::string_view name) const {
  auto it = model_names_.find(name);
  return it == model_names_.end() ? -1 : static_cast<int>(it->second);
}

// The pointer outlives later additions: materials_ holds unique_ptrs, so growing the vector moves
// those and not the materials.
Material* RenderAssets::material(std::string_view name) {
  auto it = material_names_.find(name);
  return it == material_names_.end() ? nullptr : materials_[it->second].get();
}

const Material* RenderAssets::material(std::string_view name) const {
  auto it = material_names_.find(name);
  return it == material_names_.end() ? nullptr : materials_[it->second].get();
}

Material& RenderAssets::add_material(const std::string& name) {
  if (Material* existing = material(name)) return *existing;
  // The index is the size before the push below, so these two lines must keep their order.
  material_names_[name] = materials_.size();
  materials_.push_back(std::make_unique<Material>(name));
  return *materials_.back();
}

int RenderAssets::material_index(std::string_view name) const {
  auto it = material_names_.find(name);
  return it == material_names_.end() ? -1 : static_cast<int>(it->second);
}

fs::path RenderAssets::sprite_file(std::string_view sprite) const {
  auto it = sprites_.find(sprite);
  return it == sprites_.end() ? fs::path() : assets_dir_ / it->second;
}

// Lists each picture once, in the order first met: sprites, textures, then the materials' slots.
// Paths are compared as written, so "a.png" and "b/../a.png" count as two.
std::vector<fs::path> RenderAssets::picture_files() const {
  std::set<fs::path> seen;
  std::vector<fs::path> files;
  auto add = [&](fs::path file) {
    if (!file.empty() && seen.insert(file).second) files.push_back(std::move(file));
  };
  for (const auto& [name, file] : sprites_) add(assets_dir_ / file);
  for (const auto& [name, file] : textures_) add(assets_dir_ / file);
  for (const auto& m : materials_)
    for (std::string_view slot : {Material::kMainTexture, Material::kDetailTexture, Material::kEmissionTexture})
      add(texture_file(m->texture(slot)));
  return files;
}

// A name the catalogue lacks is taken as a path under the assets folder, the same order of lookup
// that read applies to materials. An empty name gives an empty path, which picture_files leaves
// out.
fs::path RenderAssets::texture_file(std::string_view texture) const {
  if (texture.empty()) return {};
  auto it = textures_.find(texture);
  return assets_dir_ / (it == textures_.end() ? fs::path(texture) : fs::path(it->second));
}

}  // namespace engine
