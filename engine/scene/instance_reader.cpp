// The instances of a content file: an entry `instance: path` reads the one
// root object of another content file in its place, then applies the entry's
// own keys, its overrides, its added components and its appended children.
// The instanced file's references resolve inside it before any of those.
#include <algorithm>

#include "engine/scene/content_reader.h"

namespace engine {

namespace {
// The `index`-th component of `type` (or a type derived from it) on `o`.
Component* nth_component(const GameObject& o, const TypeInfo& type, int32_t index) {
  for (const auto& c : o.components())
    if (c->type().is_a(type) && index-- == 0) return c.get();
  return nullptr;
}
}  // namespace

GameObject* ContentReader::read_instance(const YAML::Node& node, GameObject* parent) {
  const YAML::Node path = node["instance"];
  const SourceFile* source = open_instance(path);
  GameObject* root = source ? read_instanced_root(*source, parent) : nullptr;
  if (!root) return nullptr;
  if (const YAML::Node name = node["name"]) {
    if (name.IsScalar()) root->set_name(name.Scalar());
    else problem(name, "expected a name");
  }
  for (const auto& kv : node) {
    const std::string key = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (key == "instance" || key == "name" || key == "overrides" || key == "components" || key == "children" ||
        read_object_key(key, v, *root))
      continue;
    if (key == "id") read_id(v, *root);
    else if (key == "keep") read_keep(v, *root);
    else problem(kv.first, "unknown instance key '" + key + "'");
  }
  // Overrides change what the file holds, before the entry adds its own.
  if (const YAML::Node overrides = node["overrides"]) apply_overrides(overrides, *root, path.Scalar());
  if (const YAML::Node components = node["components"]) read_components(components, *root);
  if (const YAML::Node children = node["children"]) read_children(children, *root);
  return root;
}

const SourceFile* ContentReader::open_instance(const YAML::Node& path) {
  if (!path.IsScalar() || path.Scalar().empty()) {
    problem(path, "expected the path of a content file after 'instance'");
    return nullptr;
  }
  std::string why;
  const SourceFile* source = options_.instance_file ? options_.instance_file(path.Scalar(), why) : nullptr;
  if (!source) {
    problem(path, why.empty() ? "cannot instance '" + path.Scalar() + "': no content root to read it from" : why);
    return nullptr;
  }
  const auto seen = std::find(chain_.begin(), chain_.end(), source->label);
  if (seen != chain_.end()) {
    std::string cycle;
    for (auto it = seen; it != chain_.end(); ++it) cycle += *it + " -> ";
    problem(path, "instance cycle: " + cycle + source->label);
    return nullptr;
  }
  for (const Problem& p : source->problems) problems_.add(p);
  if (!source->problems.empty()) return nullptr;
  if (!source->document.IsMap() || !source->document["object"]) {
    problem(path, "'" + path.Scalar() + "' holds no 'object' to instance");
    return nullptr;
  }
  return source;
}

GameObject* ContentReader::read_instanced_root(const SourceFile& source, GameObject* parent) {
  ReferenceScope scope(source.label, parent, problems_, scope_);
  ReferenceScope* outer = std::exchange(scope_, &scope);
  chain_.push_back(source.label);
  check_document_keys(source.document, "object");
  GameObject* root = read_entry(source.document["object"], parent);
  if (root) scope.add_root(*root);
  scope.resolve();
  chain_.pop_back();
  scope_ = outer;
  return root;
}

void ContentReader::apply_overrides(const YAML::Node& list, GameObject& root, const std::string& instanced) {
  if (!list.IsSequence()) {
    problem(list, "expected a list of overrides");
    return;
  }
  // Every path is found first: paths name objects as the instanced file does,
  // whatever an earlier override renames.
  std::vector<std::pair<YAML::Node, GameObject*>> targets;
  for (const auto& entry : list) {
    if (!entry.IsMap()) {
      problem(entry, "expected an override: a map with the path of an object of the instance");
      continue;
    }
    const YAML::Node path = entry["path"];
    if (path && !path.IsNull() && !path.IsScalar()) {
      problem(path, "expected an object path");
      continue;
    }
    const std::string written = path && path.IsScalar() ? path.Scalar() : std::string();
    GameObject* target = written.empty() ? &root : root.find_child(written);
    if (!target) problem(path, "override of '" + written + "': no such object in the instance of " + instanced);
    else targets.emplace_back(entry, target);
  }
  for (const auto& [entry, target] : targets) {
    const YAML::Node path = entry["path"];
    const std::string named = path && path.IsScalar() && !path.Scalar().empty() ? "'" + path.Scalar() + "'"
                                                                               : "the root of " + instanced;
    for (const auto& kv : entry) {
      const std::string key = kv.first.Scalar();
      const YAML::Node& v = kv.second;
      if (key == "path" || read_object_key(key, v, *target)) continue;
      if (key == "name") {
        if (v.IsScalar()) target->set_name(v.Scalar());
        else problem(v, "expected a name");
      } else if (key == "components") {
        override_components(v, *target, named);
      } else {
        problem(kv.first, "unknown override key '" + key + "'");
      }
    }
  }
}

void ContentReader::override_components(const YAML::Node& list, GameObject& target, const std::string& named) {
  if (!list.IsSequence()) {
    problem(list, "expected a list of components");
    return;
  }
  for (const auto& node : list) {
    const YAML::Node type_name = node.IsMap() ? node["type"] : YAML::Node();
    if (!type_name || !type_name.IsScalar()) {
      problem(node, "component override without a type");
      continue;
    }
    const TypeInfo* type = TypeRegistry::get().find(type_name.Scalar());
    if (!type) {
      problem(type_name, "unknown component type '" + type_name.Scalar() + "'");
      continue;
    }
    int32_t index = 0;
    if (const YAML::Node i = node["index"]) Codec<int32_t>::load(i, index, *this);
    Component* c = nth_component(target, *type, index);
    if (!c) {
      const std::string which = index == 0 ? type->name : type->name + " at index " + std::to_string(index);
      problem(type_name, "override: " + named + " has no " + which);
      continue;
    }
    for (const auto& kv : node) {
      const std::string key = kv.first.Scalar();
      if (key == "type" || key == "index") continue;
      if (key == "enabled") {
        load_enabled(kv.second, *c);
        continue;
      }
      const FieldInfo* f = c->type().field(key);
      if (!f) {
        problem(kv.first, "override: unknown field '" + key + "' of " + c->type().name);
        continue;
      }
      scope_->forget(*f, f->access(c));
      load_field(*f, kv.second, *c);
    }
  }
}

}  // namespace engine
