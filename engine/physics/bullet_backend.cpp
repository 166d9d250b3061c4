#include "engine/physics/bullet_backend.h"

// Sections: conversions and shapes; records; sync (gather, bodies, colliders,
// vehicles, poses); step (forces, simulation, write-back, contacts); queries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_vehicle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheeled_vehicle.h"

namespace engine {

namespace {

// --- conversions and shapes ------------------------------------------------

btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat to_quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform to_bt(const Vec3& p, const Quat& r) { return btTransform(to_bt(glm::normalize(r)), to_bt(p)); }

uint64_t key_of(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
template <class T>
T* resolve(Handle h) {
  return static_cast<T*>(static_cast<Component*>(HandleTable::resolve(h)));
}

// Touching means overlapping for a trigger; two solids resting on each other
// sit within a hair of zero either way, which still counts.
constexpr float kSolidTouchSlop = 0.005f;  // metres of separation still counted as touching
constexpr float kWheelReach = 2.f;         // metres: around a chassis, what its wheels may stand on
constexpr float kPoseEpsilon = 1e-4f;      // metres: the game moved a dynamic body's object
constexpr float kMinDimension = 1e-3f;     // metres: shapes never collapse below this
constexpr float kMeshMargin = 0.01f;       // metres

// The object's scale in the world, as lengths along its own axes.
Vec3 world_scale(const GameObject& object) {
  Vec3 scale(1.f);
  for (const GameObject* o = &object; o; o = o->parent()) scale *= o->local_scale();
  return glm::abs(scale);
}

// Where a collider's shape sits: its object's pose, moved by `center`.
btTransform collider_pose(const Collider& c) {
  const GameObject& o = c.game_object();
  const Vec3 origin = Vec3(o.local_to_world() * Vec4(c.center, 1.f));
  return to_bt(origin, o.rotation());
}

enum class ShapeKind : uint8_t { None, Box, Sphere, Capsule, Mesh };

// Everything the Bullet shape is built from; a change rebuilds it.
struct ShapeKey {
  ShapeKind kind = ShapeKind::None;
  Vec3 dims{0.f};  // box half extents; sphere (r); capsule (r, end-to-end height); mesh scale
  int32_t axis = 1;
  uint32_t revision = 0;
  size_t count = 0;  // mesh: vertices and indices
  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// The collider's kind of shape, from its type (which never changes).
ShapeKind kind_of(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
  return ShapeKind::None;
}

// The key of collider `c` of kind `kind` (kind_of) on an object of world scale `scale`.
ShapeKey shape_key(const Collider& c, ShapeKind kind, const Vec3& scale) {
  ShapeKey key;
  switch (kind) {
    case ShapeKind::Box: {
      key.kind = ShapeKind::Box;
      key.dims = glm::max(glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f, Vec3(kMinDimension));
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      key.kind = ShapeKind::Sphere;
      key.dims = Vec3(std::max(std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z}), kMinDimension));
      break;
    }
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      key.kind = ShapeKind::Capsule;
      key.axis = std::clamp(capsule.direction, 0, 2);
      const int a = (key.axis + 1) % 3, b = (key.axis + 2) % 3;
      const float radius = std::max(std::abs(capsule.radius) * std::max(scale[a], scale[b]), kMinDimension);
      const float height = std::max(std::abs(capsule.height) * scale[key.axis], 2.f * radius);
      key.dims = Vec3(radius, height, 0.f);
      break;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      if (mesh.triangle_count() == 0) return key;
      key.kind = ShapeKind::Mesh;
      key.dims = scale;
      key.revision = mesh.revision();
      key.count = mesh.vertices.size() * 1000003u + mesh.triangles.size();
      break;
    }
    case ShapeKind::None: break;
  }
  return key;
}

// An object of a chain and its transform revision, to notice cheaply
// (without the matrix products) that a pose in the world may have changed.
struct PoseStamp {
  const GameObject* object = nullptr;
  uint32_t revision = 0;
  friend bool operator==(const PoseStamp&, const PoseStamp&) = default;
};

// True when `o` or an ancestor moved, turned or scaled since `chain` was
// stamped (or it was never stamped); stamps it anew.
bool chain_moved(const GameObject& o, std::vector<PoseStamp>& chain) {
  bool moved = false;
  size_t depth = 0;
  for (const GameObject* g = &o; g; g = g->parent(), ++depth) {
    const PoseStamp now{g, g->transform_revision()};
    if (depth == chain.size()) chain.push_back(now), moved = true;
    else if (!(chain[depth] == now)) chain[depth] = now, moved = true;
  }
  if (chain.size() != depth) chain.resize(depth), moved = true;
  return moved;
}

// --- records ----------------------------------------------------------------

struct BodyRecord;
struct ColliderRecord;

// What a Bullet collision object stands for (its user pointer): a body's
// solid shapes, or one collider standing alone (static, or a trigger).
struct Site {
  BodyRecord* body = nullptr;          // the body, or the one carrying this collider; null: static
  ColliderRecord* collider = nullptr;  // standing alone: that collider
};

Site* site_of(const btCollisionObject* object) {
  return object ? static_cast<Site*>(object->getUserPointer()) : nullptr;
}

struct ColliderRecord {
  Handle handle;
  uint32_t seen = 0;
  ShapeKind type = ShapeKind::None;  // of the collider's type
  std::vector<PoseStamp> chain;      // its object's, at the last sync
  Vec3 scale{1.f};                   // its object's in the world then
  Vec3 center{0.f};                  // the collider's centre then
  bool pose_dirty = true;            // the standing-alone object's pose is to be set
  ShapeKey key;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  bool trigger = false;
  BodyRecord* carrier = nullptr;  // live body that moves it
  bool child = false;             // a solid shape in the carrier's compound
  btTransform local = btTransform::getIdentity();  // child: pose in the carrier's frame
  std::unique_ptr<btCollisionObject> object;       // standing alone
  bool in_world = false;
  Site site;
};

struct BodyRecord {
  Handle handle;
  uint32_t seen = 0;
  uint64_t serial = 0;  // identity for the vehicles built on it
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // solid shapes, in compound order
  bool in_world = false;
  bool dirty = true;  // shapes or mass to rebuild
  bool kinematic = false;
  float mass = 1.f;
  bool placed = false;  // the object's pose has been read at least once
  Vec3 written_position{0.f};
  Quat written_rotation{1.f, 0.f, 0.f, 0.f};
  Site site;
};

// A static collider that is not a trigger; a kinematic body's compound of solid shapes.
bool static_solid(const Site& s) { return !s.body && s.collider && !s.collider->trigger; }
bool kinematic_shapes(const Site& s) { return s.body && !s.collider && s.body->kinematic; }

struct VehicleRecord {
  Handle car;
  uint32_t seen = 0;
  BodyRecord* body = nullptr;
  uint64_t body_serial = 0;
  std::unique_ptr<BulletVehicle> vehicle;
};

// Which pairs the broadphase keeps: at least one side moves, never two
// shapes of one body, never a body with no solid shape of its own, and never
// a kinematic body's solid shapes with a static solid (neither pushes the
// other; the game moves the kinematic body and its controller casts against
// the statics itself).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Site* a = site_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Site* b = site_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (!a->body && !b->body) return false;
    if (a->body && a->body == b->body) return false;
    if ((static_solid(*a) && kinematic_shapes(*b)) || (static_solid(*b) && kinematic_shapes(*a))) return false;
    const auto shapeless = [](const Site* s) { return !s->collider && s->body->children.empty(); };
    return !shapeless(a) && !shapeless(b);
  }
};

