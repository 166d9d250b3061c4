#pragma once
// Template part of reflection.h: codecs per field type and the builders.
//
// A codec loads from a DocNode (engine/core/document.h). One written
// against YAML::Node instead, `load(const YAML::Node&, V&, LoadContext&)`,
// works too: it is given DocNode::yaml() of the node (slower).
#include <yaml-cpp/yaml.h>

namespace engine {

// Plain values: defined in reflection.cpp.
#define RH_PLAIN_CODEC(V)                                                       \
  template <>                                                                   \
  struct Codec<V> {                                                             \
    static void load(DocNode node, V& value, LoadContext& ctx);                 \
    static void dump(YAML::Node& out, const V& value, DumpContext& ctx);        \
    static void copy(V& dst, const V& src, CopyContext&) { dst = src; }         \
    static bool locate(const V&, const void*, std::string&) { return false; }   \
  };
RH_PLAIN_CODEC(bool)
RH_PLAIN_CODEC(int32_t)
RH_PLAIN_CODEC(float)
RH_PLAIN_CODEC(std::string)
RH_PLAIN_CODEC(Vec2)
RH_PLAIN_CODEC(Vec3)
RH_PLAIN_CODEC(Vec4)
RH_PLAIN_CODEC(Quat)
RH_PLAIN_CODEC(BindingArg)
#undef RH_PLAIN_CODEC

namespace detail {
void load_object_ref(DocNode node, Ref<GameObject>& value, LoadContext& ctx);
void dump_object_ref(YAML::Node& out, const GameObject* target, DumpContext& ctx);
void load_stored(DocNode node, StoredObject& value, LoadContext& ctx);
void load_asset_name(DocNode node, std::string& name, std::string_view kind, LoadContext& ctx);
void load_binding(DocNode node, Binding& value, LoadContext& ctx);
void dump_binding(YAML::Node& out, const Binding& value, DumpContext& ctx);
bool expect_sequence(DocNode node, LoadContext& ctx);
bool expect_map(DocNode node, LoadContext& ctx);
void load_record_fields(DocNode node, void* record, const TypeInfo& type, LoadContext& ctx);
void dump_record_fields(YAML::Node& out, const void* record, const TypeInfo& type, DumpContext& ctx);
void copy_record_fields(void* dst, const void* src, const TypeInfo& type, CopyContext& ctx);
bool locate_record_field(const void* record, const TypeInfo& type, const void* address, std::string& path);
// A field of the component a reference points at (a record kept on another
// object), so an error inside it names the field through the reference.
bool locate_in_component(const Component* target, const void* address, std::string& path);
template <class T>
concept Record = requires(TypeBuilder<T>& b) { T::reflect(b); } && !std::is_base_of_v<Component, T>;

// True when the codec of V loads from a DocNode (else from a YAML::Node).
template <class V>
concept DocLoadable = requires { static_cast<void (*)(DocNode, V&, LoadContext&)>(&Codec<V>::load); };

// Loads `value` with its codec, from `node` or from its YAML::Node.
template <class V>
void load_value(DocNode node, V& value, LoadContext& ctx) {
  if constexpr (DocLoadable<V>) Codec<V>::load(node, value, ctx);
  else Codec<V>::load(node.yaml(), value, ctx);
}
}  // namespace detail

template <>
struct Codec<Ref<GameObject>> {
  static void load(DocNode n, Ref<GameObject>& v, LoadContext& ctx) { detail::load_object_ref(n, v, ctx); }
  static void dump(YAML::Node& out, const Ref<GameObject>& v, DumpContext& ctx) {
    detail::dump_object_ref(out, v.get(), ctx);
  }
  static void copy(Ref<GameObject>& dst, const Ref<GameObject>& src, CopyContext& ctx) {
    dst = static_cast<GameObject*>(ctx.remap(src.get()));
  }
  static bool locate(const Ref<GameObject>& v, const void* address, std::string&) { return &v == address; }
};

template <class C>
  requires std::is_base_of_v<Component, C>
struct Codec<Ref<C>> {
  static void load(DocNode n, Ref<C>& v, LoadContext& ctx) {
    v.reset();
    if (n.is_null()) return;
    ctx.defer_component_ref(n, &v, TypeOf<C>::info(), [](void* field, Component* target) {
      *static_cast<Ref<C>*>(field) = dynamic_cast<C*>(target);
    });
  }
  static void dump(YAML::Node& out, const Ref<C>& v, DumpContext& ctx) {
    const C* target = v.get();
    detail::dump_object_ref(out, target ? &target->game_object() : nullptr, ctx);
  }
  static void copy(Ref<C>& dst, const Ref<C>& src, CopyContext& ctx) {
    dst = static_cast<C*>(static_cast<Component*>(ctx.remap(src.get())));
  }
  static bool locate(const Ref<C>& v, const void* address, std::string& path) {
    return &v == address || detail::locate_in_component(v.get(), address, path);
  }
};

template <>
struct Codec<StoredObject> {
  static void load(DocNode n, StoredObject& v, LoadContext& ctx) { detail::load_stored(n, v, ctx); }
  static void dump(YAML::Node& out, const StoredObject& v, DumpContext&) {
    if (v.name.empty()) out = YAML::Node(YAML::NodeType::Null);
    else out = v.name;
  }
  static void copy(StoredObject& dst, const StoredObject& src, CopyContext&) { dst = src; }
  static bool locate(const StoredObject& v, const void* address, std::string&) { return &v.prototype == address; }
};

template <class Kind>
struct Codec<Asset<Kind>> {
  static void load(DocNode n, Asset<Kind>& v, LoadContext& ctx) {
    detail::load_asset_name(n, v.name, Kind::kKind, ctx);
  }
  static void dump(YAML::Node& out, const Asset<Kind>& v, DumpContext&) {
    if (v.name.empty()) out = YAML::Node(YAML::NodeType::Null);
    else out = v.name;
  }
  static void copy(Asset<Kind>& dst, const Asset<Kind>& src, CopyContext&) { dst = src; }
  static bool locate(const Asset<Kind>&, const void*, std::string&) { return false; }
};

template <>
struct Codec<Binding> {
  static void load(DocNode n, Binding& v, LoadContext& ctx) { detail::load_binding(n, v, ctx); }
  static void dump(YAML::Node& out, const Binding& v, DumpContext& ctx) { detail::dump_binding(out, v, ctx); }
  static void copy(Binding& dst, const Binding& src, CopyContext& ctx) {
    dst = src;
    dst.target = static_cast<GameObject*>(ctx.remap(src.target.get()));
  }
  static bool locate(const Binding& v, const void* address, std::string& path) {
    if (&v.target != address) return false;
    path += ".target";
    return true;
  }
};

template <class E>
struct Codec<List<E>> {
  static void load(DocNode n, List<E>& v, LoadContext& ctx) {
    v.clear();
    if (n.is_null() || !detail::expect_sequence(n, ctx)) return;
    v.resize(n.size());
    long i = 0;
    for (DocNode item : n.items()) detail::load_value<E>(item, v[i++], ctx);
  }
  static void dump(YAML::Node& out, const List<E>& v, DumpContext& ctx) {
    out = YAML::Node(YAML::NodeType::Sequence);
    for (const E& e : v) {
      YAML::Node item;
      Codec<E>::dump(item, e, ctx);
      out.push_back(item);
    }
  }
  static void copy(List<E>& dst, const List<E>& src, CopyContext& ctx) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) Codec<E>::copy(dst[static_cast<long>(i)], src[static_cast<long>(i)], ctx);
  }
  static bool locate(const List<E>& v, const void* address, std::string& path) {
    if (&v == address) return true;
    for (size_t i = 0; i < v.size(); ++i) {
      std::string sub;
      if (Codec<E>::locate(v[static_cast<long>(i)], address, sub)) {
        // Appended piece by piece: g++ 12 at -O3 warns (-Wrestrict) on "[" + std::string.
        path.append("[").append(std::to_string(i)).append("]").append(sub);
        return true;
      }
    }
    return false;
  }
};

