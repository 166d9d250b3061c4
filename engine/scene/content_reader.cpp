#include "engine/scene/content_reader.h"

namespace engine {

namespace {
int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }
}  // namespace

ContentReader::ContentReader(World& world, const std::string& file, const ReadOptions& options, Problems& problems)
    : world_(world), options_(options), problems_(problems), top_(file, nullptr, problems_), chain_{file} {}

void ContentReader::problem(const YAML::Node& at, std::string message) {
  problems_.add(scope_->file(), line_of(at), std::move(message));
}

std::string ContentReader::context() const {
  return field_.empty() ? std::string() : "field '" + field_ + "' of " + component_;
}

void ContentReader::check_document_keys(const YAML::Node& document, const std::string& key) {
  for (const auto& kv : document)
    if (kv.first.Scalar() != key) problem(kv.first, "unknown key '" + kv.first.Scalar() + "'");
}

std::vector<GameObject*> ContentReader::read_roots(const YAML::Node& list) {
  std::vector<GameObject*> roots;
  for (const auto& node : list) {
    if (GameObject* o = read_entry(node, nullptr)) {
      roots.push_back(o);
      top_.add_root(*o);
    }
  }
  return roots;
}

void ContentReader::finish(const std::vector<GameObject*>& roots) {
  top_.resolve();
  check_loaded_components(components_, problems_);
  if (options_.place && !options_.as_prototype) world_.place_in_scene(roots);
}

// --- LoadContext -----------------------------------------------------------

void ContentReader::error(const YAML::Node& at, const std::string& message) {
  problem(at, field_.empty() ? message : context() + ": " + message);
}

void ContentReader::defer_object_ref(const YAML::Node& at, Ref<GameObject>* field) {
  scope_->defer_object_ref(at.Scalar(), line_of(at), context(), field);
}

void ContentReader::defer_component_ref(const YAML::Node& at, void* field, const TypeInfo& type,
                                        void (*assign)(void*, Component*)) {
  if (!at.IsScalar()) {
    error(at, "expected an object path");
    return;
  }
  scope_->defer_component_ref(at.Scalar(), line_of(at), context(), field, type, assign);
}

void ContentReader::defer_binding(const YAML::Node& at, Binding* binding) {
  scope_->defer_binding(at["arg"] ? at["arg"] : YAML::Node(), line_of(at), context(), binding,
                        static_cast<bool>(at["target"]));
}

Ref<GameObject> ContentReader::stored_object(const YAML::Node& at, const std::string& name) {
  GameObject* found = options_.stored ? options_.stored(name) : nullptr;
  if (!found) error(at, "unknown stored object '" + name + "'");
  return found;
}

void ContentReader::check_asset(const YAML::Node& at, std::string_view kind, const std::string& name) {
  if (options_.asset_exists && !options_.asset_exists(kind, name))
    error(at, "unknown " + std::string(kind) + " '" + name + "'");
}

// --- objects and components --------------------------------------------------

GameObject* ContentReader::read_entry(const YAML::Node& node, GameObject* parent) {
  if (node.IsMap() && node["instance"]) return read_instance(node, parent);
  return read_object(node, parent);
}

GameObject* ContentReader::read_object(const YAML::Node& node, GameObject* parent) {
  if (!node.IsMap()) {
    problem(node, "expected an object (a map with at least a name)");
    return nullptr;
  }
  const YAML::Node name = node["name"];
  if (!name || !name.IsScalar()) {
    problem(node, "object without a name");
    return nullptr;
  }
  GameObject& o = options_.as_prototype ? world_.create_prototype(name.Scalar(), parent)
                                        : world_.create_unplaced(name.Scalar(), parent);
  for (const auto& kv : node) {
    const std::string key = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (key == "name" || read_object_key(key, v, o)) continue;
    if (key == "id") read_id(v, o);
    else if (key == "keep") read_keep(v, o);
    else if (key == "components") read_components(v, o);
    else if (key == "children") read_children(v, o);
    else problem(kv.first, "unknown object key '" + key + "'");
  }
  return &o;
}

bool ContentReader::read_object_key(const std::string& key, const YAML::Node& v, GameObject& o) {
  if (key == "tag") {
    if (v.IsScalar()) o.set_tag(v.Scalar());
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
    if (v.IsScalar()) {
      float uniform = s.x;
      Codec<float>::load(v, uniform, *this);
      s = Vec3(uniform);
    } else {
      Codec<Vec3>::load(v, s, *this);
    }
    o.set_local_scale(s);
  } else {
    return false;
  }
  return true;
}

void ContentReader::read_id(const YAML::Node& v, GameObject& o) {
  if (!v.IsScalar() || !scope_->add_id(v.Scalar(), o)) problem(v, "duplicate or invalid id");
}

void ContentReader::read_keep(const YAML::Node& v, GameObject& o) {
  bool keep = o.keep_across_loads();
  Codec<bool>::load(v, keep, *this);
  o.set_keep_across_loads(keep);
}

void ContentReader::read_components(const YAML::Node& list, GameObject& o) {
  if (!list.IsSequence()) {
    problem(list, "expected a list of components");
    return;
  }
  for (const auto& c : list) read_component(c, o);
}

void ContentReader::read_children(const YAML::Node& list, GameObject& parent) {
  if (!list.IsSequence()) {
    problem(list, "expected a list of children");
    return;
  }
  for (const auto& c : list) read_entry(c, &parent);
}

void ContentReader::read_component(const YAML::Node& node, GameObject& o) {
  const YAML::Node type_name = node.IsMap() ? node["type"] : YAML::Node();
  if (!type_name || !type_name.IsScalar()) {
    problem(node, "component without a type");
    return;
  }
  const TypeInfo* type = TypeRegistry::get().find(type_name.Scalar());
  if (!type || !type->create) {
    problem(type_name, "unknown component type '" + type_name.Scalar() + "'");
    return;
  }
  Component& c = o.add_component(*type);
  components_.push_back({&c, scope_->file(), line_of(node), scope_->path_in_file(o)});
  for (const auto& kv : node) {
    const std::string key = kv.first.Scalar();
    if (key == "type") continue;
    if (key == "enabled") {
      load_enabled(kv.second, c);
      continue;
    }
    const FieldInfo* f = type->field(key);
    if (!f) problem(kv.first, "unknown field '" + key + "' of " + type->name);
    else load_field(*f, kv.second, c);
  }
}

void ContentReader::load_field(const FieldInfo& f, const YAML::Node& value, Component& c) {
  component_ = c.type().name;
  field_ = f.name;
  f.load(value, f.access(&c), *this);
  field_.clear();
  component_.clear();
}

void ContentReader::load_enabled(const YAML::Node& value, Component& c) {
  bool enabled = c.enabled();
  Codec<bool>::load(value, enabled, *this);
  c.set_enabled(enabled);
}

}  // namespace engine
