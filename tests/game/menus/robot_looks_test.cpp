// The robot hero's looks beyond the shop: the gameplay scene dresses the
// hero for the ambulance chosen (a stunt level for its own look), the look
// chosen in the shop is the one worn in play, a stunt level's look comes
// from its textureIndex, and the content check holds the lists to the sizes
// the code indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "game/menus/robot_looks.h"
#include "game/menus/vehicle_shops.h"
#include "tests/game/menus/shop_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::ShopWorld;

// Both names take part in the defaulted comparison, so a body from one look with a head from
// another matches neither. Look{} stands for a bare robot. GoogleTest finds PrintTo by argument
// lookup and uses it to print the texture names when an expectation fails.
struct Look {
  std::string body, head;  // texture names; empty: no look at all
  friend bool operator==(const Look&, const Look&) = default;
  friend void PrintTo(const Look& l, std::ostream* os) { *os << "{" << l.body << ", " << l.head << "}"; }
};

// What the robot's two materials show: a look only when both layers carry
// it with the keyword on.
Look worn(ShopWorld& w) {
  // The shell and the head are judged one at a time, so a hero with only one of them dressed shows
  // as one name and one empty string.
  const engine::Material& body = w.material("RobotShell");
  const engine::Material& head = w.material("RobotHead");
  auto layer = [](const engine::Material& m) {
    const std::string& main = m.main_texture();
    // The detail layer must show the same picture as the main one, with its keyword on.
    const bool full = m.is_keyword_enabled("_DetailAlbedoMap") && m.texture(engine::Material::kDetailTexture) == main;
    // A half-applied look is made unequal to any texture name a test expects: RobotBody2 with the
    // keyword off comes back as "(partly) RobotBody2". The empty string for a bare material also
    // needs an empty keyword list, so a leftover keyword beside a missing main picture is not
    // taken for bare when the detail layer still differs from it.
    return full ? main : main.empty() && m.keywords().empty() ? std::string() : "(partly) " + main;
  };
  return {layer(body), layer(head)};
}

// Clears whatever look the two materials hold, so that what worn() reports later was put there by
// the code under test. It has to run before the step that dresses the hero, or it would wipe the
// result.
void strip_robot(ShopWorld& w) {
  w.strip("RobotShell");
  w.strip("RobotHead");
}

// Throws instead of returning null, so a scene without the component ends the test with a message.
// The reference points into the loaded scene, so fetch it again after a scene change.
const game::AssignTexture& hero_look(ShopWorld& w) {
  auto* look = w.object("HeroLook").get_component<game::AssignTexture>();
  if (!look) throw std::runtime_error("HeroLook has no AssignTexture");
  return *look;
}

// ---------------------------------------------------------------------------
// The gameplay scene

