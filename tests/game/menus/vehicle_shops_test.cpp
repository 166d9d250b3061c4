// The vehicle selection screen through the shipped scene: which model and
// look it opens on, buying with too few and with exactly enough coins,
// paging round both ends, choosing and going back, for the ambulances and
// the stunt cars. Prices, looks and model counts are read from the scene's
// own components, never copied here.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/menus/vehicle_shops.h"
#include "tests/game/menus/shop_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::ShopWorld;
using Names = std::vector<std::string>;

// One of the two shops, as the scene lays it out.
struct Shop {
  // Stored under "Mode" before the screen opens. It also tells the two shops apart in shop_of.
  int mode;                  // "Mode" that shows it
  std::string screen;        // its root object
  std::string controls;      // its controls
  std::string current_key;   // the vehicle chosen
  // The number follows without padding, so stunt car 7 is owned under "StuntCar7" while its model
  // is named "StuntCar07". Vehicle 0 needs no such key, as it counts as owned from the start.
  std::string owned_prefix;  // followed by the number: owned when not 0
  std::string event;         // followed by the number: sent on choosing
  std::string model_prefix;  // its models' names, followed by the number
  int digits;                // of the number in a model's name
};

// Mode 1 stands in here for all the values that show the ambulances. Mode 2 and no stored mode do
// so too, which VehicleSelectionByMode checks.
const Shop kAmbulances{1, ShopWorld::kAmbulanceScreen, ShopWorld::kAmbulanceControls, "CurrentVehicle", "Car",
                       "Selected_Ambulance", "Ambulance", 1};
const Shop kStuntCars{3, ShopWorld::kStuntCarScreen, ShopWorld::kStuntCarControls, "CurrentStuntCar", "StuntCar",
                      "Selected_Car", "StuntCar", 2};

// Pads the number with leading zeros up to the shop's digits: stunt car 7 gives "StuntCar07",
// stunt car 11 gives "StuntCar11" and ambulance 3 gives "Ambulance3". A number that is already
// long enough is left as it is.
std::string model_name(const Shop& shop, int number) {
  std::string digits = std::to_string(number);
  while (static_cast<int>(digits.size()) < shop.digits) digits = "0" + digits;
  return shop.model_prefix + digits;
}

// Gives both shops through their common type, so that one test body can serve either. It asks the
// world on each call instead of keeping a reference, since the tests open the screen more than
// once.
game::VehicleShop& shop_of(ShopWorld& w, const Shop& shop) {
  if (shop.mode == 3) return w.stunt_cars();
  return w.ambulances();
}

// Prices are indexed by vehicle number, the same number that c_no, the owned keys and the model
// names use. A scene has to be open, as the price comes from its component.
int price_of(ShopWorld& w, const Shop& shop, int number) { return shop_of(w, shop).prices[number]; }
int model_count(ShopWorld& w, const Shop& shop) { return static_cast<int>(shop_of(w, shop).Cars_Model.size()); }

// Pages forward from the model shown to `number` with the screen's arrow.
void page_to(ShopWorld& w, const Shop& shop, int number) {
  // The limit of 20 clicks is more than one full round of either shop, so a page that never comes
  // up ends the loop instead of hanging the test. An ASSERT in this helper returns from the helper
  // only; the calling test carries on.
  for (int guard = 0; shop_of(w, shop).c_no != number && guard < 20; ++guard)
    ASSERT_TRUE(w.click(shop.controls + "/NextButton"));
  // Tells the two ways out of the loop apart: the page was reached, or the clicks ran out.
  ASSERT_EQ(shop_of(w, shop).c_no, number);
}

// The state the controls show for the model on screen.
struct Shown {
  // A list and not a single name, so that a second model left visible beside the right one makes
  // the comparison fail.
  Names models;
  bool buy, select, lock;
  std::string price;
  // Compares member by member, so one EXPECT_EQ checks the model, both buttons, the lock and the
  // price together.
  friend bool operator==(const Shown&, const Shown&) = default;
  // gtest calls this when a comparison fails. Without it the message would show the raw bytes of
  // the struct.
  friend void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{models:";
    for (const std::string& m : s.models) *os << " " << m;
    *os << ", buy " << s.buy << ", select " << s.select << ", lock " << s.lock << ", price " << s.price << "}";
  }
};

