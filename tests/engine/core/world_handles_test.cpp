// Each World owns its handle table: handles of two worlds alive at once name
// the same slot numbers without meeting, and a handle of a world that has
// been destroyed reads empty, even once another world has taken its place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;

// An object with a Marker, and references to both.
struct Marked {
  GameObject* object = nullptr;
  Marker* marker = nullptr;
  Ref<GameObject> object_ref;
  Ref<Marker> marker_ref;
};

Marked make_marked(World& world, const std::string& name, int32_t id) {
  GameObject& o = world.create_object(name);
  Marker& m = o.add_component<Marker>();
  m.id = id;
  return Marked{&o, &m, &o, &m};
}

TEST(WorldHandles, TwoWorldsUseTheSameSlotsWithoutConfusingTheirObjects) {
  World first;
  World second;
  const Marked a = make_marked(first, "A", 1);
  const Marked b = make_marked(second, "B", 2);
  // Both tables are fresh: the two objects and the two markers sit in the same slots.
  ASSERT_EQ(a.object->handle().index, b.object->handle().index);
  ASSERT_EQ(a.marker->handle().index, b.marker->handle().index);

  EXPECT_EQ(a.object_ref.get(), a.object);
  EXPECT_EQ(b.object_ref.get(), b.object);
  EXPECT_EQ(a.marker_ref->id, 1);
  EXPECT_EQ(b.marker_ref->id, 2);
  EXPECT_FALSE(a.object_ref == b.object_ref);
  EXPECT_NE(a.object->handle(), b.object->handle());
}

// What happens to the world whose object a handle names, and after it.
struct DeadWorldCase {
  std::string name;
  int remade_before = 0;  // times the old world destroys and remakes the object before the handle is taken
  bool new_world = false;  // another world is made after the old one is gone
  int remade_after = 0;   // times the new world destroys and remakes its object in that slot
};
void PrintTo(const DeadWorldCase& c, std::ostream* out) { *out << c.name; }

class DeadWorldHandles : public testing::TestWithParam<DeadWorldCase> {};