// Queries pass over triggers, shapeless bodies and the caller's own body.
bool query_skips(const btCollisionObject* object, const btCollisionObject* ignore) {
  if (object == ignore || !object->hasContactResponse()) return true;
  const Site* site = site_of(object);
  if (!site) return true;
  return ignore && site->body && site->body->body.get() == ignore;
}

// The collider behind one side of a contact or a hit: a standing-alone
// object's own, or the body's child shape at `index`.
Collider* collider_at(const btCollisionObject* object, int index) {
  const Site* site = site_of(object);
  if (!site) return nullptr;
  if (site->collider) return resolve<Collider>(site->collider->handle);
  const auto& children = site->body->children;
  if (index >= 0 && static_cast<size_t>(index) < children.size()) return resolve<Collider>(children[index]->handle);
  return children.size() == 1 ? resolve<Collider>(children[0]->handle) : nullptr;
}

// Within kPoseEpsilon and a hair of turn of each other.
bool same_pose(const btTransform& a, const btTransform& b) {
  return a.getOrigin().distance2(b.getOrigin()) < kPoseEpsilon * kPoseEpsilon &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-6f;
}

// What the wheels of a car are given: its command while live, a full brake otherwise.
DriveCommand drive_command(const WheeledVehicle& car) {
  return car.is_live() ? car.command() : DriveCommand{0.f, 1.f, car.command().steer};
}

bool is_trigger_site(const btCollisionObject* object) {
  const Site* site = site_of(object);
  return site && site->collider && site->collider->trigger;
}

}  // namespace

// ---------------------------------------------------------------------------

struct BulletBackend::Impl {
  Impl();
  ~Impl();

