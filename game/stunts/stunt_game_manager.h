#pragma once
// The stunt level manager: runs one Stunt mode level in the gameplay scene.
// When first activated it reads the stunt level ("CurrentLevel3") and the
// car chosen ("CurrentStuntCar"), creates the level's course (the stored
// resource "Level<n>"), starts the level's music and opens the level by its
// kind: a diving intro (the landing calls StartGame), the robot on foot
// beside three cars to pick from, or straight in the car. It switches the
// on-foot and the driving controls, turns the robot into the car, puts the
// car back on the last checkpoint and cycles the music.
//
// Per-level data is the scene's: the level kinds (`levelKind`), the extra
// cars of the car-choice levels (`carChoices`), the markers, time limits and
// music tracks, each indexed by level number.
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

// The two extra cars of one car-choice level: `car2` of `cars`, or
// `car2Else` when `car2` is the car picked in the menu; the same for `car3`.
// They stand on `carPos`[`car2Spot`] and `carPos`[`car3Spot`].
struct CarChoiceCars {
  int32_t level = -1;  // the stunt level number this entry is for
  int32_t car2 = 0, car2Else = 0;
  int32_t car3 = 0, car3Else = 0;
  int32_t car2Spot = 0, car3Spot = 0;  // indices into carPos

  static void reflect(engine::TypeBuilder<CarChoiceCars>& t) {
    t.field<&CarChoiceCars::level>("level")
        .field<&CarChoiceCars::car2>("car2")
        .field<&CarChoiceCars::car2Else>("car2Else")
        .field<&CarChoiceCars::car3>("car3")
        .field<&CarChoiceCars::car3Else>("car3Else")
        .field<&CarChoiceCars::car2Spot>("car2Spot")
        .field<&CarChoiceCars::car3Spot>("car3Spot");
  }
};

class StuntGameManager : public engine::Component {
 public:
  static constexpr size_t kLevels = 15;    // stunt levels 0..14
  static constexpr size_t kCars = 12;      // stunt car numbers 0..11
  static constexpr size_t kCarSpots = 16;  // a start per level and one more spot for an extra car
  // The level kinds `levelKind` names.
  static constexpr const char* kDiving = "diving";        // intro first; the robot lands on foot
  static constexpr const char* kCarChoice = "carChoice";  // the robot picks one of three cars
  static constexpr const char* kCar = "car";              // straight in mainCar

  static inline engine::Ref<StuntGameManager> instance;

  using Objects = engine::List<engine::Ref<engine::GameObject>>;

  Objects cars;                               // by stunt car number
  engine::Ref<engine::GameObject> mainCar;    // the car driven; carries a Rigidbody and a CarController
  engine::Ref<engine::GameObject> drivingCar2, drivingCar3;  // the extra cars of a car-choice level
  engine::Ref<engine::GameObject> robot;      // the robot hero on foot
  engine::Ref<engine::GameObject> endPoint;   // the finish (EndPointCheck)
  engine::Ref<engine::GameObject> landing;    // the diving intro's landing zone
  engine::Ref<engine::GameObject> diving;     // the diving intro's rig (DivingCam)
  engine::Ref<engine::GameObject> dummyCar1, dummyCar2, dummyCar3;  // parked cars, gone in a car-choice level
  engine::Ref<engine::GameObject> pickCarText;    // "pick a car" prompt
  engine::Ref<engine::GameObject> blockCollider;  // the barrier while a car is to be picked
  Objects roboControlles;  // on-foot controls
  Objects carControlles;   // driving controls; the first carries the VehicleFollowCamera
  Objects otherBts;        // shown with either set
  Objects roboPos;         // robot start: only the first is used
  Objects carPos;          // mainCar start by level, and spots for the extra cars
  Objects endPointPos;     // the finish by level
  engine::List<float> time;  // seconds, the time limit by level
  Objects sounds;            // music tracks, one active at a time
  int32_t currentLevel = 0;  // 0..14
  int32_t soundCounter = 0;  // index in sounds of the track playing
  engine::Ref<engine::GameObject> car2Pos, car3Pos;  // where drivingCar2 and drivingCar3 stand
  engine::Ref<engine::GameObject> respawnPosition;   // where RespawnVehicle puts the car
  engine::Ref<engine::GameObject> lvl;               // the level's course, created at start
  engine::List<std::string> levelKind;               // by level: kDiving, kCarChoice or kCar
  engine::List<CarChoiceCars> carChoices;            // one per car-choice level

  void on_wake() override { instance = this; }
  void on_start() override;  // the level set-up

  void StartGame();
  void TransformIntoCar();
  void OnRoboControlles();
  void OnCarControlles();
  void ShowControlles();
  void HideControlles();
  // Interface buttons.
  void ReverseCamera();     // the driving camera looks back (press)
  void ReverseCameraOff();  // and ahead again (release)
  void RespawnVehicle();
  void ShuffleSound();

  // The kind of `level` as levelKind names it (kCar when it names none).
  std::string kind_of(int level) const;
  // The car-choice entry of `level`; nullptr when there is none.
  const CarChoiceCars* choice_of(int level) const;

  static void reflect(engine::TypeBuilder<StuntGameManager>& t);

 private:
  static void check_data(const StuntGameManager& manager, std::vector<std::string>& problems);
  void place_extra_cars(const CarChoiceCars& choice);
};

}  // namespace game
