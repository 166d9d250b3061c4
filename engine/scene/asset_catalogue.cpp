#include "engine/scene/asset_catalogue.h"

#include <yaml-cpp/yaml.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

Problems parse_and_read(const std::function<YAML::Node()>& parse, const std::string& label,
                        const CatalogueReader& read) {
  try {
    return read(parse(), label);
  } catch (const YAML::Exception& e) {
    return {{label, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg}};
  }
}

}  // namespace

fs::path catalogue_file(const fs::path& content_root) { return content_root / "assets" / "assets.yaml"; }

std::string catalogue_label(const fs::path& content_root) {
  const fs::path file = catalogue_file(content_root);
  std::error_code ec;
  const fs::path relative = fs::relative(file, content_root.parent_path(), ec);
  return ec || relative.empty() ? file.string() : relative.string();
}

Problems read_catalogue(const fs::path& content_root, const CatalogueReader& read) {
  const fs::path file = catalogue_file(content_root);
  if (!fs::exists(file)) return {};
  return parse_and_read([&] { return YAML::LoadFile(file.string()); }, catalogue_label(content_root), read);
}

Problems read_catalogue_text(const std::string& yaml, const std::string& label, const CatalogueReader& read) {
  return parse_and_read([&] { return YAML::Load(yaml); }, label, read);
}

}  // namespace engine
