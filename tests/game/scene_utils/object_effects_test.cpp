// The small effect components the courses and cut scenes use: a particle
// switcher, self-destroying shots, a spinning bullet, a car set upright when
// switched off, and a vehicle's sound holder.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/scene_utils/destroy_this.h"
#include "game/scene_utils/off_particles.h"
#include "game/scene_utils/rotate_bullet.h"
#include "game/stunts/all_audio_sources.h"
#include "game/stunts/reset_car_pos.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::TestWorld;
using rh_test::near;

// The course is built switched off so that the particles list is filled in before its first
// activation, which is when the effects are shown. Adding the component to an active object could
// run that step on an empty list.
TEST(OffParticles, ShowsItsEffectsOnceAndOffThemHidesThem) {
  TestWorld w;
  engine::GameObject& a = w.world.create_object("SparkA");
  engine::GameObject& b = w.world.create_object("SparkB");
  engine::GameObject& gone = w.world.create_object("Gone");
  a.set_active(false);
  b.set_active(false);
  engine::GameObject& course = w.world.create_object("Course");
  course.set_active(false);
  auto& switcher = course.add_component<game::OffParticles>();
  // The null entry and the destroyed object sit between the two live effects. A loop that stopped
  // or failed at either one would leave SparkB hidden, so b showing proves that both were stepped
  // over.
  switcher.particles = {a, nullptr, gone, b};
  w.world.destroy(gone);
  course.set_active(true);
  w.frames(1);
  EXPECT_TRUE(a.active_self());
  EXPECT_TRUE(b.active_self());

  switcher.OffThem();
  EXPECT_FALSE(a.active_self());
  EXPECT_FALSE(b.active_self());
  // Switching the course off and on again must not repeat the first showing, so what OffThem hid
  // stays hidden.
  course.set_active(false);
  course.set_active(true);
  w.frames(1);
  EXPECT_FALSE(a.active_self()) << "only when first activated";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Fixture with a real physics world, needed because a shot can go in two ways: by its timer or by
// a contact.
class DestroyThisTest : public testing::Test {
 protected:
  void SetUp() override {
    w.world.add_system(&physics);
    shot = &w.world.create_object("Shot");
    shot->add_component<engine::SphereCollider>();
    shot->add_component<game::DestroyThis>();
  }
  // Objects go first, while the physics system is still registered, and the system is taken out
  // last. Members are destroyed in reverse order, so physics dies before w, and the world would
  // otherwise be left holding a pointer to a dead system. The loop walks its own copy of the
  // roots, which destroying an object cannot disturb.
  void TearDown() override {
    const std::vector<engine::GameObject*> roots = w.world.roots();
    for (engine::GameObject* r : roots) w.world.destroy(*r);
    w.world.remove_system(&physics);
  }
  bool shot_alive() { return w.world.find("Shot") != nullptr; }

  TestWorld w;
  engine::PhysicsWorld physics;
  engine::GameObject* shot = nullptr;
};

// At double time scale 4.05 game seconds take only about 2 real seconds, so a timer that ran on
// real time would leave the shot alive at the last check. The two waits bracket the limit: still
// there after 3.9, gone after 4.05.
TEST_F(DestroyThisTest, GoesFourGameSecondsAfterItFirstShows) {
  w.world.set_time_scale(2.f);
  w.frames(1);
  w.game_seconds(3.9);
  EXPECT_TRUE(shot_alive());
  w.game_seconds(0.15);
  EXPECT_FALSE(shot_alive());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_F(DestroyThisTest, GoesAtOnceOnItsFirstCollision) {
  w.frames(1);
  engine::GameObject& wall = w.world.create_object("Wall");
  auto& wall_box = wall.add_component<engine::BoxCollider>();
  // The contact is reported by hand instead of steering the shot into the wall, so the test does
  // not depend on speeds or shapes.
  physics.begin_contact(*shot->get_component<engine::Collider>(), wall_box);
  w.frames(2);
  EXPECT_FALSE(shot_alive());
  EXPECT_NE(w.world.find("Wall"), nullptr);
  w.game_seconds(5.0);  // its pending removal went with it
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(RotateBullet, TurnsThreeDegreesAboutItsForwardEveryFrameEvenPaused) {
  TestWorld w;
  engine::GameObject& bullet = w.world.create_object("Bullet");
  // With a yaw of 90 degrees the bullet's own forward differs from the world's. A turn about the
  // world axis would swing forward away, while a turn about its own axis leaves it unchanged.
  bullet.set_euler_angles({0.f, 90.f, 0.f});
  const engine::Vec3 forward = bullet.forward();
  bullet.add_component<game::RotateBullet>();
  w.world.set_time_scale(0.f);
  w.frames(10);
  EXPECT_TRUE(near(bullet.forward(), forward));
  // Yaw leaves up pointing straight up, so the angle between the bullet's up and the world's up is
  // the roll alone: 10 frames of 3 degrees make 30. The clamp matters because rounding can push
  // the dot product just past 1, where acos gives NaN.
  const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(bullet.up(), engine::kUp), -1.f, 1.f)));
  EXPECT_NEAR(turned, 30.f, 0.01f);
}

