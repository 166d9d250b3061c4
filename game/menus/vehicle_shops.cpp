/*
 * Runs both vehicle shops from one base class: a shop supplies its store keys through keys() and
 * can add work after a redraw through on_checked(). `c_no` is the vehicle shown, and enabling,
 * paging and a completed purchase all end in CarCheck, which sets price, lock and buttons from the
 * store. Choosing saves the number and schedules the gameplay scene. The content checks compare
 * list lengths with the models because one vehicle number indexes them all.
 */
#include "game/menus/vehicle_shops.h"

#include <utility>

#include "engine/core/world.h"
#include "game/menus/robot_looks.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"

namespace game {

namespace {
std::string owned_key(const char* prefix, int number) { return prefix + std::to_string(number); }
}  // namespace

// ---------------------------------------------------------------------------
// VehicleShop

void VehicleShop::on_enable() {
  c_no = store_of(*this).read_int(keys().current);
  // Switches on the saved model and hides no other, so the scene has to start with the rest
  // inactive.
  Cars_Model[c_no]->set_active(true);
  show_cash(store_of(*this).read_int("Coins"));
  CarCheck();
}

void VehicleShop::on_start() { world().set_time_scale(1.f); }

void VehicleShop::show_model(int number) {
  // Must run while c_no still holds the old number, the record of which model is active.
  Cars_Model[c_no]->set_active(false);
  c_no = number;
  Cars_Model[c_no]->set_active(true);
  CarCheck();
}

void VehicleShop::NextModleBtn() {
  const int count = static_cast<int>(Cars_Model.size());
  // With 12 models, next from 11 gives 0, and previous from 0 gives 11.
  show_model(c_no + 1 >= count ? 0 : c_no + 1);
}

void VehicleShop::PreviousModleBtn() {
  const int count = static_cast<int>(Cars_Model.size());
  show_model(c_no - 1 < 0 ? count - 1 : c_no - 1);
}

bool VehicleShop::owned(int number) const {
  // Vehicle 0 is answered without the store, which is why buy_Cars writes no ownership key for it.
  // Ambulance 2 is looked up under "Car2".
  return number == 0 || store_of(*this).read_int(owned_key(keys().owned_prefix, number)) != 0;
}

void VehicleShop::CarCheck() {
  CashRequired->set_text(std::to_string(prices[c_no]));
  const bool have = owned(c_no);
  CarsBuy->set_active(!have);
  LockImage->set_active(!have);
  Selectbtn->set_active(have);
  if (have) CashRequired->set_text("0");
  // Comes last and runs whether or not the vehicle is owned, so the ambulance shop's robot also
  // previews the look of a locked model.
  on_checked();
}

void VehicleShop::buy_Cars() {
  engine::ProgressStore& store = store_of(*this);
  const int coins = store.read_int("Coins");
  const int price = prices[c_no];
  // A balance equal to the price is enough: 500 coins against a price of 500 leaves 0, while 499
  // shows the message and saves nothing.
  if (coins < price) {
    LowCashText->set_active(true);
    call_later(&VehicleShop::textoff, kLowCashSeconds);
    return;
  }
  // The coins paid and the vehicle owned are saved together or not at all.
  if (c_no != 0) store.write_ints({{"Coins", coins - price}, {owned_key(keys().owned_prefix, c_no), 1}});
  else store.write_int("Coins", coins - price);
  // Shows the balance just stored without reading it again. CarCheck then finds the new ownership
  // key and swaps the buy button for the select button.
  show_cash(coins - price);
  CarCheck();
}

void VehicleShop::textoff() { LowCashText->set_active(false); }

void VehicleShop::Cars_Selected() {
  // Saved before the load is scheduled, so the gameplay scene can read it: AssignTexture takes its
  // look from "CurrentVehicle" when it starts.
  store_of(*this).write_int(keys().current, c_no);
  call_later(&VehicleShop::LoadScene, kLoadDelaySeconds);
  send_statistics_event(world(), keys().chosen_event, c_no);
}

void VehicleShop::LoadScene() { world().load_scene(kGameplayScene); }

void VehicleShop::BackBt() { world().load_scene(kLevelSelectionScene); }

void VehicleShop::show_cash(int coins) { cash->set_text("$ " + std::to_string(coins)); }

void VehicleShop::check_shop(const VehicleShop& shop, std::vector<std::string>& problems) {
  // Extra prices pass; a model without a price is what gets reported, since CarCheck and buy_Cars
  // index prices by model number.
  if (shop.prices.size() < shop.Cars_Model.size())
    problems.push_back("field 'prices' has " + std::to_string(shop.prices.size()) + " entries for " +
                       std::to_string(shop.Cars_Model.size()) + " models in 'Cars_Model': every model needs a price");
}

// ---------------------------------------------------------------------------
// KX_Cars_Selection

const VehicleShop::Keys& KX_Cars_Selection::keys() const {
  // Static because keys() returns a reference, which has to stay valid after the call.
  static constexpr Keys kKeys{"CurrentVehicle", "Car", "Selected_Ambulance"};
  return kKeys;
}

void KX_Cars_Selection::ChangeRoboTextures() {
  wear_robot_look(world(), bodyMat, bodyTextures[c_no], headMat, headTextures[c_no]);
}

void KX_Cars_Selection::reflect(engine::TypeBuilder<KX_Cars_Selection>& t) {
  using S = KX_Cars_Selection;
  reflect_shop(t, kAmbulances);
  t.field<&S::bodyMat>("bodyMat")
      .field<&S::headMat>("headMat")
      .field<&S::bodyTextures>("bodyTextures", {.min_size = kAmbulances})
      .field<&S::headTextures>("headTextures", {.min_size = kAmbulances})
      .validator<&check>();
}

void KX_Cars_Selection::check(const KX_Cars_Selection& shop, std::vector<std::string>& problems) {
  check_shop(shop, problems);
  // Compares with the actual model count, which may exceed the registered minimum: 5 models with 4
  // looks satisfy min_size but are reported here.
  for (const auto& [name, looks] : {std::pair{"bodyTextures", &shop.bodyTextures}, std::pair{"headTextures", &shop.headTextures}})
    if (looks->size() < shop.Cars_Model.size())
      problems.push_back(std::string("field '") + name + "' has " + std::to_string(looks->size()) + " looks for " +
                         std::to_string(shop.Cars_Model.size()) + " models in 'Cars_Model': every model needs one");
}

// ---------------------------------------------------------------------------
// KX_Stunts_CarSelection

const VehicleShop::Keys& KX_Stunts_CarSelection::keys() const {
  static constexpr Keys kKeys{"CurrentStuntCar", "StuntCar", "Selected_Car"};
  return kKeys;
}

void KX_Stunts_CarSelection::reflect(engine::TypeBuilder<KX_Stunts_CarSelection>& t) {
  reflect_shop(t, kStuntCars);
  // This shop has no robot to dress, so the shared price check serves directly as its validator.
  t.validator<&check_shop>();
}

}  // namespace game
