// ContentLibrary::open's two files: the scene list (scenes/scenes.yaml) and
// the names and files of the asset catalogue (assets/assets.yaml). Each
// file's problems are reported at its lines; neither file can stop the
// other from being read.
#include "engine/scene/content.h"

namespace engine {

namespace fs = std::filesystem;

void ContentLibrary::read_scene_list(Problems& problems) {
  const fs::path list_file = root_ / "scenes" / "scenes.yaml";
  const std::string list_label = label(list_file);
  Document list;
  if (!read_content_document(content_root_, list_file, list_label, list, problems)) return;
  const DocNode top = list.root();
  const DocNode scenes = top["scenes"];
  // A missing key has no line of its own, so the problem then points at the top of the document; a
  // key of the wrong form is reported where it stands.
  if (!scenes.is_sequence()) {
    problems.push_back({list_label, scenes ? scenes.line() : top.line(), "expected a 'scenes' list"});
    return;
  }
  // Every entry keeps its place, a broken one too: the index is the build index.
  for (const DocNode entry : scenes.items()) {
    SceneEntry scene;
    const DocNode name = entry["name"];
    const DocNode file = entry["file"];
    // The same text goes to the problem list and into the entry, so the reason outlives this call
    // and stays with the scene's index.
    auto refuse = [&](DocNode at, const std::string& message) {
      const Problem problem{list_label, at.line(), message};
      problems.push_back(problem);
      scene.error = problem.to_string();
    };
    if (name.is_scalar()) scene.name = std::string(name.scalar());
    const std::string named = name.is_scalar() ? "scene '" + scene.name + "': " : std::string();
    // A missing key is reported at the entry, because there is no file node to take a line from. A
    // file of the wrong form is reported at its own line in the next branch.
    if (!entry.is_map() || !name.is_scalar() || !file) {
      refuse(entry, "a scene entry needs a name and a file");
    } else if (!file.is_scalar() || file.scalar().empty()) {
      refuse(file, named + "the file is a path to a scene file, relative to scenes/");
    } else {
      const std::string written(file.scalar());
      ContentRoot::Refusal why;
      // Joining does not confine anything by itself: '..' stays in the path, and an absolute path
      // on the right of '/' replaces everything before it. So the gate has to judge the joined
      // path, not the text as written.
      scene.file = content_root_.confine(root_ / "scenes" / written, why);
      if (why == ContentRoot::Refusal::missing) refuse(file, named + "no scene file '" + written + "'");
      else if (scene.file.empty()) refuse(file, named + refused_content_path(written, why));
    }
    // Runs for refused entries too, so one pass reports a bad file and a misspelt key of the same
    // entry together.
    for (const auto [key, value] : entry.pairs())
      if (key.scalar() != "name" && key.scalar() != "file")
        problems.push_back({list_label, key.line(), named + "unknown key '" + std::string(key.scalar()) + "'"});
    scenes_.push_back(std::move(scene));
  }
  for (const auto [key, value] : top.pairs())
    if (key.scalar() != "scenes") problems.push_back({list_label, key.line(), "unknown key '" + std::string(key.scalar()) + "'"});
}

void ContentLibrary::read_asset_names(Problems& problems) {
  const fs::path assets_file = root_ / "assets" / "assets.yaml";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as present and goes on
  // to the reader below. A catalogue that is simply absent returns without a problem.
  if (!fs::exists(fs::symlink_status(assets_file, ec))) return;  // a root without a catalogue
  const std::string assets_label = label(assets_file);
  Document catalogue;
  if (!read_content_document(content_root_, assets_file, assets_label, catalogue, problems)) return;
  const DocNode top = catalogue.root();
  // An empty catalogue is valid and adds no kinds; without this test it would be reported as not
  // being a map.
  if (top.is_null()) return;
  if (!top.is_map()) {
    problems.push_back({assets_label, top.line(), "expected a map of asset kinds (sprite, texture, material, sound, model)"});
    return;
  }
  for (const auto [kind, entries] : top.pairs()) {
    // Indexing creates the kind even when its entries turn out not to be a map; the kind is then
    // present with no names. Names are added to what the set already holds.
    auto& names = assets_[std::string(kind.scalar())];
    if (!entries.is_map()) {
      problems.push_back({assets_label, entries.line(), "expected a map of assets"});
      continue;
    }
    for (const auto [name, value] : entries.pairs()) {
      // The name is recorded before its file is looked at, so an asset whose file is missing is
      // still a known name. The fault is reported once here, at the catalogue's line.
      names.insert(std::string(name.scalar()));
      const DocNode file = value["file"];
      if (!file.is_scalar()) continue;  // the reader of the kind reports it
      const std::string written(file.scalar());
      ContentRoot::Refusal why;
      // Only whether the gate gives a path matters here; the path itself is dropped and the asset
      // is not opened.
      if (!content_root_.confine(root_ / "assets" / written, why).empty()) continue;
      problems.push_back({assets_label, file.line(),
                          why == ContentRoot::Refusal::missing
                              ? "no asset file '" + written + "'"
                              : "asset path '" + written + "' " + ContentRoot::describe(why)});
    }
  }
}

}  // namespace engine
