#include "engine/core/reflection.h"

#include <charconv>

#include "engine/core/world.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const OperationInfo& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(Component::Method method) const {
  for (const OperationInfo& o : operations)
    if (method && o.method == method) return &o;
  return nullptr;
}

bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::get() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(const TypeInfo& type) {
  if (!find(type.name)) components_.push_back(&type);
}

void TypeRegistry::add_scene_check(SceneCheck check) {
  for (SceneCheck known : scene_checks_)
    if (known == check) return;
  scene_checks_.push_back(check);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const TypeInfo* t : components_)
    if (t->name == name) return t;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Plain codecs

namespace {

bool parse_int(std::string_view text, int32_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

bool parse_float(std::string_view text, float& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

bool scalar(DocNode n, LoadContext& ctx, const char* what) {
  if (n.is_scalar()) return true;
  ctx.error(n, std::string("expected ") + what);
  return false;
}

template <int N>
bool load_floats(DocNode n, float (&out)[N], LoadContext& ctx) {
  if (!n.is_sequence() || n.size() != N) {
    ctx.error(n, "expected a list of " + std::to_string(N) + " numbers");
    return false;
  }
  int i = 0;
  for (DocNode item : n.items()) {
    if (!item.is_scalar() || !parse_float(item.scalar(), out[i])) {
      ctx.error(item, "expected a number");
      return false;
    }
    ++i;
  }
  return true;
}

YAML::Node flow_floats(std::initializer_list<float> values) {
  YAML::Node out(YAML::NodeType::Sequence);
  out.SetStyle(YAML::EmitterStyle::Flow);
  for (float v : values) out.push_back(v);
  return out;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

void Codec<bool>::load(DocNode n, bool& v, LoadContext& ctx) {
  if (!scalar(n, ctx, "true or false")) return;
  const std::string_view s = n.scalar();
  if (s == "true") v = true;
  else if (s == "false") v = false;
  else ctx.error(n, "expected true or false, got " + quoted(s));
}
void Codec<bool>::dump(YAML::Node& out, const bool& v, DumpContext&) { out = v; }

void Codec<int32_t>::load(DocNode n, int32_t& v, LoadContext& ctx) {
  if (!scalar(n, ctx, "an integer")) return;
  if (!parse_int(n.scalar(), v)) ctx.error(n, "expected an integer, got " + quoted(n.scalar()));
}
void Codec<int32_t>::dump(YAML::Node& out, const int32_t& v, DumpContext&) { out = v; }

void Codec<float>::load(DocNode n, float& v, LoadContext& ctx) {
  if (!scalar(n, ctx, "a number")) return;
  if (!parse_float(n.scalar(), v)) ctx.error(n, "expected a number, got " + quoted(n.scalar()));
}
void Codec<float>::dump(YAML::Node& out, const float& v, DumpContext&) { out = v; }

void Codec<std::string>::load(DocNode n, std::string& v, LoadContext& ctx) {
  if (n.is_null()) {
    v.clear();
    return;
  }
  if (scalar(n, ctx, "a text")) v.assign(n.scalar());
}
void Codec<std::string>::dump(YAML::Node& out, const std::string& v, DumpContext&) { out = v; }

void Codec<Vec2>::load(DocNode n, Vec2& v, LoadContext& ctx) {
  float f[2];
  if (load_floats(n, f, ctx)) v = Vec2(f[0], f[1]);
}
void Codec<Vec2>::dump(YAML::Node& out, const Vec2& v, DumpContext&) { out = flow_floats({v.x, v.y}); }

void Codec<Vec3>::load(DocNode n, Vec3& v, LoadContext& ctx) {
  float f[3];
  if (load_floats(n, f, ctx)) v = Vec3(f[0], f[1], f[2]);
}
void Codec<Vec3>::dump(YAML::Node& out, const Vec3& v, DumpContext&) { out = flow_floats({v.x, v.y, v.z}); }

void Codec<Vec4>::load(DocNode n, Vec4& v, LoadContext& ctx) {
  float f[4];
  if (load_floats(n, f, ctx)) v = Vec4(f[0], f[1], f[2], f[3]);
}
void Codec<Vec4>::dump(YAML::Node& out, const Vec4& v, DumpContext&) {
  out = flow_floats({v.x, v.y, v.z, v.w});
}

// Rotations are written as Euler angles in degrees.
void Codec<Quat>::load(DocNode n, Quat& v, LoadContext& ctx) {
  float f[3];
  if (load_floats(n, f, ctx)) v = quat_from_euler_deg(Vec3(f[0], f[1], f[2]));
}
void Codec<Quat>::dump(YAML::Node& out, const Quat& v, DumpContext&) {
  const Vec3 e = euler_deg_from_quat(v);
  out = flow_floats({e.x, e.y, e.z});
}

void Codec<BindingArg>::load(DocNode n, BindingArg& v, LoadContext& ctx) {
  if (n.is_null()) {
    v = std::monostate{};
    return;
  }
  if (!scalar(n, ctx, "an int, bool or text argument")) return;
  const std::string_view s = n.scalar();
  int32_t i;
  if (parse_int(s, i)) v = i;
  else if (s == "true" || s == "false") v = s == "true";
  else v = std::string(s);
}
void Codec<BindingArg>::dump(YAML::Node& out, const BindingArg& v, DumpContext&) {
  if (std::holds_alternative<int32_t>(v)) out = std::get<int32_t>(v);
  else if (std::holds_alternative<bool>(v)) out = std::get<bool>(v);
  else if (std::holds_alternative<std::string>(v)) out = std::get<std::string>(v);
  else out = YAML::Node(YAML::NodeType::Null);
}

void Codec<std::map<std::string, std::string>>::load(DocNode n, Map& v, LoadContext& ctx) {
  v.clear();
  if (n.is_null()) return;
  if (!n.is_map()) {
    ctx.error(n, "expected a map of texts");
    return;
  }
  for (const auto [key, value] : n.pairs()) {
    if (!scalar(key, ctx, "a text key")) continue;
    std::string text;
    detail::CountingContext counting(ctx);
    Codec<std::string>::load(value, text, counting);
    if (counting.errors() == 0) v[std::string(key.scalar())] = std::move(text);
  }
}
void Codec<std::map<std::string, std::string>>::dump(YAML::Node& out, const Map& v, DumpContext&) {
  out = YAML::Node(YAML::NodeType::Map);
  for (const auto& [key, text] : v) out[key] = text;
}

// ---------------------------------------------------------------------------
// Helpers for the template codecs

namespace detail {

void load_object_ref(DocNode n, Ref<GameObject>& v, LoadContext& ctx) {
  v.reset();
  if (n.is_null()) return;
  if (!scalar(n, ctx, "an object path")) return;
  ctx.defer_object_ref(n, &v);
}

void dump_object_ref(YAML::Node& out, const GameObject* target, DumpContext& ctx) {
  if (!target) out = YAML::Node(YAML::NodeType::Null);
  else out = ctx.path_of(*target);
}

void load_stored(DocNode n, StoredObject& v, LoadContext& ctx) {
  v = StoredObject{};
  if (n.is_null()) return;
  if (!scalar(n, ctx, "a stored object name")) return;
  v.name.assign(n.scalar());
  v.prototype = ctx.stored_object(n, v.name);
}

void load_asset_name(DocNode n, std::string& name, std::string_view kind, LoadContext& ctx) {
  name.clear();
  if (n.is_null()) return;
  if (!scalar(n, ctx, "an asset name")) return;
  name.assign(n.scalar());
  ctx.check_asset(n, kind, name);
}

void load_binding(DocNode n, Binding& v, LoadContext& ctx) {
  v = Binding{};
  if (n.is_null()) return;
  if (!expect_map(n, ctx)) return;
  for (const auto [k, value] : n.pairs()) {
    const std::string_view key = k.scalar();
    if (key == "target") load_object_ref(value, v.target, ctx);
    else if (key == "component") Codec<std::string>::load(value, v.component, ctx);
    else if (key == "op") Codec<std::string>::load(value, v.operation, ctx);
    else if (key == "arg") Codec<BindingArg>::load(value, v.arg, ctx);
    else ctx.error(k, "unknown binding key " + quoted(key) + " (target, component, op, arg)");
  }
  if (v.operation.empty()) ctx.error(n, "binding without an op");
  ctx.defer_binding(n, &v);
}

void dump_binding(YAML::Node& out, const Binding& v, DumpContext& ctx) {
  out = YAML::Node(YAML::NodeType::Map);
  out.SetStyle(YAML::EmitterStyle::Flow);
  YAML::Node target;
  dump_object_ref(target, v.target.get(), ctx);
  out["target"] = target;
  out["component"] = v.component;
  out["op"] = v.operation;
  if (!std::holds_alternative<std::monostate>(v.arg)) {
    YAML::Node arg;
    DumpContext& c = ctx;
    Codec<BindingArg>::dump(arg, v.arg, c);
    out["arg"] = arg;
  }
}

bool expect_sequence(DocNode n, LoadContext& ctx) {
  if (n.is_sequence()) return true;
  ctx.error(n, "expected a list");
  return false;
}

bool expect_map(DocNode n, LoadContext& ctx) {
  if (n.is_map()) return true;
  ctx.error(n, "expected a map of fields");
  return false;
}

void load_record_fields(DocNode n, void* record, const TypeInfo& type, LoadContext& ctx) {
  for (const auto [key, value] : n.pairs()) {
    const FieldInfo* f = type.field(key.scalar());
    if (!f) {
      ctx.error(key, "unknown field " + quoted(key.scalar()));
      continue;
    }
    f->load(value, f->access(record), ctx);
  }
}

void dump_record_fields(YAML::Node& out, const void* record, const TypeInfo& type, DumpContext& ctx) {
  out = YAML::Node(YAML::NodeType::Map);
  for (const FieldInfo& f : type.fields) {
    YAML::Node value;
    f.dump(value, f.access(const_cast<void*>(record)), ctx);
    out[f.name] = value;
  }
}

void copy_record_fields(void* dst, const void* src, const TypeInfo& type, CopyContext& ctx) {
  for (const FieldInfo& f : type.fields) f.copy(f.access(dst), f.access(const_cast<void*>(src)), ctx);
}

bool locate_record_field(const void* record, const TypeInfo& type, const void* address, std::string& path) {
  for (const FieldInfo& f : type.fields) {
    std::string sub;
    if (f.locate(f.access(const_cast<void*>(record)), address, sub)) {
      path += "." + f.name + sub;
      return true;
    }
  }
  return false;
}

bool locate_in_component(const Component* target, const void* address, std::string& path) {
  // One step through a reference only: a component's own fields, never
  // those of components it references in turn (references may form cycles).
  static thread_local int depth = 0;
  if (!target || depth > 0) return false;
  ++depth;
  const bool found = locate_record_field(target, target->type(), address, path);
  --depth;
  return found;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// LoadContext for codecs written against YAML::Node

void LoadContext::error(const YAML::Node& at, const std::string& message) {
  const Document doc = Document::from_yaml(at);
  error(doc.root(), message);
}

void LoadContext::defer_object_ref(const YAML::Node& at, Ref<GameObject>* field) {
  const Document doc = Document::from_yaml(at);
  defer_object_ref(doc.root(), field);
}

void LoadContext::defer_component_ref(const YAML::Node& at, void* field, const TypeInfo& type,
                                      void (*assign)(void*, Component*)) {
  const Document doc = Document::from_yaml(at);
  defer_component_ref(doc.root(), field, type, assign);
}

void LoadContext::defer_binding(const YAML::Node& at, Binding* binding) {
  const Document doc = Document::from_yaml(at);
  defer_binding(doc.root(), binding);
}

Ref<GameObject> LoadContext::stored_object(const YAML::Node& at, const std::string& name) {
  const Document doc = Document::from_yaml(at);
  return stored_object(doc.root(), name);
}

void LoadContext::check_asset(const YAML::Node& at, std::string_view kind, const std::string& name) {
  const Document doc = Document::from_yaml(at);
  check_asset(doc.root(), kind, name);
}

// ---------------------------------------------------------------------------

bool Binding::invoke(World& world) const {
  GameObject* object = target.get();
  const TypeInfo* type = TypeRegistry::get().find(component);
  Component* c = object && type ? object->get_component(*type) : nullptr;
  const OperationInfo* op = c ? c->type().operation(operation) : nullptr;
  if (!op) {
    world.log().error("binding " + component + "." + operation + " on '" + (object ? object->path() : "(none)") +
                      "' has no target to call");
    return false;
  }
  world.guarded(*c, op->name, [&] { op->invoke(*c, arg); });
  return true;
}

}  // namespace engine
