#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace engine {

namespace {
enum Event { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter };
constexpr const char* kEventNames[] = {"on_trigger_enter", "on_trigger_stay", "on_trigger_exit", "on_collision_enter"};

Collider* resolve(Handle h) { return static_cast<Collider*>(HandleTable::resolve(h)); }
bool live(const Collider* c) { return c && c->is_live(); }
}  // namespace

void PhysicsWorld::begin_contact(Collider& a, Collider& b) {
  const Pair pair{a.handle(), b.handle(), a.is_trigger || b.is_trigger};
  if (std::find(manual_.begin(), manual_.end(), pair) == manual_.end()) manual_.push_back(pair);
}

void PhysicsWorld::end_contact(Collider& a, Collider& b) {
  const Pair pair{a.handle(), b.handle(), false};
  manual_.erase(std::remove(manual_.begin(), manual_.end(), pair), manual_.end());
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
  const Pair pair{a.handle(), b.handle(), false};
  return std::find(previous_.begin(), previous_.end(), pair) != previous_.end();
}

void PhysicsWorld::fixed_step(World& world, float dt) {
  if (backend_) backend_->step(world, dt);

  // Gather this step's touching pairs: the ones that touched before keep
  // their place, new ones follow in the order they were found.
  current_.clear();
  found_.clear();
  if (backend_) backend_->touching_pairs(found_);
  // A contact made by hand ends for good when either side is destroyed, or
  // stops being live once the pair has touched.
  manual_.erase(std::remove_if(manual_.begin(), manual_.end(),
                               [](const Pair& p) {
                                 const Collider* a = resolve(p.a);
                                 const Collider* b = resolve(p.b);
                                 return !a || !b || (p.began && (!live(a) || !live(b)));
                               }),
                manual_.end());
  for (Pair& p : manual_) p.began = p.began || (live(resolve(p.a)) && live(resolve(p.b)));
  auto add = [this](Collider* a, Collider* b) {
    if (!live(a) || !live(b) || a == b) return;
    const Pair pair{a->handle(), b->handle(), a->is_trigger || b->is_trigger};
    if (std::find(current_.begin(), current_.end(), pair) == current_.end()) current_.push_back(pair);
  };
  for (const Pair& p : manual_) add(resolve(p.a), resolve(p.b));
  for (const auto& [a, b] : found_) add(a, b);
  std::stable_sort(current_.begin(), current_.end(), [this](const Pair& x, const Pair& y) {
    auto rank = [this](const Pair& p) {
      auto it = std::find(previous_.begin(), previous_.end(), p);
      return it == previous_.end() ? previous_.size() : static_cast<size_t>(it - previous_.begin());
    };
    return rank(x) < rank(y);
  });

  // Ended contacts first, then continuing ones, then new ones. A hook may
  // disable or destroy a collider: every delivery checks both sides again.
  before_.swap(previous_);
  previous_ = current_;
  const std::vector<Pair>& before = before_;
  for (const Pair& p : before) {
    if (std::find(current_.begin(), current_.end(), p) != current_.end()) continue;
    Collider* a = resolve(p.a);
    Collider* b = resolve(p.b);
    if (!p.trigger || !live(a) || !live(b)) continue;
    deliver(world, *a, *b, kTriggerExit);
    if (live(a) && live(b)) deliver(world, *b, *a, kTriggerExit);
  }
  for (const Pair& p : current_) {
    const bool is_new = std::find(before.begin(), before.end(), p) == before.end();
    if (!is_new && !p.trigger) continue;
    const int event = p.trigger ? (is_new ? kTriggerEnter : kTriggerStay) : kCollisionEnter;
    Collider* a = resolve(p.a);
    Collider* b = resolve(p.b);
    if (!live(a) || !live(b)) continue;
    deliver(world, *a, *b, event);
    if (live(a) && live(b)) deliver(world, *b, *a, event);
  }
}

void PhysicsWorld::deliver(World& world, Collider& self, Collider& other, int event) {
  GameObject* targets[2] = {&self.game_object(), &self.body_object()};
  const int count = targets[1] == targets[0] ? 1 : 2;
  for (int t = 0; t < count; ++t) {
    GameObject& object = *targets[t];
    // Hooks may add or destroy components: walk a snapshot of handles. A hook
    // may also disable or destroy either collider: then nothing more is sent.
    const size_t first = snapshot_.size();
    for (const auto& c : object.components()) snapshot_.push_back(c->handle());
    const size_t last = snapshot_.size();
    for (size_t i = first; i < last; ++i) {
      if (!live(&self) || !live(&other)) break;
      auto* c = static_cast<Component*>(HandleTable::resolve(snapshot_[i]));
      if (!c || !c->is_live()) continue;
      world.guarded(*c, kEventNames[event], [&] {
        switch (event) {
          case kTriggerEnter: c->on_trigger_enter(other); break;
          case kTriggerStay: c->on_trigger_stay(other); break;
          case kTriggerExit: c->on_trigger_exit(other); break;
          default: c->on_collision_enter(other); break;
        }
      });
    }
    snapshot_.resize(first);
  }
}

}  // namespace engine