TEST_P(DeadWorldHandles, ReadEmpty) {
  const DeadWorldCase& c = GetParam();
  auto old = std::make_unique<World>();
  Marked target = make_marked(*old, "Target", 1);
  for (int i = 0; i < c.remade_before; ++i) {
    old->destroy(*target.object);
    old->step_frame(TestWorld::kFrame);
    target = make_marked(*old, "Target", 1);
  }
  ASSERT_EQ(target.object_ref.get(), target.object);
  const engine::Handle object_handle = target.object->handle();
  const engine::Handle marker_handle = target.marker->handle();
  old.reset();

  EXPECT_EQ(target.object_ref.get(), nullptr);
  EXPECT_EQ(target.marker_ref.get(), nullptr);
  EXPECT_FALSE(target.object_ref);
  EXPECT_THROW((void)*target.marker_ref, engine::MissingReference);
  if (!c.new_world) return;

  // A world made now takes the old one's place and hands out the same slots again.
  World fresh;
  Marked other = make_marked(fresh, "Other", 2);
  ASSERT_EQ(other.object->handle().table, object_handle.table);
  ASSERT_EQ(other.object->handle().index, object_handle.index);
  ASSERT_EQ(other.marker->handle().index, marker_handle.index);
  for (int i = 0;; ++i) {
    EXPECT_EQ(target.object_ref.get(), nullptr) << "after the new world remade its object " << i << " times";
    EXPECT_EQ(target.marker_ref.get(), nullptr) << "after the new world remade its object " << i << " times";
    EXPECT_EQ(other.marker_ref->id, 2);
    if (i == c.remade_after) break;
    fresh.destroy(*other.object);
    other = make_marked(fresh, "Other", 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Core, DeadWorldHandles,
                         testing::Values(DeadWorldCase{"NothingInItsPlace"},
                                         DeadWorldCase{"NothingInItsPlaceAfterRemaking", 3},
                                         DeadWorldCase{"ANewWorldInItsPlace", 0, true},
                                         // The new world's slots climb through the generations the old one used.
                                         DeadWorldCase{"ANewWorldRemakingItsObjects", 0, true, 6},
                                         DeadWorldCase{"ANewWorldAfterTheOldOneRemade", 3, true, 6}),
                         CaseName{});

// Something done to the first world (or beside it) while the second one's
// handles are held.
struct DisturbCase {
  std::string name;
  std::function<void(World& first, std::vector<Marked>& its_objects)> disturb;
};
void PrintTo(const DisturbCase& c, std::ostream* out) { *out << c.name; }

class OtherWorldHandles : public testing::TestWithParam<DisturbCase> {};

TEST_P(OtherWorldHandles, StayPut) {
  constexpr int kObjects = 4;
  auto first = std::make_unique<World>();
  World second;
  std::vector<Marked> firsts, seconds;
  for (int i = 0; i < kObjects; ++i) {
    firsts.push_back(make_marked(*first, "First" + std::to_string(i), i));
    seconds.push_back(make_marked(second, "Second" + std::to_string(i), 100 + i));
  }
  ASSERT_EQ(firsts.back().object->handle().index, seconds.back().object->handle().index);

  GetParam().disturb(*first, firsts);

  for (int i = 0; i < kObjects; ++i) {
    const Marked& s = seconds[static_cast<size_t>(i)];
    EXPECT_EQ(s.object_ref.get(), s.object) << "Second" << i;
    ASSERT_NE(s.marker_ref.get(), nullptr) << "Second" << i;
    EXPECT_EQ(s.marker_ref->id, 100 + i);
  }
  EXPECT_EQ(second.find("Second0"), seconds[0].object);
}

void destroy_all(World& world, std::vector<Marked>& objects) {
  for (Marked& m : objects) world.destroy(*m.object);
}

INSTANTIATE_TEST_SUITE_P(
    Core, OtherWorldHandles,
    testing::Values(
        DisturbCase{"OneObjectDestroyed",
                    [](World& w, std::vector<Marked>& o) {
                      w.destroy(*o[1].object);
                      EXPECT_EQ(o[1].object_ref.get(), nullptr);
                      EXPECT_EQ(o[0].object_ref.get(), o[0].object);
                    }},
        DisturbCase{"EveryObjectDestroyedAndFreed",
                    [](World& w, std::vector<Marked>& o) {
                      destroy_all(w, o);
                      w.step_frame(TestWorld::kFrame);
                      for (const Marked& m : o) EXPECT_EQ(m.marker_ref.get(), nullptr);
                    }},
        DisturbCase{"SlotsReusedByNewObjects",
                    [](World& w, std::vector<Marked>& o) {
                      destroy_all(w, o);
                      for (int i = 0; i < 8; ++i) make_marked(w, "New" + std::to_string(i), -1);
                      w.step_frame(TestWorld::kFrame);
                      for (const Marked& m : o) EXPECT_EQ(m.object_ref.get(), nullptr);
                    }},
        DisturbCase{"ComponentsDestroyed",
                    [](World& w, std::vector<Marked>& o) {
                      for (Marked& m : o) w.destroy(*m.marker);
                      for (int i = 0; i < 4; ++i) o[0].object->add_component<Marker>().id = -1;
                      EXPECT_EQ(o[2].marker_ref.get(), nullptr);
                    }},
        DisturbCase{"AThirdWorldMadeAndDestroyed",
                    [](World&, std::vector<Marked>&) {
                      World third;
                      for (int i = 0; i < 8; ++i) make_marked(third, "Third" + std::to_string(i), -1);
                    }}),
    CaseName{});

TEST(WorldHandles, TheWorldDestroyedFirstLeavesTheOtherWhole) {
  auto first = std::make_unique<World>();
  World second;
  const Marked a = make_marked(*first, "A", 1);
  const Marked b = make_marked(second, "B", 2);
  first.reset();
  EXPECT_EQ(a.object_ref.get(), nullptr);
  EXPECT_EQ(b.object_ref.get(), b.object);
  EXPECT_EQ(b.marker_ref->id, 2);
  // The second world's table still hands out and frees handles of its own.
  const Marked c = make_marked(second, "C", 3);
  second.destroy(*b.object);
  EXPECT_EQ(b.marker_ref.get(), nullptr);
  EXPECT_EQ(c.marker_ref->id, 3);
}

}  // namespace
}  // namespace rh_test
