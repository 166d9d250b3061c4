/*
 * Sets up a throwaway game for the menu tests, moves it forward frame by frame and reports what it
 * shows and logs. A test normally writes its stored values, loads a scene by index or from text,
 * steps frames, and then looks objects up by path, which text(), sprite(), active() and click() do
 * through object(). Links and errors are not recorded separately: they are picked out of the
 * world's log by the way a line begins, so they cover the world's whole life.
 */
#include "tests/game/menus/menu_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/register_types.h"

namespace rh_test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "rh-menu-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

constexpr std::string_view kOpened = "open link: ";
// This prefix itself begins with "error: ", so a refused link is counted by links_refused() and
// also listed by errors().
constexpr std::string_view kRefused = "error: open link refused: ";

}  // namespace

MenuWorld::MenuWorld(MenuWorldSettings settings)
    : data_dir(make_temp_dir()), services(world.log()), content(world, RH_CONTENT_DIR) {
  // Types are registered before content opens and scenes load, because scene text names its
  // components by type.
  engine::register_engine_types();
  game::register_types();
  world.set_services(&services);
  systems.attach(world);
  EXPECT_TRUE(services.store.open(data_dir));
  services.device.set_offline(!settings.online);
  // When the settings say not ready, initialise() is not called at all, which leaves the service
  // as it was built.
  if (settings.statistics_ready) services.statistics.initialise(true);
  const engine::Problems problems = content.open();
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();
}

MenuWorld::~MenuWorld() {
  // Every object goes while the services and systems it may still use exist.
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  systems.detach(world);
  services.store.close();
  std::error_code ec;
  fs::remove_all(data_dir, ec);
}

// Closing and reopening the store on the same directory means the value returned has been through
// its file. The store is left open, so the test can go on using it.
int MenuWorld::read_after_restart(std::string_view key) {
  services.store.close();
  EXPECT_TRUE(services.store.open(data_dir));
  return services.store.read_int(key);
}

// ASSERT_TRUE returns from the enclosing function on failure, which compiles only in a function
// returning void.
void MenuWorld::load(int scene) { ASSERT_TRUE(world.load_scene_now(scene)); }

void MenuWorld::open(int scene) {
  load(scene);
  world.step_frame(kFrame);
}

engine::Problems MenuWorld::load_text(const std::string& yaml) { return content.load_scene_text(yaml); }

void MenuWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

void MenuWorld::game_seconds(double seconds) {
  const double per_frame = static_cast<double>(kFrame) * world.time_scale();
  // A stopped world covers no game time per frame, so the division below would have no usable
  // result.
  if (per_frame <= 0.0) throw std::logic_error("game_seconds needs a time scale above 0");
  frames(static_cast<int>(std::lround(seconds / per_frame)));
}

void MenuWorld::run_until(double seconds) {
  // At time scale 0 game time stands still and the loop below would not end. Its 1e-6 of slack
  // absorbs rounding in the summed frame times: 4.9999999 counts as 5 and costs no extra frame.
  if (world.time_scale() <= 0.f) throw std::logic_error("run_until needs a time scale above 0");
  while (world.time().game_time + 1e-6 < seconds) world.step_frame(kFrame);
}

engine::GameObject& MenuWorld::object(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    // The visit goes on through the remaining objects, so the check on found keeps the first of
    // several with the same path.
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the scene");
  return *found;
}

std::string MenuWorld::text(const std::string& path) {
  auto* label = object(path).get_component<engine::TextLabel>();
  if (!label) throw std::runtime_error(path + " has no TextLabel");
  return label->text();
}

std::string MenuWorld::sprite(const std::string& path) {
  auto* image = object(path).get_component<engine::Image>();
  if (!image) throw std::runtime_error(path + " has no Image");
  return image->sprite.name;
}

bool MenuWorld::click(const std::string& path) {
  auto* button = object(path).get_component<engine::Button>();
  return button && button->click();
}

std::vector<std::string> MenuWorld::links_opened() {
  // Only lines that start with the prefix count, and it is cut off, so "open link: X" yields "X".
  std::vector<std::string> links;
  for (const std::string& line : world.log().lines())
    if (line.rfind(kOpened, 0) == 0) links.push_back(line.substr(kOpened.size()));
  return links;
}

size_t MenuWorld::links_refused() {
  size_t refused = 0;
  for (const std::string& line : world.log().lines())
    if (line.rfind(kRefused, 0) == 0) ++refused;
  return refused;
}

std::vector<std::string> MenuWorld::errors() {
  std::vector<std::string> found;
  for (const std::string& line : world.log().lines())
    if (line.rfind("error: ", 0) == 0) found.push_back(line);
  return found;
}

}  // namespace rh_test
