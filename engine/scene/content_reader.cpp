/*
 * Turns parsed YAML nodes into objects and components, skipping what it cannot read and carrying
 * on with the siblings. Control recurses from an entry to its object, then to that object's
 * children, which are entries again. Field codecs call back into the reader through LoadContext,
 * to report problems and to queue references that cannot be resolved yet. The current scope and
 * the current field and component names are shared state that gives those callbacks their file and
 * wording. The roots must be read before finish is called with them, since queued references wait
 * until then.
 */
#include "engine/scene/content_reader.h"

#include <yaml-cpp/yaml.h>

#include <exception>

namespace engine {

// The options are held by reference and must outlive the reader. The problem sink has to be
// declared before top_ in the class, because members are built in declaration order and top_
// receives the sink.
ContentReader::ContentReader(World& world, const std::string& file, const ReadOptions& options, Problems& problems)
    : world_(world), options_(options), problems_(problems), top_(file, nullptr, problems_), chain_{file} {}

void ContentReader::problem(DocNode at, std::string message) {
  problems_.add(scope_->file(), at.line(), std::move(message));
}

std::string ContentReader::context() const {
  return field_.empty() ? std::string() : "field '" + field_ + "' of " + component_;
}

void ContentReader::check_document_keys(DocNode document, std::string_view key) {
  for (const auto [k, value] : document.pairs())
    if (k.scalar() != key) problem(k, "unknown key '" + std::string(k.scalar()) + "'");
}

// A refused entry adds no root, so the result can be shorter than the list and its positions need
// not match the list's.
std::vector<GameObject*> ContentReader::read_roots(DocNode list) {
  std::vector<GameObject*> roots;
  for (DocNode node : list.items()) {
    if (GameObject* o = read_entry(node, nullptr)) {
      roots.push_back(o);
      top_.add_root(*o);
    }
  }
  return roots;
}

std::vector<GameObject*> ContentReader::read_root(DocNode entry) {
  std::vector<GameObject*> roots;
  if (GameObject* o = read_entry(entry, nullptr)) {
    roots.push_back(o);
    top_.add_root(*o);
  }
  return roots;
}

void ContentReader::finish(const std::vector<GameObject*>& roots) {
  top_.resolve();
  check_loaded_components(components_, problems_);
  // With place off the objects exist but stay out of the scene, just as prototypes do.
  if (options_.place && !options_.as_prototype) world_.place_in_scene(roots);
}

// --- LoadContext -----------------------------------------------------------

void ContentReader::error(DocNode at, const std::string& message) {
  // The prefix appears only while load_field runs: a message "expected a number" for field speed
  // of Mover becomes "field 'speed' of Mover: expected a number".
  problem(at, field_.empty() ? message : context() + ": " + message);
}

void ContentReader::defer_object_ref(DocNode at, Ref<GameObject>* field) {
  // Text, line and context are captured now because field_ and component_ are cleared long before
  // references resolve. The field pointer is written to later, so its owner must not move or be
  // destroyed until then.
  scope_->defer_object_ref(std::string(at.scalar()), at.line(), context(), field);
}

void ContentReader::defer_component_ref(DocNode at, void* field, const TypeInfo& type,
                                        void (*assign)(void*, Component*)) {
  if (!at.is_scalar()) {
    error(at, "expected an object path");
    return;
  }
  scope_->defer_component_ref(std::string(at.scalar()), at.line(), context(), field, type, assign);
}

void ContentReader::defer_binding(DocNode at, Binding* binding) {
  const DocNode arg = at["arg"];
  std::optional<std::string> arg_text;
  // An absent argument stays without a value, which keeps it distinct from one written as empty
  // text.
  if (arg.is_scalar()) arg_text.emplace(arg.scalar());
  scope_->defer_binding(std::move(arg_text), at.line(), context(), binding, static_cast<bool>(at["target"]));
}

Ref<GameObject> ContentReader::stored_object(DocNode at, const std::string& name) {
  // Without a lookup function every stored name is reported as unknown, whereas check_asset
  // without its function accepts every name.
  GameObject* found = options_.stored ? options_.stored(name) : nullptr;
  if (!found) error(at, "unknown stored object '" + name + "'");
  return found;
}

void ContentReader::check_asset(DocNode at, std::string_view kind, const std::string& name) {
  if (options_.asset_exists && !options_.asset_exists(kind, name))
    error(at, "unknown " + std::string(kind) + " '" + name + "'");
}

// --- objects and components --------------------------------------------------

GameObject* ContentReader::read_entry(DocNode node, GameObject* parent) {
  // depth_ counts the entries already open above this one. With a limit of 3, entries at depths 0,
  // 1 and 2 are read and a fourth level is refused. The test comes before the increment, so the
  // early return leaves the count balanced.
  if (depth_ >= kMaxObjectDepth) {
    // Once a load: every entry below the limit would say the same.
    if (!too_deep_reported_)
      problem(node, "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels (children and instances together); the deeper ones are not read");
    too_deep_reported_ = true;
    return nullptr;
  }
  ++depth_;
  GameObject* made = node.is_map() && node["instance"] ? read_instance(node, parent) : read_object(node, parent);
  --depth_;
  return made;
}

GameObject* ContentReader::read_object(DocNode node, GameObject* parent) {
  if (!node.is_map()) {
    problem(node, "expected an object (a map with at least a name)");
    return nullptr;
  }
  // The name is checked before anything is created, so a nameless node leaves no object behind and
  // its children are not read.
  const DocNode name = node["name"];
  if (!name.is_scalar()) {
    problem(node, "object without a name");
    return nullptr;
  }
  GameObject& o = options_.as_prototype ? world_.create_prototype(std::string(name.scalar()), parent)
                                        : world_.create_unplaced(std::string(name.scalar()), parent);
  for (const auto [k, v] : node.pairs()) {
    const std::string_view key = k.scalar();
    // read_object_key applies the value as well as testing the key, so true means the work is
    // done. Keys take effect in the order they are written.
    if (key == "name" || read_object_key(key, v, o)) continue;
    if (key == "id") read_id(v, o);
    else if (key == "keep") read_keep(v, o);
    else if (key == "components") read_components(v, o);
    else if (key == "children") read_children(v, o);
    else problem(k, "unknown object key '" + std::string(key) + "'");
  }
  return &o;
}

// Each pose or active value starts from the object's current one, so a part the codec leaves
// untouched is written back as it was.
bool ContentReader::read_object_key(std::string_view key, DocNode v, GameObject& o) {
  if (key == "tag") {
    if (v.is_scalar()) o.set_tag(std::string(v.scalar()));
    else problem(v, "expected a tag");
  } else if (key == "active") {
    bool active = o.active_self();
    Codec<bool>::load(v, active, *this);
    o.set_active(active);
  } else if (key == "position") {
    Vec3 p = o.local_position();
    Codec<Vec3>::load(v, p, *this);
    o.set_local_position(p);
  } else if (key == "rotation") {
    Quat r = o.local_rotation();
    Codec<Quat>::load(v, r, *this);
    o.set_local_rotation(r);
  } else if (key == "scale") {
    // Three factors, or one for all three (a tree scaled to its height).
    Vec3 s = o.local_scale();
    if (v.is_scalar()) {
      float uniform = s.x;
      Codec<float>::load(v, uniform, *this);
      s = Vec3(uniform);
    } else {
      Codec<Vec3>::load(v, s, *this);
    }
    o.set_local_scale(s);
  } else {
    // False means only that the key is not one of these. A bad value under a known key still
    // returns true, so it is not reported a second time as an unknown key.
    return false;
  }
  return true;
}

void ContentReader::read_id(DocNode v, GameObject& o) {
  // Ids are registered with the scope of the file being read, which is also where a clash is
  // detected.
  if (!v.is_scalar() || !scope_->add_id(std::string(v.scalar()), o)) problem(v, "duplicate or invalid id");
}

void ContentReader::read_keep(DocNode v, GameObject& o) {
  bool keep = o.keep_across_loads();
  Codec<bool>::load(v, keep, *this);
  o.set_keep_across_loads(keep);
}

void ContentReader::read_components(DocNode list, GameObject& o) {
  if (!list.is_sequence()) {
    problem(list, "expected a list of components");
    return;
  }
  for (DocNode c : list.items()) read_component(c, o);
}

void ContentReader::read_children(DocNode list, GameObject& parent) {
  if (!list.is_sequence()) {
    problem(list, "expected a list of children");
    return;
  }
  // The result can be ignored: a child is attached to its parent when it is created, and a refused
  // one has already been reported.
  for (DocNode c : list.items()) read_entry(c, &parent);
}

void ContentReader::read_component(DocNode node, GameObject& o) {
  const DocNode type_name = node["type"];
  if (!type_name.is_scalar()) {
    problem(node, "component without a type");
    return;
  }
  const TypeInfo* type = TypeRegistry::get().find(type_name.scalar());
  if (!type || !type->create) {
    problem(type_name, "unknown component type '" + std::string(type_name.scalar()) + "'");
    return;
  }
  Component& c = o.add_component(*type);
  // File, line and path are recorded now because the checks run in finish, when scope_ may no
  // longer be the file this component came from.
  components_.push_back({&c, scope_->file(), node.line(), scope_->path_in_file(o)});
  for (const auto [k, value] : node.pairs()) {
    const std::string_view key = k.scalar();
    if (key == "type") continue;
    // Handled before the field lookup, so a type's own field named "enabled" could not be set from
    // content.
    if (key == "enabled") {
      load_enabled(value, c);
      continue;
    }
    const FieldInfo* f = type->field(key);
    if (!f) problem(k, "unknown field '" + std::string(key) + "' of " + type->name);
    else load_field(*f, value, c);
  }
}

void ContentReader::load_field(const FieldInfo& f, DocNode value, Component& c) {
  component_ = c.type().name;
  field_ = f.name;
  // A codec written against yaml-cpp may throw on a value it did not expect:
  // that is a problem of the value, and the rest of the file is read.
  try {
    f.load(value, f.access(&c), *this);
  } catch (const YAML::Exception& e) {
    // YAML::Exception derives from std::runtime_error, so it must be caught first. Its msg is the
    // bare text, while what() adds yaml-cpp's own line and column, which would repeat the position
    // the problem already carries.
    error(value, e.msg);
  } catch (const std::exception& e) {
    error(value, e.what());
  }
  // Cleared after the handlers, so their messages still name the field and a throwing codec cannot
  // leave its name on later problems.
  field_.clear();
  component_.clear();
}

// Bypasses load_field, so a bad value is reported without a field prefix.
void ContentReader::load_enabled(DocNode value, Component& c) {
  bool enabled = c.enabled();
  Codec<bool>::load(value, enabled, *this);
  c.set_enabled(enabled);
}

}  // namespace engine
