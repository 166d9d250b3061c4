#pragma once
// The vehicle selection screen (scene 3): the ambulance shop of the rescue
// modes and the stunt car shop of Stunt mode. One model shows at a time;
// the arrows page through them, wrapping round at either end; a model not
// owned shows its price, the lock and the buy button, an owned one the
// select button and a price of 0. Buying takes the price off "Coins" (or
// shows the low-cash message for 3 s when the balance is short); choosing
// stores the vehicle, sends its statistics event and loads the gameplay
// scene 5 s later. Back goes to the mode and level selection at once.
//
// Prices, models and looks are scene data, by vehicle number; vehicle 0 of
// each kind is owned from the start whatever its price.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/ui/text_label.h"

namespace game {

// What the two shops share: the fields the scene fills in and the buttons'
// operations. Each shop says which keys it keeps its vehicles under.
class VehicleShop : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> Cars_Model;  // by vehicle number; one active at a time
  engine::List<int32_t> prices;                              // coins, by vehicle number
  int32_t c_no = 0;                                          // the vehicle number shown
  engine::Ref<engine::GameObject> CarsBuy;                   // the buy button
  engine::Ref<engine::GameObject> Selectbtn;                 // the select button
  engine::Ref<engine::GameObject> LockImage;                 // over a model not owned
  engine::Ref<engine::GameObject> LowCashText;               // the balance is below the price
  engine::Ref<engine::TextLabel> cash;                       // "$ " and the balance
  engine::Ref<engine::TextLabel> CashRequired;               // the price shown, "0" when owned

  void on_enable() override;
  void on_start() override;

  // Scene-triggered operations (the screen's buttons).
  void NextModleBtn();
  void PreviousModleBtn();
  void buy_Cars();
  void textoff();
  void Cars_Selected();
  void LoadScene();
  void BackBt();

  // Shows the state of the vehicle shown: price, lock, buy or select.
  void CarCheck();

  // Whether vehicle `number` is owned.
  bool owned(int number) const;

  static constexpr int kLevelSelectionScene = 2;
  static constexpr int kGameplayScene = 4;
  static constexpr float kLowCashSeconds = 3.f;  // the low-cash message stays up this long
  static constexpr float kLoadDelaySeconds = 5.f;  // from the choice to the gameplay scene

 protected:
  // The saved progress keys of one kind of vehicle.
  struct Keys {
    const char* current;       // the vehicle chosen: "CurrentVehicle"
    const char* owned_prefix;  // followed by the number: "Car1"
    const char* chosen_event;  // followed by the number: "Selected_Ambulance2"
  };
  virtual const Keys& keys() const = 0;
  // After the state is shown (the ambulance shop dresses its robot).
  virtual void on_checked() {}

  // Fields every shop registers, with the model count its keys number.
  template <class T>
  static void reflect_shop(engine::TypeBuilder<T>& t, size_t models);
  // The problems of a shop whose prices do not cover its models.
  static void check_shop(const VehicleShop& shop, std::vector<std::string>& problems);

 private:
  // Hides the model shown and shows `number` instead.
  void show_model(int number);
  void show_cash(int coins);
};

// The ambulances of City and Jungle mode (numbers 0 to 3, "CurrentVehicle",
// "Car1" to "Car3"), each with the robot hero's look that goes with it,
// worn by the robot model beside it.
class KX_Cars_Selection : public VehicleShop {
 public:
  static constexpr size_t kAmbulances = 4;

  engine::MaterialRef bodyMat, headMat;                    // the robot hero's
  engine::List<engine::Texture> bodyTextures, headTextures;  // by ambulance number

  // The robot wears the look of the ambulance shown.
  void ChangeRoboTextures();

  static void reflect(engine::TypeBuilder<KX_Cars_Selection>& t);
  // Every model needs its price and its two looks.
  static void check(const KX_Cars_Selection& shop, std::vector<std::string>& problems);

 protected:
  const Keys& keys() const override;
  void on_checked() override { ChangeRoboTextures(); }
};

// The stunt cars of Stunt mode (numbers 0 to 11, "CurrentStuntCar",
// "StuntCar1" to "StuntCar11").
class KX_Stunts_CarSelection : public VehicleShop {
 public:
  static constexpr size_t kStuntCars = 12;

  static void reflect(engine::TypeBuilder<KX_Stunts_CarSelection>& t);

 protected:
  const Keys& keys() const override;
};

template <class T>
void VehicleShop::reflect_shop(engine::TypeBuilder<T>& t, size_t models) {
  t.template field<&T::Cars_Model>("Cars_Model", {.min_size = models})
      .template field<&T::prices>("prices", {.min_size = models})
      .template field<&T::c_no>("c_no")
      .template field<&T::CarsBuy>("CarsBuy")
      .template field<&T::Selectbtn>("Selectbtn")
      .template field<&T::LockImage>("LockImage")
      .template field<&T::LowCashText>("LowCashText")
      .template field<&T::cash>("cash")
      .template field<&T::CashRequired>("CashRequired")
      .template op<&T::NextModleBtn>("NextModleBtn")
      .template op<&T::PreviousModleBtn>("PreviousModleBtn")
      .template op<&T::buy_Cars>("buy_Cars")
      .template op<&T::textoff>("textoff")
      .template op<&T::Cars_Selected>("Cars_Selected")
      .template op<&T::LoadScene>("LoadScene")
      .template op<&T::BackBt>("BackBt");
}

}  // namespace game
