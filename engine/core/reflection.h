#pragma once
// Reflection: each component class and each plain record registers once, by
// its class name, its fields and the operations content may call. The same
// description serves scene loading, copying (instantiate), validation,
// dumping the live world and naming the field of a failed reference.
//
//   struct Door : Component {
//     float speed = 1; Ref<GameObject> target; List<Ref<GameObject>> lights;
//     void Open();
//     static void reflect(TypeBuilder<Door>& t) {
//       t.field<&Door::speed>("speed").field<&Door::target>("target")
//        .field<&Door::lights>("lights", {.min_size = 3}).op<&Door::Open>("Open");
//     }
//   };
//   register_component<Door>("Door");
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/document.h"
#include "engine/core/list.h"
#include "engine/core/math.h"

namespace engine {

struct LoadContext;
struct CopyContext;
struct DumpContext;

// ---------------------------------------------------------------------------
// Field value kinds beyond the plain ones (bool, int32_t, float, text,
// vectors, rotations, and `std::optional` of these; text-to-text maps).

// A stored object (a template kept outside the scene) named in content.
struct StoredObject {
  std::string name;
  Ref<GameObject> prototype;
  explicit operator bool() const { return static_cast<bool>(prototype); }
};

// A named asset of a kind (sprites, sounds, ...), resolved by the subsystem
// that uses it; scene data only names it, validation checks it exists.
template <class Kind>
struct Asset {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const Asset&, const Asset&) = default;
};

// The one argument a binding may pass to an operation.
using BindingArg = std::variant<std::monostate, int32_t, bool, std::string>;
enum class ArgKind : uint8_t { None, Int, Bool, Text };

// A button, animation or waypoint event: target object, component type,
// operation and at most one int, bool or text argument.
struct Binding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  BindingArg arg;
  // Runs the operation on the target's component; false (and one log line)
  // when the target, component or operation is missing.
  bool invoke(World& world) const;
  bool empty() const { return operation.empty(); }
};

// ---------------------------------------------------------------------------
// Type descriptions.

struct FieldOptions {
  size_t min_size = 0;  // lists: the fewest entries the component relies on
};

struct FieldInfo {
  std::string name;
  FieldOptions options;
  // `owner` is the Component* of a component type, the record itself otherwise.
  void* (*access)(void* owner);
  void (*load)(DocNode node, void* field, LoadContext& ctx);
  void (*dump)(YAML::Node& out, const void* field, DumpContext& ctx);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  // Appends to `path` and returns true when `address` is this field or inside it.
  bool (*locate)(const void* field, const void* address, std::string& path);
  size_t (*list_size)(const void* field);  // nullptr unless a list
  const void* value_type = nullptr;        // which C++ type the field holds (field_value)
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  void (*invoke)(Component& target, const BindingArg& arg) = nullptr;
  // The member itself for operations without an argument, so a delayed call
  // made through the member can be reported under the operation's name.
  Component::Method method = nullptr;
};

struct TypeInfo {
  std::string name;
  bool is_component = false;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  uint8_t hooks = 0;
  std::unique_ptr<Component> (*create)() = nullptr;
  // Content checks beyond field types (sizes that depend on other fields);
  // appends one message per problem. Run by the scene loader.
  void (*validate)(const Component& component, std::vector<std::string>& problems) = nullptr;

  const FieldInfo* field(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  // The operation registered for `method`; nullptr when it is not one.
  const OperationInfo* operation(Component::Method method) const;
  bool is_a(const TypeInfo& other) const;
};

// A content check over all the components a file brought (problems that no
// single component can see, such as one object hidden inside another):
// appends (component, message) per problem, reported at that component.
using ComponentProblems = std::vector<std::pair<const Component*, std::string>>;
using SceneCheck = void (*)(const std::vector<Component*>& components, ComponentProblems& problems);

// Registry of component types by class name, and of the scene checks.
class TypeRegistry {
 public:
  static TypeRegistry& get();
  void add(const TypeInfo& type);
  const TypeInfo* find(std::string_view name) const;
  const std::vector<const TypeInfo*>& components() const { return components_; }

  void add_scene_check(SceneCheck check);
  const std::vector<SceneCheck>& scene_checks() const { return scene_checks_; }

 private:
  std::vector<const TypeInfo*> components_;
  std::vector<SceneCheck> scene_checks_;
};

template <class T>
struct TypeOf {
  static const TypeInfo& info() { return mutable_info(); }
  static TypeInfo& mutable_info();
};

// What the scene loader offers the field codecs while it reads scene data.
// `at` is the node the codec reads (or a part of it): problems are reported
// at its line.
struct LoadContext {
  virtual ~LoadContext() = default;
  virtual void error(DocNode at, const std::string& message) = 0;
  // References are resolved once every object of the file exists.
  virtual void defer_object_ref(DocNode at, Ref<GameObject>* field) = 0;
  virtual void defer_component_ref(DocNode at, void* field, const TypeInfo& type,
                                   void (*assign)(void* field, Component* target)) = 0;
  virtual void defer_binding(DocNode at, Binding* binding) = 0;
  virtual Ref<GameObject> stored_object(DocNode at, const std::string& name) = 0;
  virtual void check_asset(DocNode at, std::string_view kind, const std::string& name) = 0;

  // The same for codecs written against YAML::Node (DocNode::yaml): `at` is
  // read into a Document of its own first, marks included.
  void error(const YAML::Node& at, const std::string& message);
  void defer_object_ref(const YAML::Node& at, Ref<GameObject>* field);
  void defer_component_ref(const YAML::Node& at, void* field, const TypeInfo& type,
                           void (*assign)(void* field, Component* target));
  void defer_binding(const YAML::Node& at, Binding* binding);
  Ref<GameObject> stored_object(const YAML::Node& at, const std::string& name);
  void check_asset(const YAML::Node& at, std::string_view kind, const std::string& name);
};

// Copying a tree of objects: references into the tree go to the copies.
struct CopyContext {
  virtual ~CopyContext() = default;
  virtual Object* remap(Object* original) = 0;
};

// Writing the live world: references are written as paths.
struct DumpContext {
  virtual ~DumpContext() = default;
  virtual std::string path_of(const GameObject& object) = 0;
};

// ---------------------------------------------------------------------------
// Codecs: how each field type loads, dumps, copies and is located.

template <class V>
struct Codec;  // specialised in reflection.inl

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <auto Member>
  TypeBuilder& field(const char* name, FieldOptions options = {});
  template <auto Method>
  TypeBuilder& op(const char* name);
  // `check(const T&, std::vector<std::string>& problems)`.
  template <auto Check>
  TypeBuilder& validator() {
    info_.validate = [](const Component& c, std::vector<std::string>& problems) {
      Check(static_cast<const T&>(c), problems);
    };
    return *this;
  }
  template <class Base>
  TypeBuilder& base() {
    info_.base = &TypeOf<Base>::info();
    for (const FieldInfo& f : info_.base->fields) info_.fields.push_back(f);
    for (const OperationInfo& o : info_.base->operations) info_.operations.push_back(o);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
void register_component(const char* name);

// The reflected field `name` of `component` when it holds a V; nullptr when
// its type has no such field or the field holds another type. For code that
// knows a component only by its type name (TypeRegistry::find).
template <class V>
V* field_value(Component& component, std::string_view name);

}  // namespace engine

#include "engine/core/reflection.inl"
