#pragma once
// Template members of GameObject; included by component.h.

namespace engine {

template <class T>
T* GameObject::get_component() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* match = dynamic_cast<T*>(c.get())) return match;
  }
  return nullptr;
}

template <class T>
T* GameObject::get_component_in_children() const {
  if (T* own = get_component<T>()) return own;
  for (GameObject* child : children_) {
    if (T* found = child->get_component_in_children<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine

namespace engine {

// The component T on the object `ref` names; a missing object or component
// is a missing reference of that field.
template <class T>
T& require_component(const Ref<GameObject>& ref) {
  T* c = ref->get_component<T>();
  if (!c) throw MissingReference(&ref);
  return *c;
}

// Child `index` of the object `ref` names, or a missing reference of that field.
inline GameObject& require_child(const Ref<GameObject>& ref, size_t index) {
  GameObject* c = ref->child(index);
  if (!c) throw MissingReference(&ref);
  return *c;
}

}  // namespace engine
