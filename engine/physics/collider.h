#pragma once
// Colliders: the shapes of an object for contacts. A trigger collider only
// reports contacts (enter, stay every physics step while inside, exit); a
// solid one also collides. A collider moves with the nearest Rigidbody on its
// object or an ancestor (the object that carries its body); without one it
// is static.
#include "engine/core/reflection.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0.f};  // local offset of the shape, metres

  Rigidbody* attached_body() const;
  // The object that carries this collider's body, or its own object.
  GameObject& body_object() const;

  static void reflect_fields(TypeBuilder<Collider>& t);
  static void reflect(TypeBuilder<Collider>& t) { reflect_fields(t); }
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.f};  // metres
  static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres
  static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres
  float height = 2.f;   // metres, end to end
  int32_t direction = 1;  // axis: 0 x, 1 y, 2 z
  static void reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