  // With `statics` off, colliders standing still without a body are taken
  // as they were at the last sync (the step after a query in the same step).
  void sync(World& world, bool statics = true);
  void step(World& world, float dt);
  void ensure_synced(World& world) {
    if (!synced_) sync(world);
  }

  // sync's parts; gather returns false when the lists still held
  bool gather(World& world);
  void sync_bodies();
  void sync_colliders(World& world, bool statics);
  void sweep();
  void rebuild(BodyRecord& record);
  void sync_vehicles(World& world);
  void sync_poses();

  BodyRecord* find_body(const Rigidbody* body) const {
    if (!body) return nullptr;
    auto it = body_index.find(key_of(body->handle()));
    return it == body_index.end() ? nullptr : it->second;
  }
  ColliderRecord* find_collider(const Collider& c) const {
    auto it = collider_index.find(key_of(c.handle()));
    return it == collider_index.end() ? nullptr : it->second;
  }
  void detach(ColliderRecord& record);
  void place(ColliderRecord& record, const Collider& collider);
  void build_shape(ColliderRecord& record, const Collider& collider);
  void destroy_body(BodyRecord& record);
  void warn_once(World& world, const Component& c, const std::string& what);
  const btCollisionObject* own_object(const Rigidbody* ignore) const {
    const BodyRecord* record = find_body(ignore);
    return record ? record->body.get() : nullptr;
  }
  void collect_pairs();

  // Bullet, in construction order (destroyed in reverse).
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  btEmptyShape empty_shape;
  PairFilter filter;

  std::vector<std::unique_ptr<BodyRecord>> bodies;  // in the order they were first seen
  std::unordered_map<uint64_t, BodyRecord*> body_index;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::unordered_map<uint64_t, ColliderRecord*> collider_index;
  std::vector<std::unique_ptr<VehicleRecord>> vehicles;
  std::unordered_map<uint64_t, VehicleRecord*> vehicle_index;

  // Reused every sync: what is live in the world now.
  std::vector<Rigidbody*> live_bodies;
  std::vector<Collider*> live_colliders;
  std::vector<Rigidbody*> live_carriers;         // per live collider: its attached_body()
  std::vector<ColliderRecord*> live_records;     // per live collider once looked up
  std::vector<std::pair<GameObject*, Rigidbody*>> walk;  // objects to gather, with the body above them
  std::vector<WheeledVehicle*> cars;  // on active objects, enabled or not
  std::vector<std::pair<Collider*, Collider*>> pairs;
  std::unordered_set<uint64_t> warned;

  uint32_t pass = 0;
  uint64_t next_serial = 1;
  // The world and its structure version the lists above were gathered from.
  const World* gathered_world = nullptr;
  uint64_t gathered_version = 0;
  bool synced_ = false;
  // Where solid colliders or bodies left the world or static ones moved this
  // step: a resting car there may have lost its ground, and Bullet wakes a
  // sleeping body only for what moves near it.
  std::vector<std::pair<btVector3, btVector3>> ground_changes;
  void ground_changed(const btCollisionObject& object);
  void wake_cars_on_changed_ground();
};

BulletBackend::Impl::Impl() {
  dynamics.setGravity(btVector3(0, kGravity, 0));
  // Static shapes' bounds are updated when they move (sync_poses), not every step.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

BulletBackend::Impl::~Impl() {
  vehicles.clear();
  for (auto& c : colliders) detach(*c);
  for (auto& b : bodies) destroy_body(*b);
  colliders.clear();
  bodies.clear();
}

void BulletBackend::Impl::warn_once(World& world, const Component& c, const std::string& what) {
  if (!warned.insert(key_of(c.handle())).second) return;
  world.log().error("physics: " + c.game_object().path() + ": " + what);
}

// --- sync ---------------------------------------------------------------------

void BulletBackend::Impl::sync(World& world, bool statics) {
  ++pass;
  const bool regathered = gather(world);
  sync_bodies();
  sync_colliders(world, statics || regathered);
  sweep();
  for (auto& b : bodies)
    if (b->dirty) rebuild(*b);
  sync_vehicles(world);
  sync_poses();
  dynamics.updateAabbs();
  synced_ = true;
}

bool BulletBackend::Impl::gather(World& world) {
  // The same live components as last time: the lists still hold.
  if (gathered_world == &world && gathered_version == world.structure_version()) return false;
  gathered_world = &world;
  gathered_version = world.structure_version();
  live_bodies.clear();
  live_colliders.clear();
  live_carriers.clear();
  cars.clear();
  walk.clear();
  for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) walk.emplace_back(*it, nullptr);
  while (!walk.empty()) {
    auto [o, body_above] = walk.back();
    walk.pop_back();
    if (!o->active_in_hierarchy()) continue;  // nor are its children
    // The nearest Rigidbody on the object or above it, live or not (Collider::attached_body).
    Rigidbody* carrier = o->get_component<Rigidbody>();
    if (!carrier) carrier = body_above;
    for (const auto& owned : o->components()) {
      Component* c = owned.get();
      if (!c->alive()) continue;
      if (auto* car = dynamic_cast<WheeledVehicle*>(c)) cars.push_back(car);
      if (!c->is_live()) continue;
      if (auto* body = dynamic_cast<Rigidbody*>(c)) {
        live_bodies.push_back(body);
      } else if (auto* collider = dynamic_cast<Collider*>(c)) {
        live_colliders.push_back(collider);
        live_carriers.push_back(carrier);
      }
    }
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk.emplace_back(*it, carrier);
  }
  live_records.assign(live_colliders.size(), nullptr);
  return true;
}

