/*
 * Drives the level selection scene for tests and reads back what it did. The constructor wires
 * world, services, systems and content together on a temporary directory, and the destructor takes
 * them apart again. Values a test stores for the scene's start belong before open(), which loads
 * the scene, runs one frame and marks how many events had been sent by then. After that, the
 * static path builders name objects, object() finds them, and the pointer methods aim at an
 * object's centre and feed router_, while click() goes straight to the button.
 */
#include "tests/game/menus/level_selection_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_content.h"
#include "game/register_types.h"

namespace rh_test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir() {
  // mkdtemp replaces the six X's in the string's own buffer, so the string must be writable and
  // holds the real directory name when it is returned.
  std::string pattern = (fs::temp_directory_path() / "rh-levelsel-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

const char* list_name(int mode) {
  switch (mode) {
    case 1: return "City";
    case 2: return "Jungle";
    case 3: return "Stunt";
    default: throw std::invalid_argument("no mode " + std::to_string(mode));
  }
}

}  // namespace

// Members are initialised in the order the header declares them, so world already exists when
// services and content are built from it.
LevelSelectionWorld::LevelSelectionWorld(bool online)
    : data_dir(make_temp_dir()), services(world.log()), content(world, RH_CONTENT_DIR) {
  engine::register_engine_types();
  game::register_types();
  world.set_services(&services);
  systems.attach(world);
  EXPECT_TRUE(services.store.open(data_dir));
  services.statistics.initialise(true);
  services.device.set_offline(!online);
  const engine::Problems problems = content.open();
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();
  world.set_time_scale(kTimeScaleBefore);
  engine::AudioSource::set_global_pause(true);
}

LevelSelectionWorld::~LevelSelectionWorld() {
  // The roots are held in a separate vector so that destroying one cannot disturb the loop.
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  systems.detach(world);
  services.store.close();
  // The pause is global to AudioSource, so it has to be lifted here or it would carry over into
  // the next test of the same process.
  engine::AudioSource::set_global_pause(false);
  std::error_code ec;
  fs::remove_all(data_dir, ec);
}

void LevelSelectionWorld::open() {
  ASSERT_TRUE(world.load_scene_now(kScene));
  world.step_frame(kFrame);
  // Taken after the first frame, so events() leaves out whatever loading and starting the scene
  // sent.
  events_at_open_ = services.statistics.sent().size();
}

void LevelSelectionWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

void LevelSelectionWorld::game_seconds(double seconds) {
  const double per_frame = static_cast<double>(kFrame) * world.time_scale();
  if (per_frame <= 0.0) throw std::logic_error("game_seconds needs a time scale above 0");
  // At time scale 2 a frame covers 1/30 s of game time, so 0.5 s takes 15 frames; at scale 1 it
  // takes 30.
  frames(static_cast<int>(std::lround(seconds / per_frame)));
}

std::string LevelSelectionWorld::list_path(int mode) {
  return std::string("Canvas/LevelLists/") + list_name(mode) + "Levels";
}

std::string LevelSelectionWorld::level_path(int mode, int level) {
  // Numbers are padded to two digits: mode 1, level 4 ends in "CityLevel04", level 10 in
  // "CityLevel10".
  const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
  return list_path(mode) + "/Viewport/Content/" + list_name(mode) + "Level" + number;
}

std::string LevelSelectionWorld::mode_button_path(int mode) {
  return std::string("Canvas/ModePanel/") + list_name(mode) + "Mode";
}

engine::GameObject& LevelSelectionWorld::object(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the scene");
  return *found;
}

bool LevelSelectionWorld::click(const std::string& path) {
  auto* button = object(path).get_component<engine::Button>();
  return button && button->click();
}

engine::Vec2 LevelSelectionWorld::centre_of(const std::string& path) {
  return engine::screen_rect_of(object(path), kScreen).center();
}

bool LevelSelectionWorld::finger_tap(const std::string& path) {
  const engine::Vec2 at = centre_of(path);
  const bool taken = router_.down(world, 1, at, kScreen);
  router_.up(1, at);
  return taken;
}

void LevelSelectionWorld::finger_drag(const std::string& path, float dx) {
  const engine::Vec2 from = centre_of(path);
  router_.down(world, 1, from, kScreen);
  constexpr int kSteps = 10;
  // With dx = -200 the finger moves to -20, -40 and so on up to -200, each measured from the start
  // point, and lifts where the last move left it.
  for (int i = 1; i <= kSteps; ++i) router_.move(1, from + engine::Vec2(dx * static_cast<float>(i) / kSteps, 0.f));
  router_.up(1, from + engine::Vec2(dx, 0.f));
}

bool LevelSelectionWorld::wheel(const std::string& path, float notches) {
  return router_.wheel(world, centre_of(path), notches, kScreen);
}

float LevelSelectionWorld::list_shift(int mode) {
  engine::GameObject& viewport = object(list_path(mode) + "/Viewport");
  auto* scroll = viewport.get_component<engine::ScrollContent>();
  if (!scroll) throw std::runtime_error(viewport.path() + " has no ScrollContent");
  // Measured on the reference-size screen (scale 1): screen pixels are reference pixels.
  return scroll->content_shift_px(engine::screen_rect_of(viewport, kScreen), 1.f).x;
}

Events LevelSelectionWorld::events() const {
  // With three events at open and five now, the last two are returned; before open() the mark is 0
  // and the whole list comes back.
  const Events& sent = services.statistics.sent();
  return Events(sent.begin() + static_cast<long>(events_at_open_), sent.end());
}

std::vector<std::string> LevelSelectionWorld::errors() {
  std::vector<std::string> found;
  for (const std::string& line : world.log().lines())
    if (line.rfind("error: ", 0) == 0) found.push_back(line);
  return found;
}

}  // namespace rh_test
