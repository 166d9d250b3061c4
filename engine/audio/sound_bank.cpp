/*
 * Fills a map from names to decoded clips out of the catalogue's sound section. load() and
 * load_text() set the assets folder and content root before they pass read() to the catalogue
 * reader, because read() resolves each file against both. Later loads add to the map.
 */
#include "engine/audio/sound_bank.h"

#include <yaml-cpp/yaml.h>

#include "engine/audio/sound_decoder.h"
#include "engine/scene/asset_catalogue.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// yaml-cpp counts lines from 0, so its 4 is reported as 5; a node without a position gives 0.
int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }
}  // namespace

Problems SoundBank::load(const fs::path& content_root) {
  assets_dir_ = content_root / "assets";
  content_root_ = ContentRoot(content_root);
  return read_catalogue(content_root,
                        [this](const YAML::Node& root, const std::string& label) { return read(root, label); });
}

Problems SoundBank::load_text(const std::string& yaml, const fs::path& assets_dir, const std::string& label) {
  assets_dir_ = assets_dir;
  // The content root is the folder above the assets folder ("." included).
  fs::path assets = fs::absolute(assets_dir).lexically_normal();
  // A trailing slash leaves an empty file name: "a/assets/" first becomes "a/assets", whose parent
  // "a" is the root.
  if (!assets.has_filename()) assets = assets.parent_path();
  content_root_ = ContentRoot(assets.parent_path());
  return read_catalogue_text(yaml, label,
                             [this](const YAML::Node& root, const std::string& l) { return read(root, l); });
}

Problems SoundBank::read(const YAML::Node& root, const std::string& label) {
  Problems problems;
  const YAML::Node sounds = root.IsMap() ? root["sound"] : YAML::Node();
  if (!sounds || !sounds.IsMap()) return problems;
  for (const auto& entry : sounds) {
    const std::string name = entry.first.Scalar();
    const YAML::Node file = entry.second.IsMap() ? entry.second["file"] : YAML::Node();
    // The first clip under a name stays, so pointers already given out for it remain valid.
    if (!file || clips_.count(name)) continue;
    if (!file.IsScalar()) {
      problems.push_back({label, line_of(file), "sound '" + name + "': the file is a path"});
      continue;
    }
    ContentRoot::Refusal why;
    const fs::path path = content_root_.confine(assets_dir_ / file.Scalar(), why);
    if (path.empty()) continue;  // reported by the catalogue's check
    // Decoded into a clip of its own that enters the map only on success, so find() gives nullptr
    // for a sound that failed.
    auto clip = std::make_unique<SoundClip>();
    std::string error;
    if (!decode_sound_file(path, sample_rate_hz_, *clip, error)) {
      problems.push_back({label, line_of(file), "sound '" + name + "': cannot read '" + file.Scalar() + "': " + error});
      continue;
    }
    clips_.emplace(name, std::move(clip));
  }
  return problems;
}

const SoundClip* SoundBank::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

Problems check_sounds(const fs::path& content_root) {
  // With the default rate of 0 no device is needed; the clips go away with the bank and only the
  // problems are returned.
  SoundBank bank;
  return bank.load(content_root);
}

}  // namespace engine
