/*
 * Builds a test world whose components change the catalogue's own materials, and gives tests short
 * ways into the shop screens. The constructor loads the catalogue and adds it to the world as a
 * system, and the destructor takes it out again. Component lookups throw when the component is
 * absent. open_selection() notes how many statistics events had been sent, and events_since_open()
 * returns those after that mark.
 */
#include "tests/game/menus/shop_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/text_label.h"
#include "game/menus/vehicle_shops.h"
#include "game/progress/progress_keys.h"

namespace rh_test {

ShopWorld::ShopWorld() {
  const engine::Problems problems = assets.load(RH_CONTENT_DIR);
  EXPECT_TRUE(problems.empty()) << problems.front().to_string();
  world.add_system(&assets);
}

// The catalogue is a member of this class and is gone before the base class's world, so the
// objects and the system are removed while it still exists. The list of roots is copied because
// destroying a root may change it.
ShopWorld::~ShopWorld() {
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  world.remove_system(&assets);
}

void ShopWorld::open_selection() {
  ASSERT_TRUE(world.load_scene_now(kSelectionScene));
  world.step_frame(kFrame);
  events_at_open_ = services.statistics.sent().size();
}

game::KX_Cars_Selection& ShopWorld::ambulances() {
  auto* shop = object(kAmbulanceScreen).get_component<game::KX_Cars_Selection>();
  if (!shop) throw std::runtime_error(kAmbulanceScreen + " has no KX_Cars_Selection");
  return *shop;
}

game::KX_Stunts_CarSelection& ShopWorld::stunt_cars() {
  auto* shop = object(kStuntCarScreen).get_component<game::KX_Stunts_CarSelection>();
  if (!shop) throw std::runtime_error(kStuntCarScreen + " has no KX_Stunts_CarSelection");
  return *shop;
}

std::vector<std::string> ShopWorld::shown(const std::string& models) {
  std::vector<std::string> names;
  for (const engine::GameObject* child : object(models).children())
    if (child->active_in_hierarchy()) names.push_back(child->name());
  return names;
}

std::string ShopWorld::text(const std::string& path) {
  auto* label = object(path).get_component<engine::TextLabel>();
  if (!label) throw std::runtime_error(path + " has no TextLabel");
  return label->text();
}

engine::Material& ShopWorld::material(const std::string& name) {
  engine::Material* m = assets.material(name);
  if (!m) throw std::runtime_error("no material '" + name + "' in the catalogue");
  return *m;
}

void ShopWorld::strip(const std::string& name) {
  engine::Material& m = material(name);
  // A copy, since disabling a keyword changes the material's own list.
  const std::vector<std::string> keywords = m.keywords();
  for (const std::string& keyword : keywords) m.disable_keyword(keyword);
  m.set_main_texture("");
  m.set_texture(engine::Material::kDetailTexture, "");
}

std::vector<std::string> ShopWorld::store_contents() {
  std::vector<std::string> found;
  // A key saved as 0 looks the same as one never saved; the order is that of kProgressKeys.
  for (const game::ProgressKey& k : game::kProgressKeys)
    if (const int value = read(k.key)) found.push_back(std::string(k.key) + "=" + std::to_string(value));
  return found;
}

std::vector<std::string> ShopWorld::events_since_open() const {
  const auto& sent = services.statistics.sent();
  return std::vector<std::string>(sent.begin() + static_cast<long>(events_at_open_), sent.end());
}

}  // namespace rh_test
