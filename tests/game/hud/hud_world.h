#pragma once
// The shipped gameplay scene for the level outcome tests: an engine World
// with its Services on a fresh temporary data directory (online, statistics
// ready), the engine systems attached, every engine and game component type
// registered and the shipped content opened.
//
//   HudWorld w;
//   w.choose(1, 3);                       // Mode 1, CurrentLevel 3
//   w.start();                            // loads KX_GamePlay, runs the level start
//   w.click("Canvas/PauseButton");
//   EXPECT_EQ(w.events_since_start(), (Events{"Pause_CityModeLevel3"}));
//
// In Stunt mode, while the shipped scene has no stunt manager of its own,
// load() puts a stand-in in it (never started): playing the chosen level,
// with a car ("StuntCar", carrying a Rigidbody) as mainCar and the limits
// kStuntLimit + level in its time list.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/scene/content.h"
#include "engine/services/services.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {
class KX_GameManager;
class KX_Ui_Handler;
class TimerScript;
}  // namespace game

namespace rh_test {

using Events = std::vector<std::string>;

class HudWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;  // real seconds per frame
  static constexpr int kGameplayScene = 4;
  static constexpr float kStuntLimit = 60.25f;  // seconds: the stand-in's limit of stunt level 0

  // With `simulate` off the physics runs no rigid-body simulation: bodies
  // stay where the game puts them and contacts are made by hand only.
  explicit HudWorld(bool simulate = true);
  ~HudWorld();
  HudWorld(const HudWorld&) = delete;
  HudWorld& operator=(const HudWorld&) = delete;

  std::filesystem::path data_dir;  // a fresh temporary directory
  engine::World world;
  engine::Services services;
  engine::EngineSystems systems;
  engine::ContentLibrary content;

  void set(std::string_view key, int value) { services.store.write_int(key, value); }
  int read(std::string_view key) { return services.store.read_int(key); }

  // "Mode" = mode and the mode's current level key = level.
  void choose(int mode, int level);
  // Loads the gameplay scene; start() also runs its first frame (the level start).
  void load();
  void start();

  void frames(int count);
  // Frames covering `seconds` of game time at the current time scale (> 0).
  void game_seconds(double seconds);

  game::KX_GameManager& manager();
  game::KX_Ui_Handler& handler();
  game::TimerScript& timer();
  // The Rigidbody of the stunt manager's mainCar.
  engine::Rigidbody& stunt_car();
  // A scene object by its path from a root, active or not; throws when absent.
  engine::GameObject& object(const std::string& path);
  bool active(const std::string& path) { return object(path).active_in_hierarchy(); }
  engine::Collider& collider(const std::string& path);
  // Taps the button on this object; false when it does not act.
  bool click(const std::string& path);

  // Statistics events sent since start() (or load()) returned.
  Events events_since_start() const;
  // Interstitial requests made since start() (or load()) returned.
  std::vector<std::string> adverts_since_start() const;
  std::vector<std::string> errors();

 private:
  size_t events_at_start_ = 0;
  size_t adverts_at_start_ = 0;
};

}  // namespace rh_test
