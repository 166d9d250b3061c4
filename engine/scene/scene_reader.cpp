#include "engine/scene/scene_reader.h"

#include <yaml-cpp/yaml.h>

#include "engine/scene/content_reader.h"

namespace engine {

namespace {
int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }
}  // namespace

std::vector<GameObject*> read_scene(World& world, const YAML::Node& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems) {
  if (!document.IsMap() || !document["objects"]) {
    problems.push_back({file, line_of(document), "a scene needs an 'objects' list"});
    return {};
  }
  ContentReader reader(world, file, options, problems);
  reader.check_document_keys(document, "objects");
  const YAML::Node list = document["objects"];
  if (!list.IsSequence()) {
    problems.push_back({file, line_of(list), "expected a list of objects under 'objects'"});
    return {};
  }
  std::vector<GameObject*> roots = reader.read_roots(list);
  reader.finish(roots);
  return roots;
}

GameObject* read_stored(World& world, const YAML::Node& document, const std::string& file,
                        const ReadOptions& options, Problems& problems) {
  if (!document.IsMap() || !document["object"]) {
    problems.push_back({file, line_of(document), "a stored object needs an 'object' entry"});
    return nullptr;
  }
  ReadOptions as_prototype = options;
  as_prototype.as_prototype = true;
  ContentReader reader(world, file, as_prototype, problems);
  reader.check_document_keys(document, "object");
  YAML::Node list(YAML::NodeType::Sequence);
  list.push_back(document["object"]);
  std::vector<GameObject*> roots = reader.read_roots(list);
  reader.finish(roots);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