namespace detail {
template <class T>
concept Plain = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>;

// Forwards to the loader's context, counting the errors reported through it.
class CountingContext final : public LoadContext {
 public:
  explicit CountingContext(LoadContext& inner) : inner_(inner) {}
  int errors() const { return errors_; }

  using LoadContext::check_asset;
  using LoadContext::defer_binding;
  using LoadContext::defer_component_ref;
  using LoadContext::defer_object_ref;
  using LoadContext::error;
  using LoadContext::stored_object;

  void error(DocNode at, const std::string& message) override {
    ++errors_;
    inner_.error(at, message);
  }
  void defer_object_ref(DocNode at, Ref<GameObject>* field) override { inner_.defer_object_ref(at, field); }
  void defer_component_ref(DocNode at, void* field, const TypeInfo& type,
                           void (*assign)(void*, Component*)) override {
    inner_.defer_component_ref(at, field, type, assign);
  }
  void defer_binding(DocNode at, Binding* binding) override { inner_.defer_binding(at, binding); }
  Ref<GameObject> stored_object(DocNode at, const std::string& name) override {
    return inner_.stored_object(at, name);
  }
  void check_asset(DocNode at, std::string_view kind, const std::string& name) override {
    inner_.check_asset(at, kind, name);
  }

 private:
  LoadContext& inner_;
  int errors_ = 0;
};
}  // namespace detail