void BulletBackend::Impl::sync_bodies() {
  for (Rigidbody* rb : live_bodies) {
    BodyRecord* record = find_body(rb);
    if (!record) {
      auto made = std::make_unique<BodyRecord>();
      record = made.get();
      record->handle = rb->handle();
      record->serial = next_serial++;
      record->site.body = record;
      record->compound = std::make_unique<btCompoundShape>();
      btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &empty_shape, btVector3(1, 1, 1));
      record->body = std::make_unique<btRigidBody>(info);
      record->body->setUserPointer(&record->site);
      record->body->setActivationState(DISABLE_DEACTIVATION);
      record->body->setFlags(record->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body_index.emplace(key_of(record->handle), record);
      bodies.push_back(std::move(made));
    }
    record->seen = pass;
    const float mass = std::isfinite(rb->mass) ? std::max(rb->mass, 1e-3f) : 1.f;
    if (record->kinematic != rb->is_kinematic || record->mass != mass) {
      record->kinematic = rb->is_kinematic;
      record->mass = mass;
      record->dirty = true;
    }
  }
}

void BulletBackend::Impl::detach(ColliderRecord& record) {
  if (record.child && record.carrier) {
    auto& kids = record.carrier->children;
    kids.erase(std::remove(kids.begin(), kids.end(), &record), kids.end());
    record.carrier->dirty = true;
    // The compound must not keep a shape that is about to change or go.
    if (record.shape) record.carrier->compound->removeChildShape(record.shape.get());
  }
  if (record.in_world) {
    if (!record.trigger) ground_changed(*record.object);
    dynamics.removeCollisionObject(record.object.get());
  }
  record.in_world = false;
  record.child = false;
  record.carrier = nullptr;
  record.site.body = nullptr;
}

void BulletBackend::Impl::build_shape(ColliderRecord& record, const Collider& collider) {
  record.shape.reset();
  record.mesh.reset();
  const ShapeKey& key = record.key;
  switch (key.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(to_bt(key.dims));
      // The margin lies inside a box's extents; keep it thinner than the box.
      box->setMargin(std::min(0.04f, 0.2f * std::min({key.dims.x, key.dims.y, key.dims.z})));
      record.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: record.shape = std::make_unique<btSphereShape>(key.dims.x); break;
    case ShapeKind::Capsule: {
      const float radius = key.dims.x, straight = key.dims.y - 2.f * key.dims.x;
      if (key.axis == 0) record.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      else if (key.axis == 2) record.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      else record.shape = std::make_unique<btCapsuleShape>(radius, straight);
      break;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      auto triangles = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i < mesh.triangle_count(); ++i) {
        Vec3 a, b, c;
        if (!mesh.triangle(i, a, b, c)) continue;
        triangles->addTriangle(to_bt(a * key.dims), to_bt(b * key.dims), to_bt(c * key.dims), false);
      }
      if (triangles->getNumTriangles() == 0) break;
      auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      shape->setMargin(kMeshMargin);
      record.mesh = std::move(triangles);
      record.shape = std::move(shape);
      break;
    }
    case ShapeKind::None: break;
  }
}

