#pragma once
// GameObject: name, tag, own active flag, parent and ordered children, a
// transform and its components. Active in the scene = its own flag and every
// ancestor's are set. Objects are created, copied and destroyed by the World.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class World;
struct TypeInfo;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // --- activation -------------------------------------------------------
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Runs the enable/disable hooks of every component whose liveness changes.
  void set_active(bool active);

  // Kept across scene loads (a root object only, as loads replace roots).
  bool keep_across_loads() const { return keep_; }
  void set_keep_across_loads(bool keep) { keep_ = keep; }
  // Not in the scene: a stored object's template. Never active, never found.
  bool is_prototype() const { return prototype_; }

  // --- hierarchy --------------------------------------------------------
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Reparents, keeping the world pose when `keep_world` is set.
  void set_parent(GameObject* parent, bool keep_world = true);
  // Direct child or a path "a/b/c" below this object.
  GameObject* find_child(std::string_view path) const;
  // Path from the scene root, "Root/Child/Leaf".
  std::string path() const;
  GameObject* root();

  // --- transform --------------------------------------------------------
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) { local_position_ = p, ++transform_revision_; }
  void set_local_rotation(const Quat& r) { local_rotation_ = r, ++transform_revision_; }
  void set_local_scale(const Vec3& s) { local_scale_ = s, ++transform_revision_; }
  // Counts the writes to the local transform: a system that caches a pose
  // in the world compares the revisions of the object and its ancestors.
  uint32_t transform_revision() const { return transform_revision_; }

  Vec3 position() const;
  Quat rotation() const;
  void set_position(const Vec3& world_position);
  void set_rotation(const Quat& world_rotation);
  void set_position_and_rotation(const Vec3& p, const Quat& r) {
    set_position(p);
    set_rotation(r);
  }
  Vec3 euler_angles() const { return euler_deg_from_quat(rotation()); }
  void set_euler_angles(const Vec3& deg) { set_rotation(quat_from_euler_deg(deg)); }
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void translate(const Vec3& world_delta) { set_position(position() + world_delta); }
  // Rotates about the object's own axes by `euler_deg`.
  void rotate(const Vec3& euler_deg) { set_local_rotation(local_rotation_ * quat_from_euler_deg(euler_deg)); }
  void look_at(const Vec3& world_target);
  glm::mat4 local_to_world() const;

  // --- components -------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_children() const;
  Component* get_component(const TypeInfo& type) const;
  template <class T>
  T& add_component();
  Component& add_component(const TypeInfo& type);

 private:
  friend class World;
  Component& attach(std::unique_ptr<Component> component);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the World places it in the scene
  bool keep_ = false;
  bool prototype_ = false;
  bool destroyed_ = false;
  bool in_scene_ = false;  // placed: its hierarchy takes part in activation
  size_t storage_index_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  uint32_t transform_revision_ = 0;
  Vec3 local_position_{0.f};
  Quat local_rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 local_scale_{1.f};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