// A plain value that may be absent: YAML null (or no entry) is empty. A value
// that does not load leaves the field as it was.
template <detail::Plain T>
struct Codec<std::optional<T>> {
  static void load(DocNode n, std::optional<T>& v, LoadContext& ctx) {
    if (n.is_null()) {
      v.reset();
      return;
    }
    T loaded = v.value_or(T{});
    detail::CountingContext counting(ctx);
    Codec<T>::load(n, loaded, counting);
    if (counting.errors() == 0) v = std::move(loaded);
  }
  static void dump(YAML::Node& out, const std::optional<T>& v, DumpContext& ctx) {
    if (v) Codec<T>::dump(out, *v, ctx);
    else out = YAML::Node(YAML::NodeType::Null);
  }
  static void copy(std::optional<T>& dst, const std::optional<T>& src, CopyContext&) { dst = src; }
  static bool locate(const std::optional<T>&, const void*, std::string&) { return false; }
};

// Text by text key: a YAML map of scalars (defined in reflection.cpp).
template <>
struct Codec<std::map<std::string, std::string>> {
  using Map = std::map<std::string, std::string>;
  static void load(DocNode n, Map& v, LoadContext& ctx);
  static void dump(YAML::Node& out, const Map& v, DumpContext& ctx);
  static void copy(Map& dst, const Map& src, CopyContext&) { dst = src; }
  static bool locate(const Map&, const void*, std::string&) { return false; }
};

template <detail::Record R>
struct Codec<R> {
  static void load(DocNode n, R& v, LoadContext& ctx) {
    if (n.is_null() || !detail::expect_map(n, ctx)) return;
    detail::load_record_fields(n, &v, TypeOf<R>::info(), ctx);
  }
  static void dump(YAML::Node& out, const R& v, DumpContext& ctx) {
    detail::dump_record_fields(out, &v, TypeOf<R>::info(), ctx);
  }
  static void copy(R& dst, const R& src, CopyContext& ctx) { detail::copy_record_fields(&dst, &src, TypeOf<R>::info(), ctx); }
  static bool locate(const R& v, const void* address, std::string& path) {
    return detail::locate_record_field(&v, TypeOf<R>::info(), address, path);
  }
};

// ---------------------------------------------------------------------------
// Builders.

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
  using Class = C;
  using Value = V;
};

template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
  static constexpr ArgKind kArg = ArgKind::None;
};
template <class C>
struct MethodTraits<void (C::*)(int)> {
  static constexpr ArgKind kArg = ArgKind::Int;
};
template <class C>
struct MethodTraits<void (C::*)(bool)> {
  static constexpr ArgKind kArg = ArgKind::Bool;
};
template <class C>
struct MethodTraits<void (C::*)(std::string)> {
  static constexpr ArgKind kArg = ArgKind::Text;
};
template <class C>
struct MethodTraits<void (C::*)(const std::string&)> {
  static constexpr ArgKind kArg = ArgKind::Text;
};

