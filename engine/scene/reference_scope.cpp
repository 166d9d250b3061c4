/*
 * Collects references while a file is read and fills them in afterwards. The defer functions only
 * store where a value must go; resolve then looks the paths up among the file's roots and ids,
 * writes the fields and checks the bindings. What is not found moves to the outer scope, if any,
 * and waits for that scope's resolve. The field and binding addresses are kept as raw pointers, so
 * they must stay valid until then, or be dropped with forget.
 */
#include "engine/scene/reference_scope.h"

#include <algorithm>

namespace engine {

std::string ReferenceScope::path_in_file(const GameObject& object) const {
  std::string path = object.name();
  // Stops below base_, which belongs to the file outside: for a Handle in Door, read under Room,
  // the path is "Door/Handle".
  for (const GameObject* o = object.parent(); o && o != base_; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

void ReferenceScope::defer_object_ref(const std::string& path, int line, std::string where, Ref<GameObject>* field) {
  object_refs_.push_back({path, line, std::move(where), field, file_});
}

void ReferenceScope::defer_component_ref(const std::string& path, int line, std::string where, void* field,
                                         const TypeInfo& type, void (*assign)(void*, Component*)) {
  component_refs_.push_back({path, line, std::move(where), field, &type, assign, file_});
}

void ReferenceScope::defer_binding(std::optional<std::string> arg_text, int line, std::string where,
                                   Binding* binding, bool names_target) {
  bindings_.push_back({std::move(arg_text), line, std::move(where), binding, names_target, file_});
}

// Matches by address, not by path: locate tells whether a pending address lies in the field, so
// entries inside a list or struct go too. The text it writes is not needed.
void ReferenceScope::forget(const FieldInfo& info, const void* field) {
  std::string unused;
  auto within = [&](const void* address) { return info.locate(field, address, unused); };
  std::erase_if(object_refs_, [&](const PendingObjectRef& r) { return within(r.field); });
  std::erase_if(component_refs_, [&](const PendingComponentRef& r) { return within(r.field); });
  std::erase_if(bindings_, [&](const PendingBinding& b) { return within(&b.binding->target); });
}

GameObject* ReferenceScope::find(const std::string& path) const {
  if (!path.empty() && path[0] == '#') {
    auto it = ids_.find(path.substr(1));
    return it == ids_.end() ? nullptr : it->second;
  }
  const size_t slash = path.find('/');
  // Without a slash, substr takes the whole path as the head.
  const std::string head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root;
    // Roots may share a name, so a failed search goes on to the next one. "Door/Handle" looks for
    // "Handle" under each root named "Door" until one has it.
    if (GameObject* found = root->find_child(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// References go first because a binding's target may be one of them and the checks read it. The
// lists are emptied at the end, as entries passed outwards are left there in a moved-from state.
void ReferenceScope::resolve() {
  resolve_refs();
  resolve_bindings();
  object_refs_.clear();
  component_refs_.clear();
  bindings_.clear();
}

void ReferenceScope::resolve_refs() {
  for (PendingObjectRef& r : object_refs_) {
    GameObject* target = find(r.path);
    if (!target && outer_) {
      // The field is not written here; the scope that finds the target, or the outermost one, does
      // that.
      outer_->object_refs_.push_back(std::move(r));
      continue;
    }
    if (!target) problem(r.file, r.line, r.where + ": unresolved reference '" + r.path + "'");
    *r.field = target;
  }
  for (PendingComponentRef& r : component_refs_) {
    GameObject* target = find(r.path);
    if (!target && outer_) {
      outer_->component_refs_.push_back(std::move(r));
      continue;
    }
    // An object that is found but lacks the component ends the search: this is reported here, not
    // passed outwards, and the field gets nullptr.
    Component* c = target ? target->get_component(*r.type) : nullptr;
    if (!target) problem(r.file, r.line, r.where + ": unresolved reference '" + r.path + "'");
    else if (!c) problem(r.file, r.line, r.where + ": object '" + r.path + "' has no " + r.type->name);
    r.assign(r.field, c);
  }
}

void ReferenceScope::resolve_bindings() {
  for (PendingBinding& b : bindings_) {
    Binding& binding = *b.binding;
    const std::string where = b.where + ": binding " + binding.component + "." + binding.operation;
    GameObject* target = binding.target.get();
    if (!target && b.names_target && outer_) {
      outer_->bindings_.push_back(std::move(b));  // its target goes outwards too
      continue;
    }
    // When the target was named, the failed reference has already been reported, so a second
    // problem is held back.
    if (!target) {
      if (!b.names_target) problem(b.file, b.line, where + " has no target");
      continue;
    }
    const TypeInfo* type = TypeRegistry::get().find(binding.component);
    if (!type) {
      problem(b.file, b.line, where + ": unknown component type '" + binding.component + "'");
      continue;
    }
    if (!target->get_component(*type)) {
      problem(b.file, b.line, where + ": '" + target->path() + "' has no " + binding.component);
      continue;
    }
    const OperationInfo* op = type->operation(binding.operation);
    if (!op) {
      problem(b.file, b.line, where + ": " + binding.component + " has no operation '" + binding.operation + "'");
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
        if (given && b.arg_text) binding.arg = *b.arg_text;
        ok = given;
        break;
    }
    if (!ok) {
      // Indexed by ArgKind, so the order must follow the enum's values.
      static const char* kNames[] = {"no argument", "an int argument", "a bool argument", "a text argument"};
      problem(b.file, b.line, where + " takes " + kNames[static_cast<int>(op->arg)]);
    }
  }
}

}  // namespace engine