struct PlayCase {
  std::string name;
  int mode;
  // Also the index of the expected entry in the hero's bodyTextures and headTextures.
  int vehicle;  // CurrentVehicle
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

// Holds no state: each test builds its own ShopWorld and so begins with a fresh store. The cases
// of the table are reported as Table/HeroLookInPlay, apart from the plain TESTs below that use the
// same suite name.
class HeroLookInPlay : public testing::TestWithParam<PlayCase> {};

// The expected names are read from the component's own lists, so the shipped pictures can be
// renamed without touching this test; what it pins is the index.
TEST_P(HeroLookInPlay, IsTheChosenAmbulancesFromTheStart) {
  const PlayCase& c = GetParam();
  ShopWorld w;
  strip_robot(w);
  w.choose(c.mode, 1);
  w.set("CurrentVehicle", c.vehicle);
  // No frame is run after this by the test itself, so the look has to be on by the time start()
  // returns.
  w.start();
  const game::AssignTexture& look = hero_look(w);
  EXPECT_EQ(worn(w), (Look{look.bodyTextures[c.vehicle].name, look.headTextures[c.vehicle].name}));
  EXPECT_FALSE(look.cape);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// City covers all four ambulances. Jungle2 shows that the second mode dresses the hero the same
// way, and NoModeYet3 that a Mode of 0 does too. Mode 3 is left out because the ambulance's look
// does not apply there.
INSTANTIATE_TEST_SUITE_P(Table, HeroLookInPlay,
                         testing::Values(PlayCase{"City0", 1, 0}, PlayCase{"City1", 1, 1}, PlayCase{"City2", 1, 2},
                                         PlayCase{"City3", 1, 3}, PlayCase{"Jungle2", 2, 2},
                                         PlayCase{"NoModeYet3", 0, 3}),
                         rh_test::CaseName());

// The ambulance's look stays off a stunt level's hero: it wears the look its
// level names, from the stunt set's StuntRoboTextures.
TEST(HeroLookInPlay, StuntModeLeavesTheLookToTheStuntLevel) {
  ShopWorld w;
  strip_robot(w);
  w.choose(3, 4);
  // An ambulance look other than the first is saved, so if it were applied by mistake the hero
  // would show entry 2 of the HeroLook lists.
  w.set("CurrentVehicle", 2);
  w.start();
  ASSERT_TRUE(w.active("HeroLook")) << "the look's component ran, and did nothing";
  w.frames(5);
  const auto* stunt = w.world.find_object_of_type<game::StuntRoboTextures>();
  ASSERT_NE(stunt, nullptr) << "the stunt set has no StuntRoboTextures";
  // The lookup has two steps: the level picks an entry of textureIndex, and that entry picks the
  // picture in both lists. Using level 4 directly as a picture index would be wrong.
  const int t = stunt->textureIndex[4];
  EXPECT_EQ(worn(w), (Look{stunt->bodyTextures[t].name, stunt->headTextures[t].name}));
  // Guards the check above: if the level's look and the look of ambulance 2 were the same
  // pictures, that check would pass whichever component had dressed the hero.
  EXPECT_NE(worn(w), (Look{hero_look(w).bodyTextures[2].name, hero_look(w).headTextures[2].name}));
}

// Bought and chosen on the selection screen, worn by the hero of the next
// level: the gameplay scene applies "CurrentVehicle" itself, whatever the
// screen left on the materials.
TEST(HeroLookInPlay, IsTheOneChosenOnTheSelectionScreen) {
  ShopWorld w;
  w.set("Mode", 1);
  w.set("CurrentLevel", 1);
  w.open_selection();
  const int price = w.ambulances().prices[1];
  // Exactly the price, so the 0 coins expected at the end show that the purchase took the whole
  // amount and no less.
  w.set("Coins", price);
  // One step on from the first model reaches index 1, the one whose price was read above. Buying
  // has to come before selecting.
  ASSERT_TRUE(w.click(ShopWorld::kAmbulanceControls + "/NextButton"));
  ASSERT_TRUE(w.click(ShopWorld::kAmbulanceControls + "/BuyButton"));
  ASSERT_TRUE(w.click(ShopWorld::kAmbulanceControls + "/SelectButton"));
  // The selection screen may have dressed the same shared materials. Clearing them after the last
  // click means the look found later can only come from what runs afterwards.
  strip_robot(w);
  // Game time for the move from the selection screen to the gameplay scene; the next line checks
  // that it has happened, since HeroLook is looked up there.
  w.game_seconds(5.1);
  ASSERT_EQ(w.world.scene_index(), ShopWorld::kGameplayScene);
  w.frames(1);
  const game::AssignTexture& look = hero_look(w);
  EXPECT_EQ(worn(w), (Look{look.bodyTextures[1].name, look.headTextures[1].name}));
  EXPECT_EQ(w.read("CurrentVehicle"), 1);
  EXPECT_EQ(w.read("Car1"), 1);
  EXPECT_EQ(w.read("Coins"), 0);
}

// ---------------------------------------------------------------------------
// A stunt level's look

// Looks 0..3 are the shipped pictures; the index list sends the levels to
// looks out of order, so a look picked by level number, by car or by
// position in another list shows as wrong.
constexpr const char* kStuntLooks = R"(
objects:
  - name: StuntHero
    components:
      - type: StuntRoboTextures
        bodyMat: RobotShell
        headMat: RobotHead
        bodyTextures: [RobotBody0, RobotBody1, RobotBody2, RobotBody3]
        headTextures: [RobotHead0, RobotHead1, RobotHead2, RobotHead3]
        textureIndex: [3, 2, 1, 0, 2, 3, 1, 0, 0, 1, 2, 3, 3, 2, 1]
)";

// The car is varied along with the level only to show that it has no effect. The look is written
// out by hand from the list above, as in level 4, whose entry is 2.
struct StuntCase {
  std::string name;
  int level;  // CurrentLevel3
  int car;    // CurrentStuntCar
  int look;   // textureIndex[level]
  friend void PrintTo(const StuntCase& c, std::ostream* os) { *os << c.name; }
};

class StuntHeroLook : public testing::TestWithParam<StuntCase> {};

TEST_P(StuntHeroLook, IsTheLevelsTextureIndexWhateverTheCar) {
  const StuntCase& c = GetParam();
  ShopWorld w;
  strip_robot(w);
  w.set("Mode", 3);
  w.set("CurrentLevel3", c.level);
  w.set("CurrentStuntCar", c.car);
  // Only this small scene is loaded, without start(), so no HeroLook or shipped stunt set can
  // dress the robot in its place.
  const engine::Problems problems = w.content.load_scene_text(kStuntLooks);
  ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  EXPECT_EQ(worn(w), Look{}) << "nothing before its first activation";
  w.frames(1);
  // Here the names are spelled out from the case, not read back from the component, so a wrong
  // list or index inside it cannot agree with itself.
  const std::string n = std::to_string(c.look);
  EXPECT_EQ(worn(w), (Look{"RobotBody" + n, "RobotHead" + n}));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Level0 and Level14 are the two ends of the fifteen entries. Level4 and Level4OtherCar differ
// only in the car, 0 against 11, and both must give look 2.
INSTANTIATE_TEST_SUITE_P(Table, StuntHeroLook,
                         testing::Values(StuntCase{"Level0", 0, 0, 3}, StuntCase{"Level3", 3, 5, 0},
                                         StuntCase{"Level4", 4, 0, 2}, StuntCase{"Level4OtherCar", 4, 11, 2},
                                         StuntCase{"Level14", 14, 7, 1}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Sizes the content check holds the lists to

struct SizeCase {
  std::string name;
  std::string component;  // the component's YAML, under "components:"
  std::string problem;    // a line of the problems, after "<text>:3: "
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class LookListSizes : public testing::TestWithParam<SizeCase> {};

// Each case is loaded as the only component of an object named Shop. The expected line must match
// in full, but other problems may stand beside it.
TEST_P(LookListSizes, AreCheckedWhenTheSceneLoads) {
  const SizeCase& c = GetParam();
  ShopWorld w;
  const engine::Problems problems =
      w.content.load_scene_text("objects:\n  - name: Shop\n    components:\n      - " + c.component + "\n");
  std::vector<std::string> lines;
  for (const engine::Problem& p : problems) lines.push_back(p.to_string());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "<text>:4: " + c.problem), lines.end())
      << "got:\n" << testing::PrintToString(lines);
}

// Every model is the Shop object itself. The reference resolves without more objects in the text,
// so a case can concentrate on the length of its lists.
const std::string kFourModels = "Cars_Model: [Shop, Shop, Shop, Shop]";
const std::string kShopLinks =
    "CarsBuy: Shop, Selectbtn: Shop, LockImage: Shop, LowCashText: Shop, cash: null, CashRequired: null";
const std::string kFourLooks =
    "bodyTextures: [RobotBody0, RobotBody1, RobotBody2, RobotBody3], "
    "headTextures: [RobotHead0, RobotHead1, RobotHead2, RobotHead3]";

// Each case breaks one rule and keeps the related lists long enough. APriceShort has 5 models and
// 4 prices: both reach the minimum of 4, so only the rule of one price for each model can fail.
// ElevenStuntCars has 12 prices and StuntPricesShort 12 models, so the short list is the one
// named. In StuntLookMissing there are 2 bodies but 1 head, so 0 is the only valid index and the 1
// in the last entry is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, LookListSizes,
    testing::Values(
        SizeCase{"ThreeAmbulances",
                 "{type: KX_Cars_Selection, Cars_Model: [Shop, Shop, Shop], prices: [0, 1, 2], " + kShopLinks + ", " +
                     kFourLooks + "}",
                 "field 'Cars_Model' of KX_Cars_Selection on 'Shop': needs at least 4 entries, has 3"},
        SizeCase{"APriceShort",
                 "{type: KX_Cars_Selection, Cars_Model: [Shop, Shop, Shop, Shop, Shop], prices: [0, 1, 2, 3], " +
                     kShopLinks + ", " + kFourLooks + "}",
                 "KX_Cars_Selection on 'Shop': field 'prices' has 4 entries for 5 models in 'Cars_Model': every model "
                 "needs a price"},
        SizeCase{"ALookShort",
                 "{type: KX_Cars_Selection, " + kFourModels + ", prices: [0, 1, 2, 3], " + kShopLinks +
                     ", bodyTextures: [RobotBody0, RobotBody1, RobotBody2], headTextures: [RobotHead0, RobotHead1, "
                     "RobotHead2, RobotHead3]}",
                 "field 'bodyTextures' of KX_Cars_Selection on 'Shop': needs at least 4 entries, has 3"},
        SizeCase{"ElevenStuntCars",
                 "{type: KX_Stunts_CarSelection, Cars_Model: [Shop, Shop, Shop, Shop, Shop, Shop, Shop, Shop, Shop, "
                 "Shop, Shop], prices: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], " + kShopLinks + "}",
                 "field 'Cars_Model' of KX_Stunts_CarSelection on 'Shop': needs at least 12 entries, has 11"},
        SizeCase{"StuntPricesShort",
                 "{type: KX_Stunts_CarSelection, Cars_Model: [Shop, Shop, Shop, Shop, Shop, Shop, Shop, Shop, Shop, "
                 "Shop, Shop, Shop], prices: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10], " + kShopLinks + "}",
                 "field 'prices' of KX_Stunts_CarSelection on 'Shop': needs at least 12 entries, has 11"},
        SizeCase{"HeroLooksShort",
                 "{type: AssignTexture, bodyMat: RobotShell, headMat: RobotHead, bodyTextures: [RobotBody0], "
                 "headTextures: [RobotHead0, RobotHead1, RobotHead2, RobotHead3]}",
                 "field 'bodyTextures' of AssignTexture on 'Shop': needs at least 4 entries, has 1"},
        SizeCase{"CapeWithoutItsLooks",
                 "{type: AssignTexture, cape: true, bodyMat: RobotShell, headMat: RobotHead, " + kFourLooks + "}",
                 "AssignTexture on 'Shop': a hero with a cape needs 'capeMat'"},
        SizeCase{"StuntLevelsShort",
                 "{type: StuntRoboTextures, bodyMat: RobotShell, headMat: RobotHead, bodyTextures: [RobotBody0], "
                 "headTextures: [RobotHead0], textureIndex: [0, 0, 0]}",
                 "field 'textureIndex' of StuntRoboTextures on 'Shop': needs at least 15 entries, has 3"},
        SizeCase{"StuntLookMissing",
                 "{type: StuntRoboTextures, bodyMat: RobotShell, headMat: RobotHead, bodyTextures: [RobotBody0, "
                 "RobotBody1], headTextures: [RobotHead0], textureIndex: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]}",
                 "StuntRoboTextures on 'Shop': textureIndex[14] is 1, not one of the 1 looks in both 'bodyTextures' "
                 "and 'headTextures'"}),
    rh_test::CaseName());

}  // namespace