void BulletBackend::Impl::place(ColliderRecord& record, const Collider& collider) {
  if (!record.shape) return;
  if (record.child) {
    record.carrier->children.push_back(&record);
    record.carrier->dirty = true;
    return;
  }
  if (!record.object) {
    record.object = std::make_unique<btCollisionObject>();
    record.object->setUserPointer(&record.site);
  }
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  int flags = record.carrier ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // A static shape sleeps: its bounds are updated only when it moves (sync_poses).
  object.setActivationState(record.carrier ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const btTransform pose = collider_pose(collider);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  record.pose_dirty = false;
  record.site.body = record.carrier;
  dynamics.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  record.in_world = true;
}

void BulletBackend::Impl::sync_colliders(World& world, bool statics) {
  for (size_t i = 0; i < live_colliders.size(); ++i) {
    Collider* c = live_colliders[i];
    ColliderRecord* known = live_records[i];
    if (!statics && known && !known->carrier && !live_carriers[i]) {
      known->seen = pass;
      continue;
    }
    if (!known) {
      // First look since the gather: nothing about its pose is taken as known.
      known = find_collider(*c);
      if (known) known->chain.clear();
    }
    const ShapeKind type = known ? known->type : kind_of(*c);
    // Only a moved object (or ancestor) can have a new scale or pose.
    const bool moved_in_world = !known || chain_moved(c->game_object(), known->chain);
    const Vec3 scale = moved_in_world ? world_scale(c->game_object()) : known->scale;
    ShapeKey key = shape_key(*c, type, scale);
    if (key.kind == ShapeKind::None) {  // no shape: left out, swept below
      live_records[i] = nullptr;
      continue;
    }
    Rigidbody* rb = live_carriers[i];
    BodyRecord* carrier = rb && rb->is_live() ? find_body(rb) : nullptr;
    if (key.kind == ShapeKind::Mesh && carrier) {
      warn_once(world, *c, "a MeshCollider is static only; it does not move with the Rigidbody");
      carrier = nullptr;
    }
    const bool child = carrier && !c->is_trigger;

    ColliderRecord* record = known;
    if (!record) {
      auto made = std::make_unique<ColliderRecord>();
      record = made.get();
      record->handle = c->handle();
      record->site.collider = record;
      collider_index.emplace(key_of(record->handle), record);
      colliders.push_back(std::move(made));
      record->key.kind = ShapeKind::None;
      record->type = type;
      chain_moved(c->game_object(), record->chain);
    }
    record->seen = pass;
    live_records[i] = record;
    const bool pose_changed = moved_in_world || record->center != c->center;
    record->scale = scale;
    record->center = c->center;
    record->pose_dirty = record->pose_dirty || pose_changed;

    const bool reshape = !(record->key == key);
    const bool moved = record->carrier != carrier || record->trigger != c->is_trigger || record->child != child;
    if (reshape || moved) {
      detach(*record);
      if (reshape) {
        record->key = key;
        build_shape(*record, *c);
      }
      record->trigger = c->is_trigger;
      record->carrier = carrier;
      record->child = child;
      if (child) {
        const GameObject& body_object = rb->game_object();
        const btTransform body_pose = to_bt(body_object.position(), body_object.rotation());
        record->local = body_pose.inverse() * collider_pose(*c);
      }
      place(*record, *c);
      continue;
    }
    if (record->child && pose_changed) {
      // A shape that moved within its body (a child object the game moved).
      const GameObject& body_object = rb->game_object();
      const btTransform local =
          to_bt(body_object.position(), body_object.rotation()).inverse() * collider_pose(*c);
      if (!same_pose(local, record->local)) {
        record->local = local;
        record->carrier->dirty = true;
      }
    }
  }
}

void BulletBackend::Impl::destroy_body(BodyRecord& record) {
  for (auto& v : vehicles) {
    if (v->body == &record) {
      v->vehicle.reset();
      v->body = nullptr;
    }
  }
  for (ColliderRecord* child : record.children) {
    child->child = false;
    child->carrier = nullptr;
  }
  record.children.clear();
  if (record.in_world) {
    ground_changed(*record.body);
    dynamics.removeRigidBody(record.body.get());
  }
  record.in_world = false;
}

void BulletBackend::Impl::sweep() {
  // Colliders first, so a body's compound lets go of their shapes before
  // they are freed.
  for (auto& c : colliders) {
    if (c->seen == pass) continue;
    detach(*c);
    collider_index.erase(key_of(c->handle));
    c.reset();
  }
  std::erase_if(colliders, [](const auto& c) { return !c; });

  for (auto& b : bodies) {
    if (b->seen == pass) continue;
    // A live collider's carrier was worked out again above, so none names
    // this body; should one still, it is built afresh next time.
    for (auto& c : colliders) {
      if (c->carrier != b.get()) continue;
      detach(*c);
      c->key = ShapeKey{};
    }
    destroy_body(*b);
    body_index.erase(key_of(b->handle));
    b.reset();
  }
  std::erase_if(bodies, [](const auto& b) { return !b; });
}

void BulletBackend::Impl::rebuild(BodyRecord& record) {
  btRigidBody& body = *record.body;
  if (record.in_world) dynamics.removeRigidBody(&body);

  // A fresh compound, children in order, so a contact's child index is our index.
  record.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(record.children.size()));
  for (ColliderRecord* child : record.children) record.compound->addChildShape(child->local, child->shape.get());
  const bool shapeless = record.children.empty();
  body.setCollisionShape(shapeless ? static_cast<btCollisionShape*>(&empty_shape) : record.compound.get());

  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (shapeless) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (record.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0.f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(1, 1, 1);
    if (shapeless) inertia *= record.mass / 6.f;  // a unit cube's
    else record.compound->calculateLocalInertia(record.mass, inertia);
    body.setMassProps(record.mass, inertia);
    // Fast bodies must not pass through thin walls between two steps.
    btVector3 lo, hi;
    if (!shapeless) {
      record.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 extent = hi - lo;
      const float smallest = std::min({extent.x(), extent.y(), extent.z()});
      body.setCcdMotionThreshold(0.5f * smallest);
      body.setCcdSweptSphereRadius(0.4f * smallest);
    }
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setActivationState(DISABLE_DEACTIVATION);
  dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  record.in_world = true;
  record.dirty = false;
}

void BulletBackend::Impl::sync_vehicles(World& world) {
  for (WheeledVehicle* car : cars) {
    auto it = vehicle_index.find(key_of(car->handle()));
    VehicleRecord* record = it == vehicle_index.end() ? nullptr : it->second;
    if (!record) {
      auto made = std::make_unique<VehicleRecord>();
      record = made.get();
      record->car = car->handle();
      vehicle_index.emplace(key_of(record->car), record);
      vehicles.push_back(std::move(made));
    }
    record->seen = pass;
    Rigidbody* rb = car->game_object().get_component<Rigidbody>();
    BodyRecord* body = rb && rb->is_live() ? find_body(rb) : nullptr;
    if (!rb) warn_once(world, *car, "a " + car->type().name + " needs a Rigidbody on its object");
    if (!body) {
      record->vehicle.reset();
      record->body = nullptr;
      continue;
    }
    const VehicleSettings settings = VehicleSettings::of(*car, body->mass);
    if (!record->vehicle || record->body != body || record->body_serial != body->serial ||
        !(record->vehicle->settings() == settings)) {
      record->vehicle.reset();
      record->vehicle = std::make_unique<BulletVehicle>(dynamics, *body->body, settings);
      record->body = body;
      record->body_serial = body->serial;
    }
    record->vehicle->set_simulated(!body->kinematic);
  }
  for (auto& v : vehicles) {
    if (v->seen == pass) continue;
    vehicle_index.erase(key_of(v->car));
    v.reset();
  }
  std::erase_if(vehicles, [](const auto& v) { return !v; });
}

void BulletBackend::Impl::sync_poses() {
  for (auto& record : bodies) {
    auto* rb = resolve<Rigidbody>(record->handle);
    if (!rb) continue;
    const GameObject& o = rb->game_object();
    const Vec3 position = o.position();
    const Quat rotation = o.rotation();
    btRigidBody& body = *record->body;
    const btTransform pose = to_bt(position, rotation);
    if (record->kinematic) {
      // Moved by the game: Bullet derives its push from the last step's pose,
      // unless it jumped (a placement).
      const bool jumped = !record->placed || body.getInterpolationWorldTransform().getOrigin().distance(
                                                 pose.getOrigin()) > kTeleportDistance;
      body.setWorldTransform(pose);
      if (jumped) body.setInterpolationWorldTransform(pose);
    } else {
      const bool moved = !record->placed || glm::distance(position, record->written_position) > kPoseEpsilon ||
                         std::abs(glm::dot(rotation, record->written_rotation)) < 1.f - 1e-6f;
      if (moved) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);  // a resting car moved by the game
        record->written_position = position;
        record->written_rotation = rotation;
      }
    }
    record->placed = true;
  }
  for (auto& record : colliders) {
    if (!record->in_world || !record->pose_dirty) continue;
    record->pose_dirty = false;
    if (auto* c = resolve<Collider>(record->handle)) {
      // A fresh look after the world's structure changed finds most in place.
      const btTransform pose = collider_pose(*c);
      if (same_pose(record->object->getWorldTransform(), pose)) continue;
      if (!record->trigger) ground_changed(*record->object);
      record->object->setWorldTransform(pose);
      dynamics.updateSingleAabb(record->object.get());
      if (!record->trigger) ground_changed(*record->object);
    }
  }
}

