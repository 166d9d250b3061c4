// The mini-map helpers in the shipped gameplay scene: the map follows the
// body the player uses outside Stunt mode, a marker switches on only when
// the map was up half a second after its object appeared, and a map item's
// icon goes back to its normal size when its object is hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/minimap.h"
#include "game/rescue/kx_game_manager.h"
#include "game/scene_utils/map_components.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

engine::MiniMapController& map_of(HudWorld& w) {
  auto* map = w.manager().VehicleMinimap->get_component<engine::MiniMapController>();
  if (!map) throw std::runtime_error("VehicleMinimap has no MiniMapController");
  return *map;
}

struct FollowCase {
  const char* name;
  int mode, level;
  const char* followed;  // "Hero", "Ambulance" (the created one), or "" for none
};
void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class MapTarget : public testing::TestWithParam<FollowCase> {};

TEST_P(MapTarget, FollowsTheBodyThePlayerUses) {
  const FollowCase& c = GetParam();
  HudWorld w(false);
  w.choose(c.mode, c.level);
  w.start();
  if (c.mode == 3) {
    // No rescue start in Stunt mode: the hero appears by itself.
    w.object("Hero").set_active(true);
  } else {
    w.manager().GamePlay();
  }
  w.frames(1);
  engine::GameObject* followed = map_of(w).follow.get();
  const std::string want = c.followed;
  if (want.empty()) {
    EXPECT_EQ(followed, nullptr);
  } else if (want == "Ambulance") {
    EXPECT_EQ(followed, w.manager().Ambulance.get());
  } else {
    EXPECT_EQ(followed, &w.object(want));
  }
}

INSTANTIATE_TEST_SUITE_P(, MapTarget,
                         testing::Values(FollowCase{"CityOnFootFollowsTheHero", 1, 1, "Hero"},
                                         FollowCase{"CityByAmbulance", 1, 4, "Ambulance"},
                                         FollowCase{"JungleByAmbulance", 2, 3, "Ambulance"},
                                         FollowCase{"StuntModeLeavesTheMapAlone", 3, 0, ""}),
                         [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

struct MarkerCase {
  const char* name;
  bool map_up_at_check;  // VehicleMinimap active when the 0.5 s check runs
  bool has_marker;
  bool marker_on_after;
};
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class MapMarkerCheck : public testing::TestWithParam<MarkerCase> {};

TEST_P(MapMarkerCheck, SwitchesTheMarkerOnOnlyWhenTheMapIsUp) {
  const MarkerCase& c = GetParam();
  HudWorld w(false);
  w.choose(1, 4);
  w.start();
  engine::GameObject& map = *w.manager().VehicleMinimap;
  map.set_active(false);
  engine::GameObject& prop = w.world.create_object("MarkedProp");
  prop.set_active(false);
  engine::MapMarker* marker = c.has_marker ? &prop.add_component<engine::MapMarker>() : nullptr;
  if (marker) marker->set_enabled(false);
  prop.add_component<game::MapCheck>();
  prop.set_active(true);
  w.frames(6);  // 0.1 s: the check is still pending
  map.set_active(c.map_up_at_check);
  w.game_seconds(0.5);
  if (marker) {
    EXPECT_EQ(marker->enabled(), c.marker_on_after);
  }
  EXPECT_TRUE(w.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(, MapMarkerCheck,
                         testing::Values(MarkerCase{"MapUp", true, true, true},
                                         MarkerCase{"MapStillHidden", false, true, false},
                                         MarkerCase{"NoMarker", true, false, false}),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST(MapIconSize, GoesBackToOneWhenTheObjectIsHidden) {
  HudWorld w(false);
  w.choose(1, 4);
  w.start();
  engine::GameObject& prop = w.world.create_object("IconProp");
  auto& item = prop.add_component<engine::MapItem>();
  prop.add_component<game::MapIconCheck>();
  item.icon_size = 3.f;
  w.frames(1);
  EXPECT_FLOAT_EQ(item.icon_size, 3.f);
  prop.set_active(false);
  EXPECT_FLOAT_EQ(item.icon_size, 1.f);
}

}  // namespace
}  // namespace rh_test
