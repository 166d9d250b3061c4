/*
 * Turns a parsed document into objects in a World, either the root objects of a scene or one
 * stored prototype. Both readers check the document's shape first, then take one ContentReader
 * through the same order: document keys, objects, and finish() over the roots that were read. The
 * YAML::Node overloads convert to a Document and call the Document overloads, so both inputs share
 * one path and one set of problems.
 */
#include "engine/scene/scene_reader.h"

#include <yaml-cpp/yaml.h>

#include "engine/scene/content_reader.h"

namespace engine {

Problems not_a_scene(const Document& document, const std::string& file) {
  const DocNode root = document.root();
  // The map test comes first, so the key is looked up only on a map; a root that is a list or
  // scalar gives the same problem as a map without 'objects'.
  if (!root.is_map() || !root["objects"]) return {{file, root.line(), "a scene needs an 'objects' list"}};
  const DocNode list = root["objects"];
  if (!list.is_sequence()) return {{file, list.line(), "expected a list of objects under 'objects'"}};
  return {};
}

std::vector<GameObject*> read_scene(World& world, const Document& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems) {
  // Returns before a ContentReader is made, so a document of the wrong shape creates no objects.
  if (const Problems wrong = not_a_scene(document, file); !wrong.empty()) {
    problems.insert(problems.end(), wrong.begin(), wrong.end());
    return {};
  }
  const DocNode root = document.root();
  ContentReader reader(world, file, options, problems);
  reader.check_document_keys(root, "objects");
  std::vector<GameObject*> roots = reader.read_roots(root["objects"]);
  reader.finish(roots);
  return roots;
}

GameObject* read_stored(World& world, const Document& document, const std::string& file,
                        const ReadOptions& options, Problems& problems) {
  const DocNode root = document.root();
  if (!root.is_map() || !root["object"]) {
    problems.push_back({file, root.line(), "a stored object needs an 'object' entry"});
    return nullptr;
  }
  // The caller's options are const, so a copy carries its callbacks over with as_prototype forced
  // on.
  ReadOptions as_prototype = options;
  as_prototype.as_prototype = true;
  ContentReader reader(world, file, as_prototype, problems);
  reader.check_document_keys(root, "object");
  std::vector<GameObject*> roots = reader.read_root(root["object"]);
  reader.finish(roots);
  return roots.empty() ? nullptr : roots.front();
}

namespace {
// The document of `node`; false, with the problem, when it is too deep or
// too large to read.
bool to_document(const YAML::Node& node, const std::string& file, Document& out, Problems& problems) {
  try {
    out = Document::from_yaml(node);
    return true;
  } catch (const YAML::Exception& e) {
    problems.push_back({file, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg});
    return false;
  }
}
}  // namespace

std::vector<GameObject*> read_scene(World& world, const YAML::Node& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems) {
  Document doc;
  if (!to_document(document, file, doc, problems)) return {};
  return read_scene(world, doc, file, options, problems);
}

GameObject* read_stored(World& world, const YAML::Node& document, const std::string& file,
                        const ReadOptions& options, Problems& problems) {
  Document doc;
  if (!to_document(document, file, doc, problems)) return nullptr;
  return read_stored(world, doc, file, options, problems);
}

}  // namespace engine
