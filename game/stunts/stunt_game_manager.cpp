/*
 * Runs a stunt level from lists indexed by `currentLevel`. on_start reads the saved level and car,
 * creates the course and starts the music, then shows the diving rig or goes straight to
 * StartGame. StartGame places the robot, car and finish, and either hands over to TransformIntoCar
 * or leaves the robot on foot. TransformIntoCar and the buttons act on `mainCar`, so a car picked
 * on foot has to be in `mainCar` before TransformIntoCar runs. `respawnPosition` is shared: set-up
 * and the car change write it, and RespawnVehicle reads it.
 */
#include "game/stunts/stunt_game_manager.h"

#include <string>

#include "engine/control/car_controller.h"
#include "engine/control/vehicle_follow_camera.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"
#include "game/scene_utils/object_lists.h"
#include "game/scene_utils/off_particles.h"

namespace game {

using engine::GameObject;

namespace {

// Copies the marker's place once, without attaching the object to it, so moving the marker later
// leaves the object where it is.
void put_on(const engine::Ref<GameObject>& object, const engine::Ref<GameObject>& marker) {
  object->set_position_and_rotation(marker->position(), marker->rotation());
}

}  // namespace

void StuntGameManager::reflect(engine::TypeBuilder<StuntGameManager>& t) {
  using S = StuntGameManager;
  // The minimum sizes stand in for index checks: on_start and StartGame use the level and car
  // number on these lists without testing them. `roboPos` and `carControlles` need one entry
  // because element 0 is used directly.
  t.field<&S::cars>("cars", {.min_size = kCars})
      .field<&S::mainCar>("mainCar")
      .field<&S::drivingCar2>("drivingCar2")
      .field<&S::drivingCar3>("drivingCar3")
      .field<&S::robot>("robot")
      .field<&S::endPoint>("endPoint")
      .field<&S::landing>("landing")
      .field<&S::diving>("diving")
      .field<&S::dummyCar1>("dummyCar1")
      .field<&S::dummyCar2>("dummyCar2")
      .field<&S::dummyCar3>("dummyCar3")
      .field<&S::pickCarText>("pickCarText")
      .field<&S::blockCollider>("blockCollider")
      .field<&S::roboControlles>("roboControlles")
      .field<&S::carControlles>("carControlles", {.min_size = 1})
      .field<&S::otherBts>("otherBts")
      .field<&S::roboPos>("roboPos", {.min_size = 1})
      .field<&S::carPos>("carPos", {.min_size = kCarSpots})
      .field<&S::endPointPos>("endPointPos", {.min_size = kLevels})
      .field<&S::time>("time", {.min_size = kLevels})
      .field<&S::sounds>("sounds", {.min_size = kLevels})
      .field<&S::currentLevel>("currentLevel")
      .field<&S::soundCounter>("soundCounter")
      .field<&S::car2Pos>("car2Pos")
      .field<&S::car3Pos>("car3Pos")
      .field<&S::respawnPosition>("respawnPosition")
      .field<&S::lvl>("lvl")
      .field<&S::levelKind>("levelKind", {.min_size = kLevels})
      .field<&S::carChoices>("carChoices")
      .op<&S::StartGame>("StartGame")
      .op<&S::TransformIntoCar>("TransformIntoCar")
      .op<&S::OnRoboControlles>("OnRoboControlles")
      .op<&S::OnCarControlles>("OnCarControlles")
      .op<&S::ShowControlles>("ShowControlles")
      .op<&S::HideControlles>("HideControlles")
      .op<&S::ReverseCamera>("ReverseCamera")
      .op<&S::ReverseCameraOff>("ReverseCameraOff")
      .op<&S::RespawnVehicle>("RespawnVehicle")
      .op<&S::ShuffleSound>("ShuffleSound")
      .validator<&S::check_data>();
}

// Every level has a kind the manager knows, and every car-choice level its
// extra cars, naming cars and spots there are; every car can be driven and
// the driving controls carry the camera that follows it.
void StuntGameManager::check_data(const StuntGameManager& m, std::vector<std::string>& problems) {
  for (size_t level = 0; level < m.levelKind.size(); ++level) {
    const std::string& kind = m.levelKind[static_cast<long>(level)];
    if (kind != kDiving && kind != kCarChoice && kind != kCar)
      problems.push_back("levelKind[" + std::to_string(level) + "] is '" + kind + "', not one of '" + kDiving +
                         "', '" + kCarChoice + "', '" + kCar + "'");
    else if (kind == kCarChoice && !m.choice_of(static_cast<int>(level)))
      problems.push_back("level " + std::to_string(level) + " is a car-choice level without an entry in carChoices");
  }
  for (size_t k = 0; k < m.cars.size(); ++k) {
    const GameObject* car = m.cars[static_cast<long>(k)].get();
    if (car && (!car->get_component<engine::CarController>() || !car->get_component<engine::Rigidbody>()))
      problems.push_back("cars[" + std::to_string(k) + "] '" + car->name() + "' needs a CarController and a Rigidbody");
  }
  if (!m.carControlles.empty()) {
    const GameObject* first = m.carControlles[0].get();
    if (first && !first->get_component<engine::VehicleFollowCamera>())
      problems.push_back("carControlles[0] '" + first->name() + "' has no VehicleFollowCamera");
  }
  // With 12 cars, 0 to 11 pass while -1 and 12 are reported.
  const auto index_ok = [](int32_t i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; };
  for (size_t i = 0; i < m.carChoices.size(); ++i) {
    const CarChoiceCars& c = m.carChoices[static_cast<long>(i)];
    const std::string at = "carChoices[" + std::to_string(i) + "]";
    for (int32_t car : {c.car2, c.car2Else, c.car3, c.car3Else})
      if (!index_ok(car, m.cars.size()))
        problems.push_back(at + " names car " + std::to_string(car) + ", 'cars' has " + std::to_string(m.cars.size()));
    for (int32_t spot : {c.car2Spot, c.car3Spot})
      if (!index_ok(spot, m.carPos.size()))
        problems.push_back(at + " names spot " + std::to_string(spot) + ", 'carPos' has " +
                           std::to_string(m.carPos.size()));
  }
}

std::string StuntGameManager::kind_of(int level) const {
  // A level out of range counts as kCar: with 15 entries, level 15 starts straight in the car
  // instead of reading past the list.
  if (level < 0 || static_cast<size_t>(level) >= levelKind.size()) return kCar;
  return levelKind[level];
}

const CarChoiceCars* StuntGameManager::choice_of(int level) const {
  // The first matching entry wins if a level is listed twice. The result points into `carChoices`,
  // so it holds only while that list is unchanged.
  for (const CarChoiceCars& c : carChoices)
    if (c.level == level) return &c;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Level set-up and opening

void StuntGameManager::on_start() {
  engine::World& w = world();
  // Controls start hidden so that none show during a diving intro; StartGame brings a set back on.
  HideControlles();
  w.set_time_scale(1.f);
  engine::ProgressStore& store = store_of(*this);
  currentLevel = store.read_int("CurrentLevel3");
  mainCar = cars[store.read_int("CurrentStuntCar")];
  // Until a checkpoint or an extra car changes it, a respawn goes back to the level's own start.
  respawnPosition = carPos[currentLevel];

  // Level 3 loads "Level3". When the resource is missing `lvl` stays as it was, which
  // TransformIntoCar allows for.
  if (GameObject* course = w.load_resource("Level" + std::to_string(currentLevel)))
    lvl = w.instantiate(*course, course->position(), course->rotation());

  // The counter has to match the track switched on here, because ShuffleSound turns off the one it
  // names.
  soundCounter = currentLevel;
  sounds[currentLevel]->set_active(true);
  if (kind_of(currentLevel) == kDiving) diving->set_active(true);
  else StartGame();
  send_statistics_event(w, "Start_StuntModeLevel", currentLevel);
}

void StuntGameManager::StartGame() {
  landing->set_active(false);
  put_on(robot, roboPos[0]);
  put_on(mainCar, carPos[currentLevel]);
  put_on(endPoint, endPointPos[currentLevel]);

  const std::string kind = kind_of(currentLevel);
  // Any other kind ends with the robot on foot, the diving one included, once its intro is over.
  if (kind == kCar) {
    TransformIntoCar();
    return;
  }
  if (kind == kCarChoice) {
    for (const engine::Ref<GameObject>* dummy : {&dummyCar1, &dummyCar2, &dummyCar3}) (*dummy)->set_active(false);
    const CarChoiceCars* choice = choice_of(currentLevel);
    // check_data reports such a level; at run time the call ends here instead of using a null
    // entry.
    if (!choice) throw engine::MissingReference(&carChoices);
    place_extra_cars(*choice);
    blockCollider->set_active(true);
    pickCarText->set_active(true);
    mainCar->set_active(true);
  }
  robot->set_active(true);
  OnRoboControlles();
}

// The car picked in the menu stays mainCar; the two offered beside it are
// never that car.
void StuntGameManager::place_extra_cars(const CarChoiceCars& choice) {
  // With `first` 3 and `instead` 5, the result is car 3, or car 5 when car 3 is already mainCar.
  const auto other_than_main = [&](int32_t first, int32_t instead) {
    const engine::Ref<GameObject>& car = cars[first];
    return car == mainCar ? cars[instead] : car;
  };
  drivingCar2 = other_than_main(choice.car2, choice.car2Else);
  // The spot is kept because TransformIntoCar makes it the respawn place if this car is picked.
  car2Pos = carPos[choice.car2Spot];
  put_on(drivingCar2, car2Pos);
  drivingCar2->set_active(true);
  drivingCar3 = other_than_main(choice.car3, choice.car3Else);
  car3Pos = carPos[choice.car3Spot];
  put_on(drivingCar3, car3Pos);
  drivingCar3->set_active(true);
}

void StuntGameManager::TransformIntoCar() {
  // Both the course and its OffParticles are optional, so a level lacking either still changes to
  // the car.
  if (GameObject* course = lvl.get())
    if (auto* particles = course->get_component<OffParticles>()) particles->OffThem();
  blockCollider->set_active(false);
  pickCarText->set_active(false);
  auto& controller = engine::require_component<engine::CarController>(mainCar);
  controller.register_as_player_vehicle();
  controller.set_control(true);
  // A picked extra car respawns where it stood, not at the level's start; when neither matches,
  // `respawnPosition` keeps its value.
  if (mainCar == drivingCar2.get()) respawnPosition = car2Pos;
  else if (mainCar == drivingCar3.get()) respawnPosition = car3Pos;
  robot->set_active(false);
  mainCar->set_active(true);
  OnCarControlles();
}

// ---------------------------------------------------------------------------
// Control sets

void StuntGameManager::OnRoboControlles() {
  // The off pass comes second, so an object in both lists ends up inactive.
  set_all_active(roboControlles, true);
  set_all_active(carControlles, false);
  ShowControlles();
}

void StuntGameManager::OnCarControlles() {
  set_all_active(carControlles, true);
  set_all_active(roboControlles, false);
  ShowControlles();
  // The target is set at each switch, since `mainCar` may have become one of the extra cars.
  engine::require_component<engine::VehicleFollowCamera>(carControlles[0]).set_target(mainCar.get());
}

void StuntGameManager::ShowControlles() { set_all_active(otherBts, true); }

void StuntGameManager::HideControlles() {
  set_all_active(otherBts, false);
  set_all_active(roboControlles, false);
  set_all_active(carControlles, false);
}

// ---------------------------------------------------------------------------
// Buttons

void StuntGameManager::ReverseCamera() {
  engine::require_component<engine::CarController>(mainCar).set_reverse_camera(true);
}

void StuntGameManager::ReverseCameraOff() {
  engine::require_component<engine::CarController>(mainCar).set_reverse_camera(false);
}

// The car comes back standing still: what it was doing before the respawn
// (falling, tumbling) does not carry over to the checkpoint.
void StuntGameManager::RespawnVehicle() {
  auto& body = engine::require_component<engine::Rigidbody>(mainCar);
  // While kinematic the body is not driven by the simulation, so the move and the cleared
  // velocities are in place before it goes dynamic again.
  body.set_kinematic(true);
  put_on(mainCar, respawnPosition);
  body.velocity = engine::Vec3(0.f);
  body.angular_velocity = engine::Vec3(0.f);
  body.set_kinematic(false);
}

void StuntGameManager::ShuffleSound() {
  sounds[soundCounter]->set_active(false);
  soundCounter += 1;
  // After the last track it starts over: with 15 tracks, 14 is followed by 0.
  if (static_cast<size_t>(soundCounter) >= sounds.size()) soundCounter = 0;
  sounds[soundCounter]->set_active(true);
}

}  // namespace game
