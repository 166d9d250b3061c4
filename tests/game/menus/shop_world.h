#pragma once
// The shipped scenes with the asset catalogue's materials in the world, for
// the vehicle selection screen and the looks it hands to the gameplay scene:
// a HudWorld (fresh store, online, statistics ready, the shipped content)
// whose world also has the catalogue (engine/render/render_assets.h), so
// the components change the materials the renderer would draw.
//
//   ShopWorld w;
//   w.set("Mode", 1);
//   w.open_selection();                  // loads scene 3, runs its first frame
//   w.click(ShopWorld::kAmbulanceControls + "/NextButton");
//   EXPECT_EQ(w.shown_models(...), ...);
#include <string>
#include <vector>

#include "engine/render/render_assets.h"
#include "tests/game/hud/hud_world.h"

namespace game {
class KX_Cars_Selection;
class KX_Stunts_CarSelection;
}  // namespace game

namespace rh_test {

class ShopWorld : public HudWorld {
 public:
  static constexpr int kLevelSelectionScene = 2;
  static constexpr int kSelectionScene = 3;
  static inline const std::string kAmbulanceScreen = "AmbulanceScreen";
  static inline const std::string kStuntCarScreen = "StuntCarScreen";
  static inline const std::string kAmbulanceControls = "AmbulanceScreen/Canvas/Controls";
  static inline const std::string kStuntCarControls = "StuntCarScreen/Canvas/Controls";

  ShopWorld();
  ~ShopWorld();

  engine::RenderAssets assets;

  // Loads the vehicle selection scene and runs its first frame.
  void open_selection();

  game::KX_Cars_Selection& ambulances();
  game::KX_Stunts_CarSelection& stunt_cars();

  // The names of the children of `models` that are active, in order.
  std::vector<std::string> shown(const std::string& models);
  std::string text(const std::string& path);
  // The catalogue's material; fails the test when absent.
  engine::Material& material(const std::string& name);
  // Takes every look off the material: no keyword, no textures.
  void strip(const std::string& name);
  // Every key of the saved progress, "key=value" for those not 0.
  std::vector<std::string> store_contents();
  // Statistics events sent since the last open_selection() (or load()).
  std::vector<std::string> events_since_open() const;

 private:
  size_t events_at_open_ = 0;
};

}  // namespace rh_test
