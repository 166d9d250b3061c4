#pragma once
// The shipped front-end scenes for the splash and menu tests: an engine
// World with its Services on a fresh temporary data directory, the engine
// systems attached, every engine and game component type registered and the
// shipped content opened. Scenes load by build index as at launch; small
// scenes of the tests' own load from text against the same catalogue.
//
//   MenuWorld w;
//   w.set("GM_FPS_D", 1);                  // no loading overlay on the menu
//   w.open(MenuWorld::kMainMenu);          // loads it and runs its first frame
//   w.click("Canvas/MenuPanel/PlayButton");
//   EXPECT_EQ(w.events(), (Events{"MainMenu_Started", "Menu_Play"}));
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/scene/content.h"
#include "engine/services/services.h"

namespace rh_test {

using Events = std::vector<std::string>;

struct MenuWorldSettings {
  bool online = true;            // the device reports a network
  bool statistics_ready = true;  // the statistics service has set itself up
};

class MenuWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;  // real seconds per frame
  static constexpr int kSplash = 0;
  static constexpr int kMainMenu = 1;

  explicit MenuWorld(MenuWorldSettings settings = {});
  ~MenuWorld();
  MenuWorld(const MenuWorld&) = delete;
  MenuWorld& operator=(const MenuWorld&) = delete;

  std::filesystem::path data_dir;  // a fresh temporary directory
  engine::World world;
  engine::Services services;
  engine::EngineSystems systems;
  engine::ContentLibrary content;

  void set(std::string_view key, int value) { services.store.write_int(key, value); }
  int read(std::string_view key) { return services.store.read_int(key); }
  // What a later launch finds: the store closed and opened again from its file.
  int read_after_restart(std::string_view key);

  // Loads the scene now, as the platform does at launch; open() also runs
  // its first frame (the first start point).
  void load(int scene);
  void open(int scene);
  // Loads scene text of a test (objects placed, woken and enabled); its problems.
  engine::Problems load_text(const std::string& yaml);

  void frames(int count);
  // Frames covering `seconds` of game time at the current time scale (> 0).
  void game_seconds(double seconds);
  // Steps frames until `seconds` of game time have passed since the world
  // began (a frame at a time; never backwards).
  void run_until(double seconds);

  int scene() const { return world.scene_index(); }
  // A scene object by its path from a root, active or not; throws when absent.
  engine::GameObject& object(const std::string& path);
  bool active(const std::string& path) { return object(path).active_in_hierarchy(); }
  std::string text(const std::string& path);    // its TextLabel's text
  std::string sprite(const std::string& path);  // its Image's sprite
  // Taps the button on this object; false when it does not act.
  bool click(const std::string& path);

  // Statistics events sent, interstitial requests made and links handed to
  // the device (accepted ones; refused ones are counted apart), oldest first.
  const Events& events() const { return services.statistics.sent(); }
  const std::vector<std::string>& adverts() const { return services.adverts.requests(); }
  std::vector<std::string> links_opened();
  size_t links_refused();
  std::vector<std::string> errors();
};

}  // namespace rh_test
