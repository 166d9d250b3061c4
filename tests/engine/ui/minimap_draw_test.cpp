// What a shown mini-map draws: its top-down view, centred on the followed
// object, and its icons at their map positions, clipped to the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/minimap.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// The map: 100..300 x 100..300 on a 1280 x 720 screen, so 2 pixels per metre
// at zoom 1 (100 pixels from the centre to an edge for kMapRadiusM = 50 m),
// its view inset by 6 pixels: 106..294. It follows Hero at (10, 0, 20).
// Near's icon sprite has no picture, Patient's has (set in SetUp).
const char* const kMap = R"(
objects:
  - name: Hero
    position: [10, 0, 20]
  - name: Near
    position: [20, 0, 20]
    components: [{type: MapMarker, color: [1, 0, 0, 1]}]
  - name: Edge
    position: [55, 0, 20]
    components: [{type: MapMarker, color: [0, 0, 1, 1]}]
  - name: Far
    position: [10, 0, 200]
    components: [{type: MapMarker}]
  - name: Patient
    position: [10, 0, 10]
    components: [{type: MapItem, icon_size: 2}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Map
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 300]}
          - {type: Image}
          - {type: MiniMapController, follow: Hero, zoom: 1}
)";

class PictureArt : public SpriteArt {
 public:
  bool has_picture(const std::string& sprite) const override { return sprite.rfind("picture", 0) == 0; }
};

class MiniMapDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    ASSERT_TRUE(w.load(kMap).empty());
    // Sprites are names of the asset catalogue, which a test world has none of.
    w.object("Near").get_component<MapMarker>()->icon.name = "plainDot";
    w.object("Patient").get_component<MapItem>()->icon.name = "pictureOfAPatient";
  }
  void build() { list.build(w.world, {1280.f, 720.f}, &art); }
  // The item drawn for the object's map marker or item; nullptr when none.
  const UiDrawItem* icon_of(const char* object) {
    for (const UiDrawItem& item : list.items())
      if (item.source && item.source->game_object().name() == object && item.shape != UiDrawItem::Shape::MapView &&
          item.source != map())
        return &item;
    return nullptr;
  }
  const MiniMapController* map() { return w.object("Map").get_component<MiniMapController>(); }

  rh_test::TestWorld w;
  PictureArt art;
  UiDrawList list;
};

TEST_F(MiniMapDraw, TheViewIsCentredOnTheFollowedObjectInsideTheFrame) {
  build();
  ASSERT_EQ(list.map_views().size(), 1u);
  const MapView& view = list.map_views()[0];
  EXPECT_EQ(view.map, map());
  EXPECT_EQ(view.area.min, Vec2(106.f));
  EXPECT_EQ(view.area.max, Vec2(294.f));
  EXPECT_EQ(view.centre, Vec3(10.f, 0.f, 20.f));
  EXPECT_EQ(view.half_extent_m, Vec2(47.f)) << "94 pixels from the centre at 2 pixels per metre";

  // The frame's image first, then the view over it, then the icons.
  ASSERT_GE(list.items().size(), 2u);
  EXPECT_EQ(list.items()[0].shape, UiDrawItem::Shape::Rect);
  EXPECT_EQ(list.items()[1].shape, UiDrawItem::Shape::MapView);
  EXPECT_EQ(list.items()[1].rect.min, view.area.min);
  EXPECT_EQ(list.items()[1].rect.max, view.area.max);

  w.object("Map").get_component<MiniMapController>()->zoom = 2.f;
  build();
  EXPECT_EQ(list.map_views()[0].half_extent_m, Vec2(23.5f)) << "zoomed in, it shows less ground";
}

TEST_F(MiniMapDraw, IconsSitAtTheirMapPositionsClippedToTheView) {
  struct Case {
    const char* object;
    bool drawn;
    Vec2 centre;
    UiDrawItem::Shape shape;
    float side;
  };
  const Case cases[] = {
      {"Near", true, {220.f, 200.f}, UiDrawItem::Shape::Disc, 12.f},        // 10 m east, its sprite has no picture
      {"Edge", true, {290.f, 200.f}, UiDrawItem::Shape::Disc, 12.f},        // 45 m east: half over the edge
      {"Far", false, {}, UiDrawItem::Shape::Disc, 0.f},                     // 180 m north: off the map
      {"Patient", true, {200.f, 180.f}, UiDrawItem::Shape::Rect, 24.f},     // 10 m south, a picture twice as big
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const UiDrawItem* icon = icon_of(c.object);
    ASSERT_EQ(icon != nullptr, c.drawn);
    if (!icon) continue;
    EXPECT_EQ(icon->rect.center(), c.centre);
    EXPECT_EQ(icon->shape, c.shape);
    EXPECT_FLOAT_EQ(icon->rect.size().x, c.side);
    EXPECT_TRUE(icon->clipped);
    EXPECT_EQ(icon->clip.min, Vec2(106.f));
    EXPECT_EQ(icon->clip.max, Vec2(294.f));
  }
  EXPECT_EQ(icon_of("Near")->color, Vec4(1.f, 0.f, 0.f, 1.f)) << "a marker's colour";
  ASSERT_NE(icon_of("Patient")->sprite, nullptr);
  EXPECT_EQ(*icon_of("Patient")->sprite, "pictureOfAPatient");

  w.object("Hero").set_position({55.f, 0.f, 20.f});  // the map moves with the hero
  build();
  EXPECT_EQ(icon_of("Edge")->rect.center(), Vec2(200.f, 200.f));
  EXPECT_EQ(list.map_views()[0].centre, Vec3(55.f, 0.f, 20.f));
}

TEST_F(MiniMapDraw, IconsFollowTheirMarkersBeingSwitchedAddedAndMoved) {
  build();
  ASSERT_NE(icon_of("Near"), nullptr);
  w.object("Near").get_component<MapMarker>()->set_enabled(false);
  build();
  EXPECT_EQ(icon_of("Near"), nullptr) << "a marker switched off";
  w.object("Near").get_component<MapMarker>()->set_enabled(true);
  w.object("Edge").set_active(false);
  build();
  EXPECT_NE(icon_of("Near"), nullptr) << "switched on again";
  EXPECT_EQ(icon_of("Edge"), nullptr) << "its object hidden";
  w.world.create_object("Late").add_component<MapMarker>();
  w.object("Late").set_position({10.f, 0.f, 30.f});
  build();
  ASSERT_NE(icon_of("Late"), nullptr) << "a marker added after the map was first drawn";
  EXPECT_EQ(icon_of("Late")->rect.center(), Vec2(200.f, 220.f));
  w.object("Late").set_position({20.f, 0.f, 30.f});
  build();
  EXPECT_EQ(icon_of("Late")->rect.center(), Vec2(220.f, 220.f)) << "moving it moves its icon";
  w.object("Late").get_component<MapMarker>()->color = Vec4(0.f, 1.f, 0.f, 1.f);
  build();
  EXPECT_EQ(icon_of("Late")->color, Vec4(0.f, 1.f, 0.f, 1.f)) << "and its colour shows as it is now";
}

TEST_F(MiniMapDraw, AHiddenMapDrawsNothing) {
  w.object("Map").set_active(false);
  build();
  EXPECT_TRUE(list.map_views().empty());
  EXPECT_TRUE(list.items().empty());
  w.object("Map").set_active(true);
  w.object("Map").get_component<MiniMapController>()->set_enabled(false);
  build();
  EXPECT_TRUE(list.map_views().empty()) << "a disabled map shows only its frame";
  EXPECT_EQ(list.items().size(), 1u);
}

}  // namespace
}  // namespace engine