template <class T>
T* owner_cast(void* owner) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(owner));
  else return static_cast<T*>(owner);
}
// One address per field type: FieldInfo::value_type.
template <class V>
inline constexpr char kValueTag = 0;
}  // namespace detail

template <class T>
template <auto Member>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, FieldOptions options) {
  using V = typename detail::MemberTraits<decltype(Member)>::Value;
  FieldInfo f;
  f.name = name;
  f.options = options;
  f.access = [](void* owner) -> void* { return &(detail::owner_cast<T>(owner)->*Member); };
  f.load = [](DocNode n, void* field, LoadContext& ctx) { detail::load_value<V>(n, *static_cast<V*>(field), ctx); };
  f.dump = [](YAML::Node& out, const void* field, DumpContext& ctx) {
    Codec<V>::dump(out, *static_cast<const V*>(field), ctx);
  };
  f.copy = [](void* dst, const void* src, CopyContext& ctx) {
    Codec<V>::copy(*static_cast<V*>(dst), *static_cast<const V*>(src), ctx);
  };
  f.locate = [](const void* field, const void* address, std::string& path) {
    return Codec<V>::locate(*static_cast<const V*>(field), address, path);
  };
  f.value_type = &detail::kValueTag<V>;
  f.list_size = nullptr;
  if constexpr (requires(const V& v) {
                  v.size();
                  typename V::value_type;
                } && !std::is_same_v<V, std::string>) {
    f.list_size = [](const void* field) -> size_t { return static_cast<const V*>(field)->size(); };
  }
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <auto Method>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name) {
  using Traits = detail::MethodTraits<decltype(Method)>;
  OperationInfo o;
  o.name = name;
  o.arg = Traits::kArg;
  o.invoke = [](Component& target, const BindingArg& arg) {
    T& self = static_cast<T&>(target);
    if constexpr (Traits::kArg == ArgKind::None) (self.*Method)();
    else if constexpr (Traits::kArg == ArgKind::Int) (self.*Method)(std::holds_alternative<int32_t>(arg) ? std::get<int32_t>(arg) : 0);
    else if constexpr (Traits::kArg == ArgKind::Bool) (self.*Method)(std::holds_alternative<bool>(arg) && std::get<bool>(arg));
    else (self.*Method)(std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : std::string());
  };
  if constexpr (Traits::kArg == ArgKind::None) o.method = static_cast<Component::Method>(Method);
  // A later registration of the same name (a subclass) replaces the base's.
  for (OperationInfo& existing : info_.operations) {
    if (existing.name == o.name) {
      existing = o;
      return *this;
    }
  }
  info_.operations.push_back(std::move(o));
  return *this;
}

template <class T>
TypeInfo& TypeOf<T>::mutable_info() {
  static TypeInfo* info = [] {
    auto* made = new TypeInfo();  // lives for the program: types are never unregistered
    made->is_component = std::is_base_of_v<Component, T>;
    TypeBuilder<T> builder(*made);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    if constexpr (std::is_base_of_v<Component, T>) {
      uint8_t hooks = 0;
      if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= kHookUpdate;
      if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) hooks |= kHookLateUpdate;
      if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) hooks |= kHookFixedUpdate;
      made->hooks = hooks;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        made->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      }
    }
    return made;
  }();
  return *info;
}

template <class T>
T& GameObject::add_component() {
  return static_cast<T&>(add_component(TypeOf<T>::info()));
}

template <class V>
V* field_value(Component& component, std::string_view name) {
  const FieldInfo* f = component.type().field(name);
  if (!f || f->value_type != &detail::kValueTag<V>) return nullptr;
  return static_cast<V*>(f->access(&component));
}

template <class T>
void register_component(const char* name) {
  TypeInfo& info = TypeOf<T>::mutable_info();
  if (info.name.empty()) {
    info.name = name;
    TypeRegistry::get().add(info);
  }
}

}  // namespace engine
