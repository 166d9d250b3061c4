// The world's structure version: it grows with every change to which
// components are live or where objects sit, and not with moves, so systems
// may skip walking an unchanged scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/register_types.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

// One row of the table. The change is a plain function pointer, so the lambdas below cannot
// capture and get the world and both objects as arguments.
struct VersionCase {
  const char* name;
  void (*change)(engine::World& world, engine::GameObject& object, engine::GameObject& other);
  bool grows;
};

TEST(StructureVersion, GrowsWithTheSceneShapeNotWithMoves) {
  const VersionCase cases[] = {
      {"deactivated", [](engine::World&, engine::GameObject& o, engine::GameObject&) { o.set_active(false); }, true},
      {"component disabled",
       [](engine::World&, engine::GameObject& o, engine::GameObject&) {
         // Only the component is switched off; its object stays active, so this row stands apart
         // from the one above.
         o.get_component<engine::BoxCollider>()->set_enabled(false);
       },
       true},
      {"component added",
       [](engine::World&, engine::GameObject& o, engine::GameObject&) { o.add_component<engine::SphereCollider>(); },
       true},
      {"component destroyed",
       [](engine::World& w, engine::GameObject& o, engine::GameObject&) {
         // Destroys the collider alone and leaves its object in the world.
         w.destroy(*o.get_component<engine::BoxCollider>());
       },
       true},
      {"re-parented", [](engine::World&, engine::GameObject& o, engine::GameObject& p) { o.set_parent(&p); }, true},
      {"object created", [](engine::World& w, engine::GameObject&, engine::GameObject&) { w.create_object("New"); }, true},
      {"object destroyed", [](engine::World& w, engine::GameObject& o, engine::GameObject&) { w.destroy(o); }, true},
      {"moved", [](engine::World&, engine::GameObject& o, engine::GameObject&) { o.set_position({3.f, 0.f, 1.f}); },
       false},
      {"field written",
       [](engine::World&, engine::GameObject& o, engine::GameObject&) {
         // The size is written straight into the field. The same component stays live in the same
         // place, so the version must hold.
         o.get_component<engine::BoxCollider>()->size = engine::Vec3(2.f);
       },
       false},
      {"activated while active", [](engine::World&, engine::GameObject& o, engine::GameObject&) { o.set_active(true); }, false},
  };
  engine::register_engine_types();
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so an object destroyed or re-parented in one row cannot reach the
    // next.
    TestWorld w;
    engine::GameObject& object = w.world.create_object("Object");
    object.add_component<engine::BoxCollider>();
    engine::GameObject& other = w.world.create_object("Other");
    // Read only after both objects and the collider exist, because creating them raises the
    // version too.
    const uint64_t before = w.world.structure_version();
    c.change(w.world, object, other);
    // Asks only whether the version rose, not by how much, so a change may count as several steps.
    EXPECT_EQ(w.world.structure_version() > before, c.grows);
  }
}

TEST(TransformRevision, CountsEveryWriteOfTheLocalTransform) {
  TestWorld w;
  engine::GameObject& o = w.world.create_object("Object");
  uint32_t last = o.transform_revision();
  // Compares with the last revision seen and then moves on to the current one, so each call covers
  // just the writes since the call before. A second call with no write between gives false.
  const auto wrote = [&] {
    const bool grew = o.transform_revision() != last;
    last = o.transform_revision();
    return grew;
  };
  o.set_position({1.f, 2.f, 3.f});
  EXPECT_TRUE(wrote());
  o.set_rotation(engine::quat_from_euler_deg({0.f, 30.f, 0.f}));
  EXPECT_TRUE(wrote());
  o.set_local_scale(engine::Vec3(2.f));
  EXPECT_TRUE(wrote());
  // The relative forms go through the same count as the setters above; the amounts are not zero,
  // so the transform really changes.
  o.rotate({0.f, 10.f, 0.f});
  EXPECT_TRUE(wrote());
  o.translate({1.f, 0.f, 0.f});
  EXPECT_TRUE(wrote());
  (void)o.position();
  EXPECT_FALSE(wrote()) << "reading is not writing";
}

}  // namespace
}  // namespace rh_test