// --- step -------------------------------------------------------------------

void BulletBackend::Impl::step(World& world, float dt) {
  // A query in this step's hooks has just looked at every static collider.
  sync(world, !synced_);

  for (auto& record : bodies) {
    auto* rb = resolve<Rigidbody>(record->handle);
    if (!rb) continue;
    btRigidBody& body = *record->body;
    if (!record->kinematic) {
      // Drag as a per-step damping: the share of speed lost each step.
      const float keep = std::max(0.f, 1.f - std::max(rb->drag, 0.f) * dt);
      const float keep_turn = std::max(0.f, 1.f - std::max(rb->angular_drag, 0.f) * dt);
      body.setLinearVelocity(to_bt(rb->velocity * keep));
      body.setAngularVelocity(to_bt(rb->angular_velocity * keep_turn));
      body.setGravity(btVector3(0, rb->use_gravity ? kGravity : 0.f, 0));
      body.applyCentralForce(to_bt(rb->pending_force()));
      body.applyTorque(to_bt(rb->pending_torque()));
    }
    rb->clear_pending();
  }
  wake_cars_on_changed_ground();
  for (auto& v : vehicles) {
    if (!v->vehicle || !v->vehicle->simulated()) continue;
    auto* car = resolve<WheeledVehicle>(v->car);
    if (!car) continue;
    v->vehicle->drive(drive_command(*car), *car, dt);
  }

  dynamics.stepSimulation(dt, 0);

  for (auto& v : vehicles) {
    if (!v->vehicle || !v->vehicle->simulated()) continue;
    if (auto* car = resolve<WheeledVehicle>(v->car)) v->vehicle->settle(drive_command(*car), dt);
  }

  for (auto& record : bodies) {
    auto* rb = resolve<Rigidbody>(record->handle);
    if (!rb) continue;
    const btRigidBody& body = *record->body;
    if (!record->kinematic) {
      const btTransform& pose = body.getWorldTransform();
      GameObject& o = rb->game_object();
      o.set_position_and_rotation(to_vec(pose.getOrigin()), glm::normalize(to_quat(pose.getRotation())));
      record->written_position = o.position();
      record->written_rotation = o.rotation();
    }
    rb->velocity = to_vec(body.getLinearVelocity());
    rb->angular_velocity = to_vec(body.getAngularVelocity());
  }
  for (WheeledVehicle* car : cars) {
    auto it = vehicle_index.find(key_of(car->handle()));
    const VehicleRecord* record = it == vehicle_index.end() ? nullptr : it->second;
    car->set_vehicle_report(record && record->vehicle ? record->vehicle->report() : VehicleReport{});
  }
  collect_pairs();
  synced_ = false;  // the game may change the world before the next query
}

