#include "engine/scene/scene_reader.h"

#include <yaml-cpp/yaml.h>

#include <unordered_map>

namespace engine {

namespace {

int line_of(const YAML::Node& node) { return node.Mark().is_null() ? 0 : node.Mark().line + 1; }

class Reader final : public LoadContext {
 public:
  Reader(World& world, const std::string& file, const ReadOptions& options, Problems& problems)
      : world_(world), file_(file), options_(options), problems_(problems) {}

  std::vector<GameObject*> read_list(const YAML::Node& list) {
    std::vector<GameObject*> roots;
    if (!list.IsSequence()) {
      problem(list, "expected a list of objects under 'objects'");
      return roots;
    }
    for (const auto& node : list)
      if (GameObject* o = read_object(node, nullptr)) roots.push_back(o);
    roots_ = roots;
    return roots;
  }

  void finish(const std::vector<GameObject*>& roots) {
    resolve_refs();
    resolve_bindings();
    check_components();
    if (options_.place && !options_.as_prototype) world_.place_in_scene(roots);
  }

  // --- LoadContext -------------------------------------------------------
  void error(const YAML::Node& at, const std::string& message) override {
    problem(at, field_.empty() ? message : "field '" + field_ + "' of " + component_ + ": " + message);
  }
  void defer_object_ref(const YAML::Node& at, Ref<GameObject>* field) override {
    object_refs_.push_back({at.Scalar(), line_of(at), context(), field});
  }
  void defer_component_ref(const YAML::Node& at, void* field, const TypeInfo& type,
                           void (*assign)(void*, Component*)) override {
    if (!at.IsScalar()) {
      error(at, "expected an object path");
      return;
    }
    component_refs_.push_back({at.Scalar(), line_of(at), context(), field, &type, assign});
  }
  void defer_binding(const YAML::Node& at, Binding* binding) override {
    bindings_.push_back({at["arg"] ? at["arg"] : YAML::Node(), line_of(at), context(), binding,
                         static_cast<bool>(at["target"])});
  }
  Ref<GameObject> stored_object(const YAML::Node& at, const std::string& name) override {
    GameObject* found = options_.stored ? options_.stored(name) : nullptr;
    if (!found) error(at, "unknown stored object '" + name + "'");
    return found;
  }
  void check_asset(const YAML::Node& at, std::string_view kind, const std::string& name) override {
    if (options_.asset_exists && !options_.asset_exists(kind, name))
      error(at, "unknown " + std::string(kind) + " '" + name + "'");
  }

 private:
  struct PendingObjectRef {
    std::string path;
    int line;
    std::string where;
    Ref<GameObject>* field;
  };
  struct PendingComponentRef {
    std::string path;
    int line;
    std::string where;
    void* field;
    const TypeInfo* type;
    void (*assign)(void*, Component*);
  };
  struct PendingBinding {
    YAML::Node arg;
    int line;
    std::string where;
    Binding* binding;
    bool names_target;  // an unresolved target was already reported as such
  };

  void problem(const YAML::Node& at, const std::string& message) { problems_.push_back({file_, line_of(at), message}); }
  void problem(int line, const std::string& message) { problems_.push_back({file_, line, message}); }
  std::string context() const { return field_.empty() ? std::string() : "field '" + field_ + "' of " + component_; }

  GameObject* read_object(const YAML::Node& node, GameObject* parent) {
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
      if (key == "name") continue;
      if (key == "id") {
        if (!v.IsScalar() || !ids_.emplace(v.Scalar(), &o).second) problem(v, "duplicate or invalid id");
      } else if (key == "tag") {
        if (v.IsScalar()) o.set_tag(v.Scalar());
        else problem(v, "expected a tag");
      } else if (key == "active") {
        bool active = true;
        Codec<bool>::load(v, active, *this);
        o.set_active(active);
      } else if (key == "keep") {
        bool keep = false;
        Codec<bool>::load(v, keep, *this);
        o.set_keep_across_loads(keep);
      } else if (key == "position") {
        Vec3 p{0.f};
        Codec<Vec3>::load(v, p, *this);
        o.set_local_position(p);
      } else if (key == "rotation") {
        Quat r{1.f, 0.f, 0.f, 0.f};
        Codec<Quat>::load(v, r, *this);
        o.set_local_rotation(r);
      } else if (key == "scale") {
        Vec3 s{1.f};
        Codec<Vec3>::load(v, s, *this);
        o.set_local_scale(s);
      } else if (key == "components") {
        if (!v.IsSequence()) problem(v, "expected a list of components");
        else
          for (const auto& c : v) read_component(c, o);
      } else if (key == "children") {
        if (!v.IsSequence()) problem(v, "expected a list of children");
        else
          for (const auto& c : v) read_object(c, &o);
      } else {
        problem(kv.first, "unknown object key '" + key + "'");
      }
    }
    return &o;
  }

  void read_component(const YAML::Node& node, GameObject& o) {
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
    components_.push_back({&c, line_of(node)});
    component_ = type->name;
    for (const auto& kv : node) {
      const std::string key = kv.first.Scalar();
      if (key == "type") continue;
      if (key == "enabled") {
        bool enabled = true;
        Codec<bool>::load(kv.second, enabled, *this);
        c.set_enabled(enabled);
        continue;
      }
      const FieldInfo* f = type->field(key);
      if (!f) {
        problem(kv.first, "unknown field '" + key + "' of " + type->name);
        continue;
      }
      field_ = key;
      f->load(kv.second, f->access(&c), *this);
      field_.clear();
    }
    component_.clear();
  }

