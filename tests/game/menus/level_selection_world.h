#pragma once
// The shipped mode and level selection scene (build index 2) for the menu
// tests: an engine World with its Services on a fresh temporary data
// directory (statistics ready; online unless asked otherwise), the engine
// systems attached, every engine and game component type registered and the
// shipped content opened.
//
//   LevelSelectionWorld w;
//   w.set("LevelLock", 3);
//   w.open();                          // loads scene 2, runs its first frame
//   w.click("Canvas/ModePanel/CityMode");
//   w.finger_tap(w.level_path(1, 4));  // a finger on City level 4
//   EXPECT_EQ(w.events(), (Events{"Selected_Mode1"}));
//
// Before open() the world runs at time scale 2 with the audio paused, as a
// scene left it; the screen is 1280 x 720, the canvas's reference size.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/scene/content.h"
#include "engine/services/services.h"
#include "engine/ui/pointer_router.h"

namespace rh_test {

using Events = std::vector<std::string>;

class LevelSelectionWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;  // real seconds per frame
  static constexpr int kScene = 2;
  static constexpr float kTimeScaleBefore = 2.f;
  inline static const engine::Vec2 kScreen{1280.f, 720.f};

  explicit LevelSelectionWorld(bool online = true);
  ~LevelSelectionWorld();
  LevelSelectionWorld(const LevelSelectionWorld&) = delete;
  LevelSelectionWorld& operator=(const LevelSelectionWorld&) = delete;

  std::filesystem::path data_dir;  // a fresh temporary directory
  engine::World world;
  engine::Services services;
  engine::EngineSystems systems;
  engine::ContentLibrary content;

  void set(std::string_view key, int value) { services.store.write_int(key, value); }
  int read(std::string_view key) { return services.store.read_int(key); }

  // Loads the scene and runs its first frame.
  void open();
  void frames(int count);
  // Frames covering `seconds` of game time at the current time scale (> 0).
  void game_seconds(double seconds);

  // The level list of mode 1..3 ("Canvas/LevelLists/CityLevels"...) and the
  // button of its level n (from 0).
  static std::string list_path(int mode);
  static std::string level_path(int mode, int level);
  static std::string mode_button_path(int mode);

  // A scene object by its path from a root, active or not; throws when absent.
  engine::GameObject& object(const std::string& path);
  bool active(const std::string& path) { return object(path).active_in_hierarchy(); }
  // Taps the button on this object as its bindings see it; false when it does not act.
  bool click(const std::string& path);
  // A finger down and up at the centre of the object's rect on screen,
  // through the pointer router (the control drawn on top takes it); false
  // when no control took it.
  bool finger_tap(const std::string& path);
  // A finger that goes down at the centre of the object's rect, moves by
  // `dx` screen pixels sideways in steps and lifts.
  void finger_drag(const std::string& path, float dx);
  // The mouse wheel turned by `notches` over the centre of the object's rect.
  bool wheel(const std::string& path, float notches);
  // How far the content of mode `mode`'s list stands moved from its place
  // when unscrolled, in reference pixels along x (negative: to the left);
  // read from its viewport's scroll position, shown or not.
  float list_shift(int mode);

  // Statistics events sent since open() returned.
  Events events() const;
  std::vector<std::string> errors();

 private:
  engine::Vec2 centre_of(const std::string& path);

  engine::PointerRouter router_;
  size_t events_at_open_ = 0;
};

}  // namespace rh_test
