#include "engine/physics/collider.h"

#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attached_body() const {
  for (GameObject* o = &game_object(); o; o = o->parent())
    if (auto* body = o->get_component<Rigidbody>()) return body;
  return nullptr;
}

GameObject& Collider::body_object() const {
  Rigidbody* body = attached_body();
  return body ? body->game_object() : game_object();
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

}  // namespace engine