  GameObject* resolve_path(const std::string& path) const {
    if (!path.empty() && path[0] == '#') {
      auto it = ids_.find(path.substr(1));
      return it == ids_.end() ? nullptr : it->second;
    }
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name() != head) continue;
      if (slash == std::string::npos) return root;
      if (GameObject* found = root->find_child(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  void resolve_refs() {
    for (const PendingObjectRef& r : object_refs_) {
      GameObject* target = resolve_path(r.path);
      if (!target) problem(r.line, r.where + ": unresolved reference '" + r.path + "'");
      *r.field = target;
    }
    for (const PendingComponentRef& r : component_refs_) {
      GameObject* target = resolve_path(r.path);
      Component* c = target ? target->get_component(*r.type) : nullptr;
      if (!target) problem(r.line, r.where + ": unresolved reference '" + r.path + "'");
      else if (!c) problem(r.line, r.where + ": object '" + r.path + "' has no " + r.type->name);
      r.assign(r.field, c);
    }
  }

  void resolve_bindings() {
    for (PendingBinding& b : bindings_) {
      Binding& binding = *b.binding;
      const std::string where = b.where + ": binding " + binding.component + "." + binding.operation;
      GameObject* target = binding.target.get();
      if (!target) {
        if (!b.names_target) problem(b.line, where + " has no target");
        continue;
      }
      const TypeInfo* type = TypeRegistry::get().find(binding.component);
      if (!type) {
        problem(b.line, where + ": unknown component type '" + binding.component + "'");
        continue;
      }
      if (!target->get_component(*type)) {
        problem(b.line, where + ": '" + target->path() + "' has no " + binding.component);
        continue;
      }
      const OperationInfo* op = type->operation(binding.operation);
      if (!op) {
        problem(b.line, where + ": " + binding.component + " has no operation '" + binding.operation + "'");
        continue;
      }
      const BindingArg& arg = binding.arg;
      const bool given = !std::holds_alternative<std::monostate>(arg);
      bool ok = true;
      switch (op->arg) {
        case ArgKind::None: ok = !given; break;
        case ArgKind::Int: ok = std::holds_alternative<int32_t>(arg); break;
        case ArgKind::Bool: ok = std::holds_alternative<bool>(arg); break;
        case ArgKind::Text:
          // A text argument may look like a number or a bool: take its words.
          if (given && b.arg && b.arg.IsScalar()) binding.arg = b.arg.Scalar();
          ok = given;
          break;
      }
      if (!ok) {
        static const char* kNames[] = {"no argument", "an int argument", "a bool argument", "a text argument"};
        problem(b.line, where + " takes " + kNames[static_cast<int>(op->arg)]);
      }
    }
  }

  void check_components() {
    for (const auto& [c, line] : components_) {
      const TypeInfo& type = c->type();
      for (const FieldInfo& f : type.fields) {
        if (!f.list_size || f.options.min_size == 0) continue;
        const size_t size = f.list_size(f.access(c));
        if (size < f.options.min_size)
          problem(line, "field '" + f.name + "' of " + type.name + " on '" + c->game_object().path() +
                            "': needs at least " + std::to_string(f.options.min_size) + " entries, has " +
                            std::to_string(size));
      }
      if (type.validate) {
        std::vector<std::string> found;
        type.validate(*c, found);
        for (const std::string& message : found)
          problem(line, type.name + " on '" + c->game_object().path() + "': " + message);
      }
    }
    std::vector<Component*> all;
    all.reserve(components_.size());
    for (const auto& [c, line] : components_) all.push_back(c);
    ComponentProblems found;
    for (SceneCheck check : TypeRegistry::get().scene_checks()) check(all, found);
    for (const auto& [c, message] : found) {
      int line = 0;
      for (const auto& [known, at] : components_)
        if (known == c) line = at;
      problem(line, c->type().name + " on '" + c->game_object().path() + "': " + message);
    }
  }

  World& world_;
  const std::string& file_;
  const ReadOptions& options_;
  Problems& problems_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<PendingObjectRef> object_refs_;
  std::vector<PendingComponentRef> component_refs_;
  std::vector<PendingBinding> bindings_;
  std::vector<std::pair<Component*, int>> components_;
  std::string field_, component_;
};

}  // namespace

std::vector<GameObject*> read_scene(World& world, const YAML::Node& document, const std::string& file,
                                    const ReadOptions& options, Problems& problems) {
  Reader reader(world, file, options, problems);
  if (!document.IsMap() || !document["objects"]) {
    problems.push_back({file, line_of(document), "a scene needs an 'objects' list"});
    return {};
  }
  for (const auto& kv : document)
    if (kv.first.Scalar() != "objects") problems.push_back({file, line_of(kv.first), "unknown key '" + kv.first.Scalar() + "'"});
  std::vector<GameObject*> roots = reader.read_list(document["objects"]);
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
  Reader reader(world, file, as_prototype, problems);
  YAML::Node list(YAML::NodeType::Sequence);
  list.push_back(document["object"]);
  std::vector<GameObject*> roots = reader.read_list(list);
  reader.finish(roots);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
