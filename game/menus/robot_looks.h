#pragma once
// The robot hero's looks: each ambulance has one, worn by the robot on the
// vehicle selection screen (KX_Cars_Selection) and by the hero of a rescue
// level (AssignTexture); a stunt level gives the hero the look its level
// names (StuntRoboTextures).
//
// A look is a body texture and a head texture, each put on its material as
// the main texture and as the "_DetailAlbedoMap" layer with that keyword on
// (material.h: the layer modulates the main texture times two, so a look's
// pictures are drawn for that square).
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace game {

// Puts `body` on `bodyMat` and `head` on `headMat` as above. Materials are
// the catalogue's, shared by everything drawn with them; without the
// catalogue in the world (a test world) nothing changes.
void wear_robot_look(engine::World& world, const engine::MaterialRef& bodyMat, const engine::Texture& body,
                     const engine::MaterialRef& headMat, const engine::Texture& head);

// In the gameplay scene: the hero wears the look of the ambulance chosen
// ("CurrentVehicle"), when first activated; nothing in Stunt mode.
class AssignTexture : public engine::Component {
 public:
  static constexpr size_t kAmbulances = 4;

  bool cape = false;  // the hero wears a cape: it glows in its ambulance's colours
  engine::MaterialRef bodyMat, headMat, capeMat;
  engine::List<engine::Texture> bodyTextures, headTextures, capeTextures;  // by ambulance number

  void on_start() override;

  static void reflect(engine::TypeBuilder<AssignTexture>& t);
  static void check(const AssignTexture& look, std::vector<std::string>& problems);
};

// In the gameplay scene of a stunt level: the hero wears look
// textureIndex["CurrentLevel3"], when first activated, whatever car was chosen.
class StuntRoboTextures : public engine::Component {
 public:
  static constexpr size_t kStuntLevels = 15;

  engine::MaterialRef bodyMat, headMat;
  engine::List<engine::Texture> bodyTextures, headTextures;
  engine::List<int32_t> textureIndex;  // by stunt level number: the look to wear

  void on_start() override;

  static void reflect(engine::TypeBuilder<StuntRoboTextures>& t);
  static void check(const StuntRoboTextures& looks, std::vector<std::string>& problems);
};

}  // namespace game
