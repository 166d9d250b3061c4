#pragma once
// Colliders: the shapes of an object for contacts. A trigger collider only
// reports contacts (enter, stay every physics step while inside, exit); a
// solid one also collides. A collider moves with the nearest Rigidbody on its
// object or an ancestor (the object that carries its body); without one it
// is static.
#include <cstdint>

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

// The world-space box around a box, sphere or capsule collider's shape (its
// object's pose and scale applied); false for other shapes.
bool collider_world_bounds(const Collider& collider, Vec3& lo, Vec3& hi);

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

// A static surface of triangles (ground, roads, ramps, buildings), in the
// object's own frame and scaled with it. It never moves with a body: on an
// object that has one it is left out (logged once). Triangles are
// `triangles` taken three indices at a time into `vertices`; with no indices,
// every three vertices make one. Index triples that point past the vertices
// are skipped. The simulation copies the data when it first sees the collider;
// call mark_changed() after editing it in place.
class MeshCollider : public Collider {
 public:
  List<Vec3> vertices;      // metres, object frame
  List<int32_t> triangles;  // three indices per triangle; empty: consecutive vertex triples

  void mark_changed() { ++revision_; }
  uint32_t revision() const { return revision_; }
  size_t triangle_count() const;
  // The corners of triangle i (i < triangle_count()); false when an index is out of range.
  bool triangle(size_t i, Vec3& a, Vec3& b, Vec3& c) const;

  // Appends the two triangles of a quad a-b-c-d (counter-clockwise seen from its front).
  void add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

  static void reflect(TypeBuilder<MeshCollider>& t);

 private:
  uint32_t revision_ = 0;
};

}  // namespace engine
