// What the simulation keeps of the static scene between steps: a static
// shape the game moves, resizes, re-centres or switches on is seen at the
// next step, though unchanged statics are not placed again; and a kinematic
// body meets static triggers but not static solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

struct StaticChangeCase {
  const char* name;
  bool starts_off;  // the zone starts over the body, switched off
  void (*change)(GameObject& zone, GameObject& holder);
};
void PrintTo(const StaticChangeCase& c, std::ostream* out) { *out << c.name; }

class StaticChange : public PhysicsFixture, public testing::WithParamInterface<StaticChangeCase> {};

// A kinematic body rests at the origin; a static trigger, under a holder
// object, lies 10 m away until the case changes it.
TEST_P(StaticChange, IsMetAtTheNextStep) {
  const StaticChangeCase& c = GetParam();
  GameObject& body = make_box("Body", Vec3(0.f), Vec3(1.f));
  add_body(body, true);
  probe(body);
  GameObject& holder = world.create_object("Holder");
  holder.set_position(Vec3(10.f, 0.f, 0.f));
  GameObject& zone = make_box("Zone", Vec3(10.f, 0.f, 0.f), Vec3(1.f), true, &holder);
  if (c.starts_off) {
    zone.set_position(Vec3(0.f));
    zone.get_component<BoxCollider>()->set_enabled(false);
  }
  steps(5);
  EXPECT_EQ(take(), Entries{}) << "apart";
  c.change(zone, holder);
  steps(1);
  EXPECT_EQ(take(), (Entries{"Body:enter Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    , StaticChange,
    testing::Values(
        StaticChangeCase{"MovedOntoTheBody", false, [](GameObject& z, GameObject&) { z.set_position(Vec3(0.f)); }},
        StaticChangeCase{"ItsParentMoved", false,
                         [](GameObject&, GameObject& h) { h.set_position(Vec3(0.f)); }},
        StaticChangeCase{"GrownToReachIt", false,
                         [](GameObject& z, GameObject&) { z.get_component<BoxCollider>()->size = Vec3(25.f); }},
        StaticChangeCase{"CentreShiftedOntoIt", false,
                         [](GameObject& z, GameObject&) {
                           z.get_component<BoxCollider>()->center = Vec3(-10.f, 0.f, 0.f);
                         }},
        StaticChangeCase{"SwitchedOn", true,
                         [](GameObject& z, GameObject&) { z.get_component<BoxCollider>()->set_enabled(true); }}),
    [](const testing::TestParamInfo<StaticChangeCase>& info) { return std::string(info.param.name); });

using KinematicContacts = PhysicsFixture;

TEST_F(KinematicContacts, MeetsStaticTriggersAndBodiesButNotStaticSolids) {
  GameObject& body = make_box("Body", Vec3(0.f), Vec3(1.f));
  add_body(body, true);
  probe(body);
  make_box("Wall", Vec3(0.3f, 0.f, 0.f), Vec3(1.f));        // overlapping, solid
  make_box("Zone", Vec3(-0.3f, 0.f, 0.f), Vec3(1.f), true);  // overlapping, a trigger
  GameObject& crate = make_box("Crate", Vec3(0.f, 0.f, 0.9f), Vec3(1.f));
  add_body(crate, false);
  steps(2);
  const Entries seen = take();
  const auto saw = [&](const char* entry) { return std::find(seen.begin(), seen.end(), entry) != seen.end(); };
  EXPECT_TRUE(saw("Body:enter Zone"));
  EXPECT_TRUE(saw("Body:collide Crate"));
  EXPECT_FALSE(saw("Body:collide Wall"));
}

}  // namespace
}  // namespace engine::physics_test
