#pragma once
// A gameplay world for the game's rescue and progress tests.
//
// GameWorld: an engine World with its Services on a fresh temporary data
// directory (removed afterwards), every engine and game component type
// registered.
//
// RescueWorld adds a temporary content root with the stored objects the
// rescue manager copies (working point, pick-up and drop zones, four
// ambulances, the CityTheme and VillageTheme resources, the shipped shared
// step lists) and generates the gameplay scene in code: a KX_GameManager
// listing 20 level records (an AmbulanceLevels on each Levels/L<n>, whose
// markers all stand at distinct places and whose steps are the shipped
// level's), the hero with its guide arrow, the on-foot controls (joystick
// and button named by the manager), the cameras, panels, labels, action
// buttons, the siren and 20 music tracks.
//
//   RescueWorld w;
//   w.choose_level(2, 3);          // Mode 2, CurrentLevel2 3
//   w.start();                     // loads the scene, runs the first frame
//   w.click("Hud/SkipButton");
//
// Scene object names: "GameManager", "Levels/L<n>/<part>" (VehiclePoint,
// PatientPoint, HospitalPoint, PickPoint, WP0..WP2, Patient, CutScene,
// GamePlayObject, WayToPick, WaytoDrop, CallButton), "Music/Track<n>", "Hero",
// "Hero/Arrow", "PlayerCanvas" (children Joystick, Pad, Look, JumpButton),
// "PlayerCamera", "VehicleCamera", "VehicleCanvas", "VehicleMinimap",
// "TouchPad", "FlyingSwitcher", "Siren", and under "Hud": InstructionPannel
// (child Confirm: GamePlay), Workingpannel, InstructionText, WorkingText,
// FadingPanel, SkipButton (skip), ParkingImage, SirenButton (AmbulanceSound),
// MusicButton (ShuffleSound), InstrumentButton, and Buttons/<field name> for
// each action button field of the manager.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/content.h"
#include "engine/services/services.h"

namespace engine {
class OrbitCamera;
class OnScreenJoystick;
}  // namespace engine

namespace game {
class KX_GameManager;
}

namespace rh_test {

// A directory made with mkdtemp, removed with its contents on destruction.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class GameWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  GameWorld();
  virtual ~GameWorld();

  ScratchDir root{"rh-game"};
  std::filesystem::path data_dir;  // root/data: progress.db, events.jsonl
  engine::World world;
  engine::Services services;

  void set(std::string_view key, int value) { services.store.write_int(key, value); }
  int read(std::string_view key) { return services.store.read_int(key); }

  // Frames of 1/60 real second covering `seconds` of game time at the current time scale.
  void game_seconds(double seconds);
  // Error lines of the log so far.
  std::vector<std::string> errors();
  // The contents of events.jsonl.
  std::string events_file() const;
};

// The action button fields of the rescue manager; each names an object Hud/Buttons/<field>.
inline constexpr std::array<const char*, 14> kActionButtons{
    "Pullbutton",       "OpenVanDoor",     "PickInstrument", "CuttingButton",  "pickpatient",
    "StraitcherButton", "DoorButton",      "StandtoSitButton", "PumpHeartButton", "StandUpButton",
    "DoorOpenButton",   "ActiveSprayButton", "SprayingButton", "VlcButton"};

// Hint lines (WorkingText) of each level record: "L<level> step <k>", enough
// for every step number a level reaches.
inline constexpr int kHintLines = 20;

// Options of the generated scene.
struct RescueScene {
  int level_count = 0;          // KX_GameManager.LevelCount in the scene data
  bool siren_playing = true;    // the siren plays from the start, its button shows "SoundOn", lights on
  // Scene defects of one level record: a field left out ("CutScene",
  // "CallButton", ...) and fewer hint lines than the kHintLines of every other record.
  int defect_level = -1;
  std::string defect_field{};
  int defect_hint_count = kHintLines;
};

class RescueWorld : public GameWorld {
 public:
  RescueWorld();
  ~RescueWorld() override;

  std::filesystem::path content_dir;  // root/content
  engine::ContentLibrary content;

  // "Mode" = mode and that mode's current level key = level; the other rescue
  // mode's key gets a different level, so reading the wrong key shows.
  void choose_level(int mode, int level, int vehicle = 0);
  // The scene text of these options.
  static std::string scene_text(const RescueScene& options);
  // Writes the content root and loads the scene; returns the problems found.
  engine::Problems load_problems(const RescueScene& options);
  // Loads the scene (expecting no problems); start() also runs the first frame (the level start).
  void load(const RescueScene& options = {});
  void start(const RescueScene& options = {});

  game::KX_GameManager& manager();
  // A scene object by path from a root, active or not; fails the test when absent.
  engine::GameObject& object(const std::string& path);
  engine::GameObject& record_part(int level, const std::string& part) {
    return object("Levels/L" + std::to_string(level) + "/" + part);
  }
  engine::GameObject& hero() { return object("Hero"); }
  engine::OrbitCamera& orbit();
  engine::OnScreenJoystick& joystick();
  // What the guide arrow on this object points at (nullptr: nothing).
  static engine::GameObject* arrow_target(const engine::GameObject& arrow_object);
  engine::GameObject* hero_arrow_target() { return arrow_target(object("Hero/Arrow")); }
  engine::GameObject* ambulance_arrow_target();

  // Taps the interface button on this object; fails the test when it does not act.
  void click(const std::string& path);
  // Runs an operation of the manager the way a binding in the scene does.
  void call(const std::string& operation);
  // Every live working point.
  std::vector<engine::GameObject*> working_points() const { return world.find_all_with_tag("WorkingCollider"); }
};

// Places compared to 1 mm and rotations to a small fraction of a degree.
::testing::AssertionResult same_place(const engine::GameObject& object, const engine::GameObject& marker);
::testing::AssertionResult near(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-3f);

}  // namespace rh_test