// Each switch-off adds 0.75 to the height and the lifts add up: 1 becomes 1.75, then 2.5. Only y
// changes; x and z stay where the car was.
TEST(ResetCarPos, EachSwitchOffSetsTheCarUprightAndLiftsIt) {
  TestWorld w;
  engine::GameObject& car = w.world.create_object("Car");
  car.add_component<game::ResetCarPos>();
  car.set_position({3.f, 1.f, -2.f});
  car.set_euler_angles({10.f, 70.f, 160.f});
  car.set_active(false);
  EXPECT_TRUE(near(car.position(), {3.f, 1.75f, -2.f}));
  // A quaternion and its negative are the same rotation, hence the absolute value. A result of 1
  // means the identity, so the 70 degree heading is cleared along with the tilt.
  EXPECT_FLOAT_EQ(std::abs(glm::dot(car.rotation(), engine::Quat(1.f, 0.f, 0.f, 0.f))), 1.f);
  car.set_active(true);
  car.set_active(false);
  EXPECT_TRUE(near(car.position(), {3.f, 2.5f, -2.f}));
}

// One row of the lookup table. With found set, the direct child is the expected source; otherwise
// the source must stay null.
struct SourceCase {
  std::string name;
  std::string child;      // the direct child's name ("": none)
  std::string grandchild; // a child of that child
  bool found;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class AllAudioSourcesTest : public testing::TestWithParam<SourceCase> {};

TEST_P(AllAudioSourcesTest, TakesItsDirectChildNamedAllAudioSources) {
  const SourceCase& c = GetParam();
  TestWorld w;
  engine::GameObject& vehicle = w.world.create_object("Vehicle");
  // Body is present in each case, so the NoChildren row still has one child, just none with the
  // wanted name. It is also created first, so code that simply took the first child would fail the
  // DirectChild row.
  w.world.create_object("Body", &vehicle);
  engine::GameObject* expected = nullptr;
  if (!c.child.empty()) {
    engine::GameObject& child = w.world.create_object(c.child, &vehicle);
    if (c.found) expected = &child;
    if (!c.grandchild.empty()) w.world.create_object(c.grandchild, &child);
  }
  auto& sounds = vehicle.add_component<game::AllAudioSources>();
  w.frames(1);
  EXPECT_EQ(sounds.source.get(), expected);
}

// The name must match exactly, spaces included, and the search goes one level deep: a grandchild
// with the right name does not count.
INSTANTIATE_TEST_SUITE_P(, AllAudioSourcesTest,
                         testing::Values(SourceCase{"DirectChild", "All Audio Sources", "", true},
                                         SourceCase{"OnlyDeeper", "Sounds", "All Audio Sources", false},
                                         SourceCase{"OtherName", "AllAudioSources", "", false},
                                         SourceCase{"NoChildren", "", "", false}),
                         rh_test::CaseName{});

}  // namespace
