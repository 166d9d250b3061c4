#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Object(world.handles_), world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world_->activation_changed(*this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  const Vec3 p = position();
  const Quat r = rotation();
  world_->detach(*this);
  if (parent) world_->attach_child(*this, parent);
  else if (in_scene_) world_->roots_.push_back(this);
  if (keep_world) {
    set_position(p);
    set_rotation(r);
  }
  world_->activation_changed(*this);
}

GameObject* GameObject::find_child(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    if (GameObject* deeper = c->find_child(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Vec3 GameObject::position() const {
  if (!parent_) return local_position_;
  return Vec3(parent_->local_to_world() * glm::vec4(local_position_, 1.f));
}

Quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void GameObject::set_position(const Vec3& p) {
  set_local_position(parent_ ? Vec3(glm::inverse(parent_->local_to_world()) * glm::vec4(p, 1.f)) : p);
}

void GameObject::set_rotation(const Quat& r) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void GameObject::look_at(const Vec3& target) { set_rotation(look_rotation(target - position())); }

glm::mat4 GameObject::local_to_world() const {
  glm::mat4 local = glm::translate(glm::mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(glm::mat4(1.f), local_scale_);
  return parent_ ? parent_->local_to_world() * local : local;
}

Component* GameObject::get_component(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type().is_a(type)) return c.get();
  return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  ++world_->structure_version_;
  component->object_ = this;
  component->take_handle(world_->handles_);
  components_.push_back(std::move(component));
  return *components_.back();
}

Component& GameObject::add_component(const TypeInfo& type) {
  Component& c = attach(type.create());
  c.type_ = &type;
  c.hooks_ = type.hooks;
  if (active_in_hierarchy_) {
    world_->wake(c);
    world_->refresh_live(c);
  }
  return c;
}

}  // namespace engine
