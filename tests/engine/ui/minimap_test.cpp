/*
 * Checks the list of entries that a MiniMapController collects from the markers and items in a
 * world. A fixture places three objects, each test changes what is followed or what is live, and
 * then collects again through entries(). Expected offsets are in metres on the x-z plane, so an
 * object's height plays no part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/ui/minimap.h"

namespace engine {
namespace {

class MiniMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    map = &world.create_object("VehicleMinimap").add_component<MiniMapController>();
    ambulance = &world.create_object("Ambulance");
    ambulance->set_position({10.f, 2.f, 20.f});
    ambulance->add_component<MapMarker>().icon.name = "ambulance_icon";
    hospital = &world.create_object("Hospital");
    hospital->set_position({-5.f, 0.f, 60.f});
    hospital_marker = &hospital->add_component<MapMarker>();
    hospital_marker->color = {1.f, 0.f, 0.f, 1.f};
    patient = &world.create_object("Patient");
    patient->set_position({13.f, 0.f, 16.f});
    patient_item = &patient->add_component<MapItem>();
    patient_item->icon_size = 2.5f;
  }

  // Collects afresh on each call, so a test sees the effect of a change just by calling it again.
  std::vector<MapEntry> entries() const {
    std::vector<MapEntry> out;
    map->collect_entries(out);
    return out;
  }

  // Owns the objects and components; the raw pointers below only refer into it.
  World world;
  MiniMapController* map = nullptr;
  GameObject* ambulance = nullptr;
  GameObject* hospital = nullptr;
  GameObject* patient = nullptr;
  MapMarker* hospital_marker = nullptr;
  MapItem* patient_item = nullptr;
};

TEST_F(MiniMapTest, EntriesAreOnTheGroundRelativeToTheFollowedObject) {
  map->set_follow(ambulance);
  const std::vector<MapEntry> e = entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].source, ambulance->get_component<MapMarker>());
  EXPECT_EQ(e[0].offset_m, Vec2(0.f, 0.f));
  EXPECT_EQ(e[0].icon->name, "ambulance_icon");
  EXPECT_EQ(e[1].source, hospital_marker);
  // x is -5 - 10 = -15 and y is the z difference, 60 - 20 = 40.
  EXPECT_EQ(e[1].offset_m, Vec2(-15.f, 40.f));
  EXPECT_EQ(e[1].color, Vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(e[2].source, patient_item);
  EXPECT_EQ(e[2].offset_m, Vec2(3.f, -4.f));
  EXPECT_EQ(e[2].icon_size, 2.5f);
}

TEST_F(MiniMapTest, FollowingAnotherObjectMovesTheCentre) {
  map->set_follow(hospital);
  EXPECT_EQ(entries()[0].offset_m, Vec2(15.f, -40.f));
  // The ambulance was created first, so entry 0 is still it once the hospital has gone.
  world.destroy(*hospital);  // following nothing: offsets from the world origin
  EXPECT_EQ(entries()[0].offset_m, Vec2(10.f, 20.f));
}

TEST_F(MiniMapTest, OnlyLiveMarkersAndItemsAreShown) {
  // Two ways to hide an entry: disabling the component alone, or deactivating its whole object.
  hospital_marker->set_enabled(false);
  patient->set_active(false);
  const std::vector<MapEntry> e = entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].source, ambulance->get_component<MapMarker>());
  hospital_marker->set_enabled(true);
  // The patient is still inactive, so only the hospital comes back.
  EXPECT_EQ(entries().size(), 2u);
}

}  // namespace
}  // namespace engine
