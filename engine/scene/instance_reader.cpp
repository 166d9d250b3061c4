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
  // The type test comes first, so index counts down only on components that match. With index 1,
  // the first match compares 1 and leaves 0, and the second is returned. Too few matches, or a
  // negative index, give nullptr.
  for (const auto& c : o.components())
    if (c->type().is_a(type) && index-- == 0) return c.get();
  return nullptr;
}
}  // namespace

// Gives nullptr when the file cannot be opened or its root cannot be read; the entry's other keys
// are then left unread. Otherwise the instanced file is complete, its own references resolved,
// before the entry changes anything.
GameObject* ContentReader::read_instance(DocNode node, GameObject* parent) {
  const DocNode path = node["instance"];
  const SourceFile* source = open_instance(path);
  GameObject* root = source ? read_instanced_root(*source, parent) : nullptr;
  if (!root) return nullptr;
  if (const DocNode name = node["name"]) {
    if (name.is_scalar()) root->set_name(std::string(name.scalar()));
    else problem(name, "expected a name");
  }
  for (const auto [k, v] : node.pairs()) {
    const std::string_view key = k.scalar();
    // The keys named here are applied outside this loop, so their order of effect does not hang on
    // their order in the file. read_object_key comes last in the condition because it does work:
    // when it returns true it has dealt with the key.
    if (key == "instance" || key == "name" || key == "overrides" || key == "components" || key == "children" ||
        read_object_key(key, v, *root))
      continue;
    if (key == "id") read_id(v, *root);
    else if (key == "keep") read_keep(v, *root);
    else problem(k, "unknown instance key '" + std::string(key) + "'");
  }
  // Overrides change what the file holds, before the entry adds its own.
  if (const DocNode overrides = node["overrides"]) apply_overrides(overrides, *root, std::string(path.scalar()));
  if (const DocNode components = node["components"]) read_components(components, *root);
  if (const DocNode children = node["children"]) read_children(children, *root);
  return root;
}

// Returns a file only when it can be read, is not already being read, has no problems of its own
// and holds an 'object'. Each refusal leaves at least one problem in the sink.
const SourceFile* ContentReader::open_instance(DocNode path) {
  if (!path.is_scalar() || path.scalar().empty()) {
    problem(path, "expected the path of a content file after 'instance'");
    return nullptr;
  }
  const std::string written(path.scalar());
  std::string why;
  // The callback is optional. Without it `why` stays empty, which selects the message about a
  // missing content root below.
  const SourceFile* source = options_.instance_file ? options_.instance_file(written, why) : nullptr;
  if (!source) {
    problem(path, why.empty() ? "cannot instance '" + written + "': no content root to read it from" : why);
    return nullptr;
  }
  // chain_ holds the labels of the instanced files now being read, outer ones first. Going into
  // one of them again would recurse without end. With a, b, c in the chain and b asked for again,
  // the message reads "b -> c -> b", leaving out a, which is not part of the loop.
  const auto seen = std::find(chain_.begin(), chain_.end(), source->label);
  if (seen != chain_.end()) {
    std::string cycle;
    for (auto it = seen; it != chain_.end(); ++it) cycle += *it + " -> ";
    problem(path, "instance cycle: " + cycle + source->label);
    return nullptr;
  }
  for (const Problem& p : source->problems) problems_.add(p);
  if (!source->problems.empty()) return nullptr;
  if (!source->document.root().is_map() || !source->document.root()["object"]) {
    problem(path, "'" + written + "' holds no 'object' to instance");
    return nullptr;
  }
  return source;
}

// Reads the file under a scope of its own, with the scope current until now as its outer one.
// scope_ and chain_ are put back before returning, since `scope` is a local and its address must
// not outlive this call.
GameObject* ContentReader::read_instanced_root(const SourceFile& source, GameObject* parent) {
  ReferenceScope scope(source.label, parent, problems_, scope_);
  ReferenceScope* outer = std::exchange(scope_, &scope);
  chain_.push_back(source.label);
  check_document_keys(source.document.root(), "object");
  GameObject* root = read_entry(source.document.root()["object"], parent);
  if (root) scope.add_root(*root);
  // Must run while `scope` exists and before the caller renames or overrides objects, so that
  // paths meet the names the file gave. What stays unresolved moves to the outer scope here, if
  // there is one.
  scope.resolve();
  chain_.pop_back();
  scope_ = outer;
  return root;
}

