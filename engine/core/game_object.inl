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
