/*
 * Feeds the asset catalogue, from disk or from text already in memory, to a caller's reader and
 * returns the problems that come up. Both ways in end in parse_and_read, so a syntax error and an
 * exception from the reader are reported alike.
 */
#include "engine/scene/asset_catalogue.h"

#include <yaml-cpp/yaml.h>

#include "engine/scene/source_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The readers are written against yaml-cpp's tree; whatever it throws while
// they read is a problem of the file too.
Problems parse_and_read(const std::string& yaml, const std::string& label, const CatalogueReader& read) {
  try {
    return read(load_yaml(yaml), label);
  } catch (const YAML::Exception& e) {
    return {yaml_problem(e, label)};
  }
}

}  // namespace

fs::path catalogue_file(const fs::path& content_root) { return content_root / "assets" / "assets.yaml"; }

std::string catalogue_label(const fs::path& content_root) {
  return ContentRoot(content_root).label(catalogue_file(content_root));
}

Problems read_catalogue(const fs::path& content_root, const CatalogueReader& read) {
  const fs::path file = catalogue_file(content_root);
  std::error_code ec;
  // symlink_status does not follow a link, so a dangling link counts as present and goes on to
  // read_content_text instead of passing for a missing catalogue.
  if (!fs::exists(fs::symlink_status(file, ec))) return {};
  Problems problems;
  std::string text;
  if (!read_content_text(ContentRoot(content_root), file, catalogue_label(content_root), text, problems)) return problems;
  return parse_and_read(text, catalogue_label(content_root), read);
}

Problems read_catalogue_text(const std::string& yaml, const std::string& label, const CatalogueReader& read) {
  return parse_and_read(yaml, label, read);
}

}  // namespace engine