void BulletBackend::Impl::ground_changed(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  ground_changes.emplace_back(lo, hi);
}

void BulletBackend::Impl::wake_cars_on_changed_ground() {
  if (ground_changes.empty()) return;
  for (auto& v : vehicles) {
    if (!v->vehicle || !v->vehicle->resting()) continue;
    btVector3 lo, hi;
    v->vehicle->chassis().getAabb(lo, hi);
    const btVector3 reach(kWheelReach, kWheelReach, kWheelReach);
    lo -= reach;
    hi += reach;
    for (const auto& [changed_lo, changed_hi] : ground_changes) {
      if (TestAabbAgainstAabb2(lo, hi, changed_lo, changed_hi)) {
        v->vehicle->wake();
        break;
      }
    }
  }
  ground_changes.clear();
}

void BulletBackend::Impl::collect_pairs() {
  pairs.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const bool trigger = is_trigger_site(a) || is_trigger_site(b);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& point = m->getContactPoint(j);
      const float distance = point.getDistance();
      if (trigger ? distance >= 0.f : distance > kSolidTouchSlop) continue;
      Collider* ca = collider_at(a, point.m_index0);
      Collider* cb = collider_at(b, point.m_index1);
      if (!ca || !cb || ca == cb) continue;
      if (!pairs.empty() && pairs.back() == std::pair{ca, cb}) continue;
      pairs.emplace_back(ca, cb);
    }
  }
}

// ---------------------------------------------------------------------------

BulletBackend::BulletBackend() : impl_(std::make_unique<Impl>()) {}
BulletBackend::~BulletBackend() = default;

void BulletBackend::step(World& world, float dt) { impl_->step(world, dt); }

void BulletBackend::touching_pairs(std::vector<std::pair<Collider*, Collider*>>& out) {
  out.insert(out.end(), impl_->pairs.begin(), impl_->pairs.end());
}

void BulletBackend::sync(World& world) { impl_->sync(world); }

size_t BulletBackend::body_count() const { return impl_->bodies.size(); }

size_t BulletBackend::collider_count() const {
  return static_cast<size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                           [](const auto& c) { return c->in_world || c->child; }));
}

bool BulletBackend::simulates(const Collider& collider) const {
  const ColliderRecord* record = impl_->find_collider(collider);
  return record && (record->in_world || record->child);
}

bool BulletBackend::simulates(const Rigidbody& body) const { return impl_->find_body(&body) != nullptr; }

