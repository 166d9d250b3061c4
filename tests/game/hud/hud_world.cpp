#include "tests/game/hud/hud_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "game/hud/kx_ui_handler.h"
#include "game/hud/timer_script.h"
#include "game/register_types.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"

namespace rh_test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "rh-hud-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

// The cache of this build of the tests, under RH_TEST_CACHE_DIR: named after
// the test binary's time and size, so a rebuilt engine never loads a mesh an
// older one made; the folders of other builds unused for an hour are removed.
const engine::DiskCache& nav_cache() {
  static const engine::DiskCache cache = [] {
    const fs::path root = RH_TEST_CACHE_DIR;
    struct stat binary {};
    if (::stat("/proc/self/exe", &binary) != 0) return engine::DiskCache();
    const std::string name = std::to_string(binary.st_mtime) + "-" + std::to_string(binary.st_size);
    std::error_code ec;
    const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::directory_entry& other : fs::directory_iterator(root, ec))
      if (other.path().filename() != name && other.last_write_time(ec) < stale) fs::remove_all(other.path(), ec);
    return engine::DiskCache(root / name);
  }();
  return cache;
}

// A stunt manager anywhere in the loaded scene, active or not.
bool scene_has_stunt_manager(const engine::World& world) {
  bool found = false;
  world.for_each_object([&](engine::GameObject& o) { found = found || o.get_component<game::StuntGameManager>(); });
  return found;
}

const char* level_key(int mode) {
  switch (mode) {
    case 1: return "CurrentLevel";
    case 2: return "CurrentLevel2";
    case 3: return "CurrentLevel3";
    default: return nullptr;
  }
}

}  // namespace

HudWorld::HudWorld(bool simulate)
    : data_dir(make_temp_dir()), services(world.log()), content(world, RH_CONTENT_DIR) {
  if (!simulate) systems.physics().set_backend(nullptr);
  engine::register_engine_types();
  game::register_types();
  world.set_services(&services);
  // The gameplay scene's static boxes are the same for every test: the first
  // test builds its navigation mesh, the others load it (a file is replaced
  // whole, so tests at the same time share it safely; the key is the boxes and
  // settings, so a changed scene never loads another's mesh).
  world.set_disk_cache(nav_cache());
  systems.attach(world);
  EXPECT_TRUE(services.store.open(data_dir));
  services.statistics.initialise(true);
  const engine::Problems problems = content.open();
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();
}

HudWorld::~HudWorld() {
  // Every object goes while the services and systems it may still use exist.
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  systems.detach(world);
  services.store.close();
  std::error_code ec;
  fs::remove_all(data_dir, ec);
}

void HudWorld::choose(int mode, int level) {
  set("Mode", mode);
  if (const char* key = level_key(mode)) set(key, level);
}

void HudWorld::load() {
  ASSERT_TRUE(world.load_scene_now(kGameplayScene));
  if (read("Mode") == 3 && !scene_has_stunt_manager(world)) {
    // A stand-in for the stunt manager the scene does not have yet: what the
    // panels and the timer read of it, never started (a manager publishes
    // itself when it wakes, enabled or not).
    engine::GameObject& car = world.create_object("StuntCar");
    car.add_component<engine::Rigidbody>();
    engine::GameObject& holder = world.create_object("StuntManager");
    auto& stunt = holder.add_component<game::StuntGameManager>();
    stunt.set_enabled(false);
    stunt.currentLevel = read("CurrentLevel3");
    stunt.mainCar = &car;
    for (size_t level = 0; level < game::StuntGameManager::kLevels; ++level)
      stunt.time.push_back(kStuntLimit + static_cast<float>(level));
  }
  events_at_start_ = services.statistics.sent().size();
  adverts_at_start_ = services.adverts.requests().size();
}

void HudWorld::start() {
  load();
  world.step_frame(kFrame);
  events_at_start_ = services.statistics.sent().size();
  adverts_at_start_ = services.adverts.requests().size();
}

void HudWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

void HudWorld::game_seconds(double seconds) {
  const double per_frame = static_cast<double>(kFrame) * world.time_scale();
  if (per_frame <= 0.0) throw std::logic_error("game_seconds needs a time scale above 0");
  frames(static_cast<int>(std::lround(seconds / per_frame)));
}

game::KX_GameManager& HudWorld::manager() {
  if (!game::KX_GameManager::instance) throw std::runtime_error("no rescue manager in the scene");
  return *game::KX_GameManager::instance;
}

game::KX_Ui_Handler& HudWorld::handler() {
  if (!game::KX_Ui_Handler::instance) throw std::runtime_error("no outcome panel handler in the scene");
  return *game::KX_Ui_Handler::instance;
}

game::TimerScript& HudWorld::timer() {
  auto* t = object("Canvas/Timer").get_component<game::TimerScript>();
  if (!t) throw std::runtime_error("Canvas/Timer has no TimerScript");
  return *t;
}

engine::Rigidbody& HudWorld::stunt_car() {
  if (!game::StuntGameManager::instance) throw std::runtime_error("no stunt manager in the scene");
  engine::GameObject* car = game::StuntGameManager::instance->mainCar.get();
  auto* body = car ? car->get_component<engine::Rigidbody>() : nullptr;
  if (!body) throw std::runtime_error("the stunt manager's mainCar has no Rigidbody");
  return *body;
}

engine::GameObject& HudWorld::object(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the scene");
  return *found;
}

engine::Collider& HudWorld::collider(const std::string& path) {
  auto* c = object(path).get_component<engine::Collider>();
  if (!c) throw std::runtime_error(path + " has no collider");
  return *c;
}

bool HudWorld::click(const std::string& path) {
  auto* button = object(path).get_component<engine::Button>();
  return button && button->click();
}

Events HudWorld::events_since_start() const {
  const Events& sent = services.statistics.sent();
  return Events(sent.begin() + static_cast<long>(events_at_start_), sent.end());
}

std::vector<std::string> HudWorld::adverts_since_start() const {
  const auto& requests = services.adverts.requests();
  return std::vector<std::string>(requests.begin() + static_cast<long>(adverts_at_start_), requests.end());
}

std::vector<std::string> HudWorld::errors() {
  std::vector<std::string> found;
  for (const std::string& line : world.log().lines())
    if (line.rfind("error: ", 0) == 0) found.push_back(line);
  return found;
}

}  // namespace rh_test