void ContentReader::apply_overrides(DocNode list, GameObject& root, const std::string& instanced) {
  if (!list.is_sequence()) {
    problem(list, "expected a list of overrides");
    return;
  }
  // Every path is found first: paths name objects as the instanced file does,
  // whatever an earlier override renames.
  std::vector<std::pair<DocNode, GameObject*>> targets;
  for (DocNode entry : list.items()) {
    if (!entry.is_map()) {
      problem(entry, "expected an override: a map with the path of an object of the instance");
      continue;
    }
    const DocNode path = entry["path"];
    if (path && !path.is_null() && !path.is_scalar()) {
      problem(path, "expected an object path");
      continue;
    }
    const std::string written(path.scalar());
    // find_child starts below the root, so a path leaves out the root's own name; an empty path
    // means the root itself.
    GameObject* target = written.empty() ? &root : root.find_child(written);
    if (!target) problem(path, "override of '" + written + "': no such object in the instance of " + instanced);
    else targets.emplace_back(entry, target);
  }
  // The second pass applies the entries in list order, so a later override of the same key on the
  // same object wins.
  for (const auto& [entry, target] : targets) {
    const DocNode path = entry["path"];
    const std::string named =
        path.is_scalar() && !path.scalar().empty() ? "'" + std::string(path.scalar()) + "'" : "the root of " + instanced;
    for (const auto [k, v] : entry.pairs()) {
      const std::string_view key = k.scalar();
      if (key == "path" || read_object_key(key, v, *target)) continue;
      if (key == "name") {
        if (v.is_scalar()) target->set_name(std::string(v.scalar()));
        else problem(v, "expected a name");
      } else if (key == "components") {
        override_components(v, *target, named);
      } else {
        problem(k, "unknown override key '" + std::string(key) + "'");
      }
    }
  }
}

// Changes components that the target already has and never adds one. A bad entry or an unknown
// field is reported and skipped, and the rest still apply.
void ContentReader::override_components(DocNode list, GameObject& target, const std::string& named) {
  if (!list.is_sequence()) {
    problem(list, "expected a list of components");
    return;
  }
  for (DocNode node : list.items()) {
    const DocNode type_name = node["type"];
    if (!type_name.is_scalar()) {
      problem(node, "component override without a type");
      continue;
    }
    const TypeInfo* type = TypeRegistry::get().find(type_name.scalar());
    if (!type) {
      problem(type_name, "unknown component type '" + std::string(type_name.scalar()) + "'");
      continue;
    }
    // Without an index the first match is taken. The index counts components of the named type and
    // its derived types, not all components of the object.
    int32_t index = 0;
    if (const DocNode i = node["index"]) Codec<int32_t>::load(i, index, *this);
    Component* c = nth_component(target, *type, index);
    if (!c) {
      const std::string which = index == 0 ? type->name : type->name + " at index " + std::to_string(index);
      problem(type_name, "override: " + named + " has no " + which);
      continue;
    }
    for (const auto [k, value] : node.pairs()) {
      const std::string_view key = k.scalar();
      if (key == "type" || key == "index") continue;
      if (key == "enabled") {
        load_enabled(value, *c);
        continue;
      }
      // Looked up on the component's actual type, which may derive from the one named, so fields
      // of the derived type can be overridden through a base type's name.
      const FieldInfo* f = c->type().field(key);
      if (!f) {
        problem(k, "override: unknown field '" + std::string(key) + "' of " + c->type().name);
        continue;
      }
      // By now scope_ is the scope of the file that instances, and it may hold references the
      // instanced file passed outwards. One aimed at this field would later overwrite the new
      // value, or write into contents that loading has replaced. It must go before load_field,
      // which may defer new references for the same field.
      scope_->forget(*f, f->access(c));
      load_field(*f, value, *c);
    }
  }
}

}  // namespace engine