// The values are matched to the members of Shown by position. The three flags are all bool, so the
// compiler would not notice buy, select and lock being swapped here or in the two expectations
// below.
Shown shown(ShopWorld& w, const Shop& shop) {
  return {w.shown(shop.screen + "/Models"), w.active(shop.controls + "/BuyButton"),
          w.active(shop.controls + "/SelectButton"), w.active(shop.controls + "/Lock"),
          w.text(shop.controls + "/PricePlate/Price")};
}

// A vehicle not yet bought shows the buy button, the lock and its price, and no select button.
Shown for_sale(ShopWorld& w, const Shop& shop, int number) {
  return {{model_name(shop, number)}, true, false, true, std::to_string(price_of(w, shop, number))};
}

// An owned vehicle offers only the select button, and its price plate reads "0" whatever it once
// cost. That is why no world is needed here.
Shown owned(const Shop& shop, int number) { return {{model_name(shop, number)}, false, true, false, "0"}; }

// The robot wears look `number` of the ambulance shop on both its materials.
void expect_robot_look(ShopWorld& w, int number) {
  const game::KX_Cars_Selection& shop = w.ambulances();
  // Pairs each material with the list that dresses it. The lists are taken by address so that they
  // are not copied, and the same number indexes both.
  for (const auto& [name, textures] : {std::pair{"RobotShell", &shop.bodyTextures}, std::pair{"RobotHead", &shop.headTextures}}) {
    const engine::Material& m = w.material(name);
    const std::string& look = (*textures)[number].name;
    // A look counts as worn only if the detail keyword is on and the main and detail textures both
    // carry its name.
    EXPECT_TRUE(m.is_keyword_enabled("_DetailAlbedoMap")) << name;
    EXPECT_EQ(m.main_texture(), look) << name << " wears look " << number;
    EXPECT_EQ(m.texture(engine::Material::kDetailTexture), look) << name << "'s detail layer";
  }
}

// ---------------------------------------------------------------------------
// Opening