size_t BulletBackend::vehicle_count() const {
  return static_cast<size_t>(std::count_if(impl_->vehicles.begin(), impl_->vehicles.end(),
                                           [](const auto& v) { return v->vehicle && v->vehicle->simulated(); }));
}

size_t BulletBackend::resting_vehicle_count() const {
  return static_cast<size_t>(std::count_if(impl_->vehicles.begin(), impl_->vehicles.end(), [](const auto& v) {
    return v->vehicle && v->vehicle->simulated() && v->vehicle->resting();
  }));
}

// --- queries ------------------------------------------------------------------

namespace {

struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !query_skips(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    child_ = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }
  const btCollisionObject* ignore_;
  int child_ = -1;
};

struct SweepQuery final : btCollisionWorld::ClosestConvexResultCallback {
  SweepQuery(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestConvexResultCallback(from, to), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !query_skips(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
    child_ = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }
  const btCollisionObject* ignore_;
  int child_ = -1;
};

// The deepest overlap of the query object: the way out and how far.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
  DeepestContact(const btCollisionObject& self, const btCollisionObject* ignore) : self_(self), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !query_skips(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore_);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float distance = point.getDistance();
    if (distance < depth) {
      depth = distance;
      // The normal lies on B and points toward A.
      out = a->getCollisionObject() == &self_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    }
    return 0.f;
  }
  const btCollisionObject& self_;
  const btCollisionObject* ignore_;
  float depth = 0.f;
  btVector3 out{0, 0, 0};
};

btCapsuleShape capsule_shape(const CapsuleQuery& capsule) {
  const float radius = std::max(capsule.radius, kMinDimension);
  return btCapsuleShape(radius, std::max(capsule.height - 2.f * radius, 0.f));
}

}  // namespace

PhysicsHit BulletBackend::raycast(World& world, const Vec3& from, const Vec3& to, const Rigidbody* ignore) {
  impl_->ensure_synced(world);
  PhysicsHit hit;
  if (glm::distance(from, to) < 1e-6f) return hit;
  RayQuery query(to_bt(from), to_bt(to), impl_->own_object(ignore));
  impl_->dynamics.rayTest(to_bt(from), to_bt(to), query);
  if (!query.hasHit()) return hit;
  hit.hit = true;
  hit.fraction = query.m_closestHitFraction;
  hit.point = to_vec(query.m_hitPointWorld);
  hit.normal = glm::normalize(to_vec(query.m_hitNormalWorld));
  hit.collider = collider_at(query.m_collisionObject, query.child_);
  return hit;
}

PhysicsHit BulletBackend::sweep_capsule(World& world, const CapsuleQuery& capsule, const Vec3& to_center,
                                        const Rigidbody* ignore) {
  impl_->ensure_synced(world);
  PhysicsHit hit;
  if (glm::distance(capsule.center, to_center) < 1e-6f) return hit;
  const btCapsuleShape shape = capsule_shape(capsule);
  const btTransform from = to_bt(capsule.center, Quat(1.f, 0.f, 0.f, 0.f));
  const btTransform to = to_bt(to_center, Quat(1.f, 0.f, 0.f, 0.f));
  SweepQuery query(from.getOrigin(), to.getOrigin(), impl_->own_object(ignore));
  impl_->dynamics.convexSweepTest(&shape, from, to, query);
  if (!query.hasHit()) return hit;
  hit.hit = true;
  hit.fraction = query.m_closestHitFraction;
  hit.point = to_vec(query.m_hitPointWorld);
  const btVector3 normal = query.m_hitNormalWorld;
  hit.normal = normal.length2() > 0.f ? to_vec(normal.normalized()) : Vec3(0.f);
  hit.collider = collider_at(query.m_hitCollisionObject, query.child_);
  return hit;
}

Vec3 BulletBackend::capsule_depenetration(World& world, const CapsuleQuery& capsule, const Rigidbody* ignore) {
  impl_->ensure_synced(world);
  btCapsuleShape shape = capsule_shape(capsule);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  const btCollisionObject* own = impl_->own_object(ignore);
  Vec3 total(0.f);
  for (int pass = 0; pass < 4; ++pass) {
    probe.setWorldTransform(to_bt(capsule.center + total, Quat(1.f, 0.f, 0.f, 0.f)));
    DeepestContact deepest(probe, own);
    impl_->dynamics.contactTest(&probe, deepest);
    if (deepest.depth > -1e-4f) break;
    total += to_vec(deepest.out) * -deepest.depth;
  }
  return total;
}

BulletBackend* bullet_backend(const World& world) {
  auto* physics = world.system<PhysicsWorld>();
  return physics ? dynamic_cast<BulletBackend*>(physics->backend()) : nullptr;
}

}  // namespace engine
