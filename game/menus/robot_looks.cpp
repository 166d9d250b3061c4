/*
 * Dresses the robot hero by changing textures on catalogue materials. Both components do their
 * work in on_start: they turn a number from the progress store into a look index and hand the two
 * textures to wear_robot_look, which the ambulance shop calls as well. Their check functions are
 * registered as validators and report lists or look numbers that do not fit that indexing.
 */
#include "game/menus/robot_looks.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render_assets.h"
#include "game/progress/store.h"

namespace game {

namespace {

constexpr int kStuntMode = 3;

// Gives one texture both roles, main and detail. A change of look has to set the two together, or
// the previous look's detail layer would still modulate the new picture.
void wear(engine::RenderAssets& assets, const engine::MaterialRef& ref, const engine::Texture& texture) {
  engine::Material* material = assets.material(ref);
  if (!material) return;  // named in the scene, so checked when it loaded
  material->enable_keyword(engine::Material::kDetailTexture);
  material->set_main_texture(texture.name);
  material->set_texture(engine::Material::kDetailTexture, texture.name);
}

// Builds the message for a list that is too short, for example "field 'capeTextures' has 2
// entries, a cape of each ambulance needs 4".
std::string too_few(const char* field, size_t has, size_t needs, const std::string& what) {
  return "field '" + std::string(field) + "' has " + std::to_string(has) + " entries, " + what + " needs " +
         std::to_string(needs);
}

}  // namespace

void wear_robot_look(engine::World& world, const engine::MaterialRef& bodyMat, const engine::Texture& body,
                     const engine::MaterialRef& headMat, const engine::Texture& head) {
  engine::RenderAssets* assets = engine::RenderAssets::of(world);
  if (!assets) return;
  wear(*assets, bodyMat, body);
  wear(*assets, headMat, head);
}

// ---------------------------------------------------------------------------
// AssignTexture

void AssignTexture::on_start() {
  engine::ProgressStore& store = store_of(*this);
  // Stunt mode keeps its chosen car under "CurrentStuntCar", so "CurrentVehicle" would name an
  // ambulance that is not being driven. The look there comes from StuntRoboTextures.
  if (store.read_int("Mode") == kStuntMode) return;
  const int v = store.read_int("CurrentVehicle");
  // The cape cannot go through wear(), because it needs the emission keyword and layer instead of
  // the detail ones. One picture serves as both its surface and its glow.
  if (cape) {
    if (engine::RenderAssets* assets = engine::RenderAssets::of(world())) {
      if (engine::Material* material = assets->material(capeMat)) {
        material->enable_keyword(engine::Material::kEmissionTexture);
        material->set_main_texture(capeTextures[v].name);
        material->set_texture(engine::Material::kEmissionTexture, capeTextures[v].name);
      }
    }
  }
  wear_robot_look(world(), bodyMat, bodyTextures[v], headMat, headTextures[v]);
}

void AssignTexture::reflect(engine::TypeBuilder<AssignTexture>& t) {
  using A = AssignTexture;
  // capeTextures has no minimum size, since a hero without a cape may leave it empty; check asks
  // for the four entries when `cape` is set.
  t.field<&A::cape>("cape")
      .field<&A::bodyMat>("bodyMat")
      .field<&A::headMat>("headMat")
      .field<&A::capeMat>("capeMat")
      .field<&A::bodyTextures>("bodyTextures", {.min_size = kAmbulances})
      .field<&A::headTextures>("headTextures", {.min_size = kAmbulances})
      .field<&A::capeTextures>("capeTextures")
      .validator<&A::check>();
}

void AssignTexture::check(const AssignTexture& look, std::vector<std::string>& problems) {
  if (!look.cape) return;
  if (look.capeMat.empty()) problems.push_back("a hero with a cape needs 'capeMat'");
  if (look.capeTextures.size() < kAmbulances)
    problems.push_back(too_few("capeTextures", look.capeTextures.size(), kAmbulances, "a cape of each ambulance"));
}

// ---------------------------------------------------------------------------
// StuntRoboTextures

void StuntRoboTextures::on_start() {
  // The level picks a look number and that number picks the textures, so several levels can share
  // a look. If textureIndex[7] is 2, level 7 wears bodyTextures[2] and headTextures[2].
  const int t = textureIndex[store_of(*this).read_int("CurrentLevel3")];
  wear_robot_look(world(), bodyMat, bodyTextures[t], headMat, headTextures[t]);
}

void StuntRoboTextures::reflect(engine::TypeBuilder<StuntRoboTextures>& t) {
  using S = StuntRoboTextures;
  t.field<&S::bodyMat>("bodyMat")
      .field<&S::headMat>("headMat")
      .field<&S::bodyTextures>("bodyTextures", {.min_size = 1})
      .field<&S::headTextures>("headTextures", {.min_size = 1})
      .field<&S::textureIndex>("textureIndex", {.min_size = kStuntLevels})
      .validator<&S::check>();
}

void StuntRoboTextures::check(const StuntRoboTextures& looks, std::vector<std::string>& problems) {
  // One look number indexes both lists, so the shorter one sets the limit: with 5 bodies and 4
  // heads, look 4 is reported even though a body exists for it.
  const size_t count = std::min(looks.bodyTextures.size(), looks.headTextures.size());
  for (size_t level = 0; level < looks.textureIndex.size(); ++level) {
    const int32_t t = looks.textureIndex[static_cast<long>(level)];
    if (t < 0 || static_cast<size_t>(t) >= count)
      problems.push_back("textureIndex[" + std::to_string(level) + "] is " + std::to_string(t) + ", not one of the " +
                         std::to_string(count) + " looks in both 'bodyTextures' and 'headTextures'");
  }
}

}  // namespace game