struct OpenCase {
  std::string name;
  const Shop* shop;
  int current;  // the vehicle chosen before
  int owned;    // 0 or a number bought before
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleShopOpens : public testing::TestWithParam<OpenCase> {};

// The keys are all stored before the screen opens, because the test is about what it opens on. The
// coins are an arbitrary amount that the balance must repeat.
TEST_P(VehicleShopOpens, OnTheVehicleChosenBeforeWithItsStateAndLook) {
  const OpenCase& c = GetParam();
  ShopWorld w;
  // The catalogue starts the robot in a look; take it off so each one shows.
  w.strip("RobotShell");
  w.strip("RobotHead");
  w.set("Mode", c.shop->mode);
  w.set("Coins", 1234);
  w.set(c.shop->current_key, c.current);
  // With owned at 0 no key is written at all, which leaves the shop as a new player finds it.
  if (c.owned) w.set(c.shop->owned_prefix + std::to_string(c.owned), 1);
  w.open_selection();

  EXPECT_EQ(shop_of(w, *c.shop).c_no, c.current);
  // Vehicle 0 is owned without a key, the others only if their key was set. Case {1, 0} therefore
  // expects ambulance 1 for sale, while {2, 2} expects ambulance 2 owned.
  EXPECT_EQ(shown(w, *c.shop), c.current == 0 || c.current == c.owned ? owned(*c.shop, c.current)
                                                                       : for_sale(w, *c.shop, c.current));
  EXPECT_EQ(w.text(c.shop->controls + "/Balance/Cash"), "$ 1234");
  EXPECT_FALSE(w.active(c.shop->controls + "/LowCash"));
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  if (c.shop == &kAmbulances) expect_robot_look(w, c.current);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehicleShopOpens,
    testing::Values(OpenCase{"FreshAmbulance0", &kAmbulances, 0, 0},
                    OpenCase{"Ambulance1NotOwned", &kAmbulances, 1, 0},
                    OpenCase{"Ambulance2Owned", &kAmbulances, 2, 2},
                    OpenCase{"Ambulance3Owned", &kAmbulances, 3, 3},
                    OpenCase{"FreshStuntCar0", &kStuntCars, 0, 0},
                    OpenCase{"StuntCar7Owned", &kStuntCars, 7, 7},
                    OpenCase{"StuntCar11NotOwned", &kStuntCars, 11, 0}),
    rh_test::CaseName());

TEST(VehicleShopLooks, EachAmbulanceHasALookOfItsOwn) {
  ShopWorld w;
  w.set("Mode", 1);
  w.open_selection();
  const game::KX_Cars_Selection& shop = w.ambulances();
  ASSERT_EQ(shop.Cars_Model.size(), game::KX_Cars_Selection::kAmbulances);
  // Compares each pair once by starting b after a: four ambulances make six pairs.
  for (size_t a = 0; a < shop.Cars_Model.size(); ++a)
    for (size_t b = a + 1; b < shop.Cars_Model.size(); ++b) {
      EXPECT_NE(shop.bodyTextures[static_cast<long>(a)], shop.bodyTextures[static_cast<long>(b)]) << a << " " << b;
      EXPECT_NE(shop.headTextures[static_cast<long>(a)], shop.headTextures[static_cast<long>(b)]) << a << " " << b;
    }
}

// ---------------------------------------------------------------------------
// Buying

struct BuyCase {
  std::string name;
  const Shop* shop;
  int number;
  int short_by;  // coins below the price; -1: none at all
  friend void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleShopBuysShort : public testing::TestWithParam<BuyCase> {};

// Checks the message just before and just after its end, at 2.9 s and 3.1 s. The store is compared
// right after the click and again at the end, so a late write would show as well.
TEST_P(VehicleShopBuysShort, ShowsTheLowCashMessageForThreeSecondsAndWritesNothing) {
  const BuyCase& c = GetParam();
  ShopWorld w;
  w.set("Mode", c.shop->mode);
  // This first opening serves only to read the price from the scene. The coins depend on it, so
  // they are stored afterwards and the screen is opened again with them.
  w.open_selection();
  // With short_by 1 the player has the price less one coin, the largest amount that must still be
  // refused. With -1 there are no coins, whatever the price.
  const int coins = c.short_by < 0 ? 0 : price_of(w, *c.shop, c.number) - c.short_by;
  w.set("Coins", coins);
  w.open_selection();
  page_to(w, *c.shop, c.number);
  ASSERT_EQ(shown(w, *c.shop), for_sale(w, *c.shop, c.number));
  // Taken after paging and just before the click, so that any difference comes from the buy
  // button.
  const std::vector<std::string> before = w.store_contents();

  ASSERT_TRUE(w.click(c.shop->controls + "/BuyButton"));
  EXPECT_TRUE(w.active(c.shop->controls + "/LowCash"));
  EXPECT_EQ(w.store_contents(), before);
  w.game_seconds(2.9);
  EXPECT_TRUE(w.active(c.shop->controls + "/LowCash")) << "up for 3 s";
  w.game_seconds(0.2);
  EXPECT_FALSE(w.active(c.shop->controls + "/LowCash"));

  EXPECT_EQ(w.store_contents(), before);
  EXPECT_EQ(w.read("Coins"), coins);
  EXPECT_EQ(w.text(c.shop->controls + "/Balance/Cash"), "$ " + std::to_string(coins));
  EXPECT_EQ(shown(w, *c.shop), for_sale(w, *c.shop, c.number)) << "still for sale";
  EXPECT_TRUE(w.events_since_open().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleShopBuysShort,
                         testing::Values(BuyCase{"Ambulance1NoCoins", &kAmbulances, 1, -1},
                                         BuyCase{"Ambulance3OneShort", &kAmbulances, 3, 1},
                                         BuyCase{"StuntCar1NoCoins", &kStuntCars, 1, -1},
                                         BuyCase{"StuntCar10OneShort", &kStuntCars, 10, 1}),
                         rh_test::CaseName());

// A fixture of its own, since a TEST_P runs with every case instantiated for its fixture: sharing
// one would run the short cases here too. The cases reuse BuyCase, but short_by is not read.
class VehicleShopBuysExactly : public testing::TestWithParam<BuyCase> {};

TEST_P(VehicleShopBuysExactly, LeavesNoCoinsOwnsTheVehicleAndOffersItToSelect) {
  const BuyCase& c = GetParam();
  ShopWorld w;
  w.set("Mode", c.shop->mode);
  w.open_selection();
  const int price = price_of(w, *c.shop, c.number);
  // At a price of 0 the purchase would leave the balance unchanged and prove nothing about paying.
  ASSERT_GT(price, 0);
  w.set("Coins", price);
  w.open_selection();
  page_to(w, *c.shop, c.number);
  EXPECT_EQ(w.text(c.shop->controls + "/Balance/Cash"), "$ " + std::to_string(price));

  ASSERT_TRUE(w.click(c.shop->controls + "/BuyButton"));
  const std::string key = c.shop->owned_prefix + std::to_string(c.number);
  // The whole list is compared, so an extra key fails too. Coins that have dropped to 0 are not
  // listed, and the missing current key shows that buying does not choose the vehicle.
  EXPECT_EQ(w.store_contents(), (std::vector<std::string>{"Mode=" + std::to_string(c.shop->mode), key + "=1"}))
      << "Coins 0, the vehicle owned, nothing else";
  EXPECT_EQ(w.text(c.shop->controls + "/Balance/Cash"), "$ 0");
  EXPECT_EQ(shown(w, *c.shop), owned(*c.shop, c.number));
  EXPECT_FALSE(w.active(c.shop->controls + "/LowCash"));

  // Bought for good: it shows owned when paged away from and back to, and
  // when the screen opens again.
  ASSERT_TRUE(w.click(c.shop->controls + "/NextButton"));
  ASSERT_TRUE(w.click(c.shop->controls + "/PreviousButton"));
  EXPECT_EQ(shown(w, *c.shop), owned(*c.shop, c.number));
  // Buying did not store the vehicle as chosen, so the test does it to make the screen reopen on
  // that one.
  w.set(c.shop->current_key, c.number);
  w.open_selection();
  EXPECT_EQ(shown(w, *c.shop), owned(*c.shop, c.number));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleShopBuysExactly,
                         testing::Values(BuyCase{"Ambulance1", &kAmbulances, 1, 0},
                                         BuyCase{"Ambulance3", &kAmbulances, 3, 0},
                                         BuyCase{"StuntCar1", &kStuntCars, 1, 0},
                                         BuyCase{"StuntCar10", &kStuntCars, 10, 0},
                                         BuyCase{"StuntCar11", &kStuntCars, 11, 0}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Paging

struct PageCase {
  std::string name;
  const Shop* shop;
  int from;            // the vehicle chosen before, shown first
  std::string button;  // NextButton or PreviousButton
  int to;              // -1: the last model
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleShopPages : public testing::TestWithParam<PageCase> {};

TEST_P(VehicleShopPages, OneModelAtATimeWrappingRoundBothEnds) {
  const PageCase& c = GetParam();
  ShopWorld w;
  w.set("Mode", c.shop->mode);
  w.set(c.shop->current_key, c.from);
  w.open_selection();
  // Worked out after opening, as the count comes from the scene. For the ambulances, -1 becomes 4
  // - 1 = 3.
  const int to = c.to < 0 ? model_count(w, *c.shop) - 1 : c.to;

  ASSERT_TRUE(w.click(c.shop->controls + "/" + c.button));
  EXPECT_EQ(shop_of(w, *c.shop).c_no, to);
  // No owned key was stored, so only vehicle 0 can show as owned, even when paging starts from
  // another one.
  EXPECT_EQ(shown(w, *c.shop), to == 0 ? owned(*c.shop, 0) : for_sale(w, *c.shop, to));
  if (c.shop == &kAmbulances) expect_robot_look(w, to);
  EXPECT_EQ(w.read(c.shop->current_key), c.from) << "paging chooses nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehicleShopPages,
    testing::Values(PageCase{"AmbulanceBackFromTheFirst", &kAmbulances, 0, "PreviousButton", -1},
                    PageCase{"AmbulanceOnFromTheLast", &kAmbulances, 3, "NextButton", 0},
                    PageCase{"AmbulanceOn", &kAmbulances, 1, "NextButton", 2},
                    PageCase{"AmbulanceBack", &kAmbulances, 2, "PreviousButton", 1},
                    PageCase{"StuntCarBackFromTheFirst", &kStuntCars, 0, "PreviousButton", -1},
                    PageCase{"StuntCarOnFromTheLast", &kStuntCars, 11, "NextButton", 0},
                    PageCase{"StuntCarBack", &kStuntCars, 5, "PreviousButton", 4}),
    rh_test::CaseName());

// Notes the model shown before each click. As many clicks as there are models must list them in
// number order and end on the first again. Each shop gets a fresh world, so nothing carries over
// from the other.
TEST(VehicleShopPagesRound, EveryModelOnceOnTheWayRound) {
  for (const Shop* shop : {&kAmbulances, &kStuntCars}) {
    ShopWorld w;
    w.set("Mode", shop->mode);
    w.open_selection();
    Names seen;
    for (int k = 0; k < model_count(w, *shop); ++k) {
      const Names now = w.shown(shop->screen + "/Models");
      // Also guards the front() call on the next line against an empty list.
      ASSERT_EQ(now.size(), 1u) << shop->screen;
      seen.push_back(now.front());
      ASSERT_TRUE(w.click(shop->controls + "/NextButton"));
    }
    EXPECT_EQ(w.shown(shop->screen + "/Models"), Names{model_name(*shop, 0)}) << "round to the first";
    Names expected;
    for (int k = 0; k < model_count(w, *shop); ++k) expected.push_back(model_name(*shop, k));
    EXPECT_EQ(seen, expected);
  }
}

// ---------------------------------------------------------------------------
// Choosing and leaving

struct ChooseCase {
  std::string name;
  const Shop* shop;
  int number;
  friend void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleShopChooses : public testing::TestWithParam<ChooseCase> {
 protected:
  // Opens the shop with the vehicle owned and chooses it.
  void choose(ShopWorld& w) {
    const ChooseCase& c = GetParam();
    w.set("Mode", c.shop->mode);
    if (c.number) w.set(c.shop->owned_prefix + std::to_string(c.number), 1);
    w.open_selection();
    page_to(w, *c.shop, c.number);
    ASSERT_EQ(shown(w, *c.shop), owned(*c.shop, c.number));
    ASSERT_TRUE(w.click(c.shop->controls + "/SelectButton"));
  }
};

TEST_P(VehicleShopChooses, StoresItSendsTheEventAndLoadsTheGameplayFiveSecondsLater) {
  const ChooseCase& c = GetParam();
  ShopWorld w;
  choose(w);
  EXPECT_EQ(w.read(c.shop->current_key), c.number);
  // Compares the complete list, so a second event would fail. The number is not padded: stunt car
  // 10 sends "Selected_Car10" and stunt car 0 "Selected_Car0".
  EXPECT_EQ(w.events_since_open(), Names{c.shop->event + std::to_string(c.number)});
  EXPECT_EQ(w.text(c.shop->controls + "/SelectButton/Label"), "LOADING...");
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();

  // Brackets the five seconds: still on the selection at 4.9 s, in the gameplay scene at 5.1 s.
  w.game_seconds(4.9);
  EXPECT_EQ(w.world.scene_index(), ShopWorld::kSelectionScene);
  w.game_seconds(0.2);
  EXPECT_EQ(w.world.scene_index(), ShopWorld::kGameplayScene);
  EXPECT_EQ(w.read(c.shop->current_key), c.number);
}

TEST_P(VehicleShopChooses, BackBeforeTheLoadGoesToTheLevelSelectionAtOnce) {
  ShopWorld w;
  choose(w);
  w.game_seconds(1.0);
  ASSERT_TRUE(w.click(GetParam().shop->controls + "/BackButton"));
  w.frames(1);
  EXPECT_EQ(w.world.scene_index(), ShopWorld::kLevelSelectionScene);
  // One second had passed before going back, so this runs to about 6 s after the choice, past the
  // moment the gameplay would have loaded.
  w.game_seconds(5.0);
  EXPECT_EQ(w.world.scene_index(), ShopWorld::kLevelSelectionScene) << "the pending load went with the screen";
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleShopChooses,
                         testing::Values(ChooseCase{"Ambulance0", &kAmbulances, 0},
                                         ChooseCase{"Ambulance2", &kAmbulances, 2},
                                         ChooseCase{"StuntCar0", &kStuntCars, 0},
                                         ChooseCase{"StuntCar10", &kStuntCars, 10}),
                         rh_test::CaseName());

TEST(VehicleShopBack, LoadsTheLevelSelectionWithoutChoosing) {
  for (const Shop* shop : {&kAmbulances, &kStuntCars}) {
    ShopWorld w;
    w.set("Mode", shop->mode);
    w.set(shop->current_key, 0);
    w.open_selection();
    // Moves off the chosen vehicle first, so that leaving with another one on screen is what gets
    // tested.
    ASSERT_TRUE(w.click(shop->controls + "/NextButton"));
    ASSERT_TRUE(w.click(shop->controls + "/BackButton"));
    w.frames(1);
    EXPECT_EQ(w.world.scene_index(), ShopWorld::kLevelSelectionScene) << shop->screen;
    // The current key was stored as 0 above and is not listed, as zero values are left out. A
    // choice of vehicle 1 on leaving would appear here.
    EXPECT_EQ(w.store_contents(), Names{"Mode=" + std::to_string(shop->mode)}) << shop->screen;
    EXPECT_TRUE(w.events_since_open().empty()) << shop->screen;
  }
}

// ---------------------------------------------------------------------------
// The screen's version by mode

struct ModeCase {
  std::string name;
  int mode;
  bool stunt;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleSelectionByMode : public testing::TestWithParam<ModeCase> {};

TEST_P(VehicleSelectionByMode, ShowsTheAmbulancesOrTheStuntCars) {
  const ModeCase& c = GetParam();
  ShopWorld w;
  // Mode 0 stands for a key that was never written, the state before any mode is picked.
  if (c.mode) w.set("Mode", c.mode);
  w.open_selection();
  const Shop& shop = c.stunt ? kStuntCars : kAmbulances;
  const Shop& other = c.stunt ? kAmbulances : kStuntCars;
  EXPECT_TRUE(w.active(shop.screen));
  EXPECT_FALSE(w.active(other.screen));
  EXPECT_EQ(w.shown(shop.screen + "/Models"), Names{model_name(shop, 0)});
  const engine::Camera* camera = engine::Camera::active(w.world);
  ASSERT_NE(camera, nullptr);
  // Compares addresses, so it must be this very object and not another camera set up alike. The
  // null check above has to come first, because the camera is dereferenced here.
  EXPECT_EQ(&camera->game_object(), &w.object(shop.screen + "/Camera")) << "the screen's own camera";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleSelectionByMode,
                         testing::Values(ModeCase{"NoModeYet", 0, false}, ModeCase{"City", 1, false},
                                         ModeCase{"Jungle", 2, false}, ModeCase{"Stunt", 3, true}),
                         rh_test::CaseName());

}  // namespace
