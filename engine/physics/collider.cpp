/*
 * Answers geometric questions about colliders: which body carries one, what world box surrounds
 * it, and which triangles a mesh holds. Body lookup climbs the object hierarchy, while bounds push
 * a local box through the object's full transform. Mesh data has two layouts, indexed or
 * consecutive vertex triples, and whether the index list is empty decides which one the mesh
 * methods use.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attached_body() const {
  for (GameObject* o = &game_object(); o; o = o->parent())
    if (auto* body = o->get_component<Rigidbody>()) return body;
  return nullptr;
}

GameObject& Collider::body_object() const {
  Rigidbody* body = attached_body();
  // With no body this equals the collider's own object, so PhysicsWorld::deliver sees two equal
  // targets and calls its components once.
  return body ? body->game_object() : game_object();
}

namespace {
// World bounds of a local box around `center` of half extents `half`.
void world_box(const GameObject& object, const Vec3& center, const Vec3& half, Vec3& lo, Vec3& hi) {
  const glm::mat4 to_world = object.local_to_world();
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner pick the signs: 5 (binary 101) gives +x, -y, +z. All eight are needed
    // because a rotation can make any corner the extreme one.
    const Vec3 offset((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y, (corner & 4) ? half.z : -half.z);
    const Vec3 p(to_world * glm::vec4(center + offset, 1.f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}
}  // namespace

bool collider_world_bounds(const Collider& c, Vec3& lo, Vec3& hi) {
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    world_box(c.game_object(), c.center, glm::abs(box->size) * 0.5f, lo, hi);
    return true;
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    world_box(c.game_object(), c.center, Vec3(std::abs(sphere->radius)), lo, hi);
    return true;
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    Vec3 half(std::abs(capsule->radius));
    const int axis = std::clamp(capsule->direction, 0, 2);
    // Height runs end to end, so radius 0.5 and height 2 give a half extent of 1 along the axis. A
    // height below the diameter leaves the radius in force.
    half[axis] = std::max(half[axis], std::abs(capsule->height) * 0.5f);
    world_box(c.game_object(), c.center, half, lo, hi);
    return true;
  }
  return false;
}

void Collider::reflect_fields(TypeBuilder<Collider>& t) {
  t.field<&Collider::is_trigger>("is_trigger").field<&Collider::center>("center");
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field<&BoxCollider::size>("size"); }

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>().field<&SphereCollider::radius>("radius");
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>()
      .field<&CapsuleCollider::radius>("radius")
      .field<&CapsuleCollider::height>("height")
      .field<&CapsuleCollider::direction>("direction");
}

size_t MeshCollider::triangle_count() const {
  return triangles.empty() ? vertices.size() / 3 : triangles.size() / 3;
}

bool MeshCollider::triangle(size_t i, Vec3& a, Vec3& b, Vec3& c) const {
  const auto vertex = [this](size_t index, Vec3& out) {
    if (index >= vertices.size()) return false;
    out = vertices[static_cast<long>(index)];
    return true;
  };
  // On false, corners ahead of the bad one have already been written.
  if (triangles.empty()) return vertex(3 * i, a) && vertex(3 * i + 1, b) && vertex(3 * i + 2, c);
  const auto index = [this](size_t k) {
    const int32_t v = triangles[static_cast<long>(k)];
    // SIZE_MAX makes a negative index fail the range check in vertex.
    return v < 0 ? SIZE_MAX : static_cast<size_t>(v);
  };
  return vertex(index(3 * i), a) && vertex(index(3 * i + 1), b) && vertex(index(3 * i + 2), c);
}

void MeshCollider::add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // Once any index exists, triangle() ignores unindexed vertices, so the earlier triples would
  // vanish.
  if (triangles.empty() && !vertices.empty()) {
    // Consecutive triples so far: give them explicit indices first.
    for (size_t i = 0; i < vertices.size(); ++i) triangles.push_back(static_cast<int32_t>(i));
  }
  const auto first = static_cast<int32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // With four vertices already present this adds 4,5,6 and 4,6,7, both wound like the quad.
  triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  mark_changed();
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  t.base<Collider>().field<&MeshCollider::vertices>("vertices").field<&MeshCollider::triangles>("triangles");
}

}  // namespace engine
