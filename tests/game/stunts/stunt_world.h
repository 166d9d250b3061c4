#pragma once
// A stunt world for the stunt mode tests: a temporary content root with the
// fifteen courses (resources Level0..Level14), the animation controllers of
// the figure and the robot, and a generated gameplay scene dressed like the
// shipped one: CheckForMode ("ModeCheck") first, the rescue manager saved
// disabled, the stunt-only objects under the inactive root "MegaRamp". The
// physics delivers contacts made by hand only, and nothing is simulated
// unless simulate() is called. The animation pass runs.
//
//   StuntWorld w;
//   w.choose(4, 7);   // "Mode" 3, "CurrentLevel3" 4, "CurrentStuntCar" 7
//   w.start();        // loads the scene and runs its first frame (the level set-up)
//   w.touch(w.car_collider(w.manager().mainCar), w.zone("Course4/Zone2"));
//
// The scene's level data are the game's (stunt_level_table below): levels
// 0, 3, 6, 7 diving, 1, 4, 8 car choice, the rest car levels, and the extra
// cars of levels 1, 4 and 8. Marker k of carPos stands at (20 k, 0, 0) turned
// 10 k degrees, endPointPos k at (20 k, 0, 500), roboPos 0 at (-30, 0, -30);
// level n's limit is 100 + n seconds. Car k ("MegaRamp/Cars/Car<k>", tagged
// "Player", inactive) carries a Rigidbody, a BoxCollider, a CarController
// (control off), HeroStunt, HandleTyreGrip and AllAudioSources, and the
// children Hero (the figure, inactive, with an Animator), Seat (at 0.5 up),
// Stage (at 3 up) and "All Audio Sources". Course n ("Course<n>", created by
// the manager) has a particle switcher when n is odd (children Sparks0 and
// Sparks1), and in car-choice levels the car zones "DrivingCar",
// "DrivingCar2", "DrivingCar3". Other objects: "MegaRamp/" StuntManager,
// Robot (RobotController, Animator, Rigidbody, collider; tag "Destiny"),
// EndPoint (EndPointCheck; children CarPark, Celebration, FinalCam), Landing,
// Diving (DivingCam; children Carrier and Camera), DummyCar1..3, PickCarText,
// BlockCollider, RoboControls, CarControls (a VehicleFollowCamera),
// OtherButtons, Music/Track0..14, Spots/CarPos<k>, Spots/EndPos<k>,
// Spots/RoboPos0; and outside it "Rescue" (rescue-only), "Canvas/" Timer,
// PauseButton, Pause_Pannel (child ResumeButton), Complete_Pannel,
// Fail_Pannel, Banner, fadingPanel, VehicleMinimap, PlayerCanvas,
// VehicleCanvas; "GameManager", "UiHandler", "Look" (SceneSettings).
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/physics/bullet_backend.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/support/rescue_fixture.h"

namespace game {
class StuntGameManager;
class TimerScript;
}  // namespace game

namespace rh_test {

// The level data of the game's stunt levels, as the scene holds them.
struct StuntLevelTable {
  std::vector<std::string> kinds;  // levelKind by level
  std::string car_choices_yaml;    // carChoices
};
const StuntLevelTable& stunt_level_table();

class StuntWorld : public GameWorld {
 public:
  static constexpr int kCars = 12;
  static constexpr int kLevels = 15;

  StuntWorld();
  ~StuntWorld() override;

  std::filesystem::path content_dir;  // root/content
  engine::ContentLibrary content;
  engine::PhysicsWorld physics;
  engine::AnimationSystem animation;
  engine::BulletBackend bullet;

  // Real rigid-body simulation from now on (call before load), on the
  // scene's ground: a flat static box 800 m wide, its top at y = 0.
  void simulate() { physics.set_backend(&bullet); }

  // Stunt mode ("Mode" 3) on `level` with stunt car `car` picked in the menu.
  void choose(int level, int car = 0);
  // The scene text.
  static std::string scene_text();
  // Writes the content root and loads `scene`; returns the problems found.
  engine::Problems load_problems(const std::string& scene);
  // Loads scene_text() (expecting no problems); start() also runs the first frame.
  void load();
  void start();
  void frames(int count);

  game::StuntGameManager& manager();
  game::TimerScript& timer();
  engine::GameObject& object(const std::string& path);
  bool active(const std::string& path) { return object(path).active_in_hierarchy(); }
  engine::GameObject& car(int number) { return object("MegaRamp/Cars/Car" + std::to_string(number)); }
  // The live object with this tag; fails when none.
  engine::GameObject& tagged(const std::string& tag);

  // A collider of the object (a trigger or solid box is added when it has none).
  static engine::Collider& collider_of(engine::GameObject& object, bool trigger = true);
  // Makes the contact and steps until the physics has delivered its enter.
  void touch(engine::GameObject& mover, engine::GameObject& zone);
  // A trigger zone with this tag, made for the test.
  engine::GameObject& zone(const std::string& name, const std::string& tag);
  // Steps until `seconds` of game time have passed since `since`.
  void until(double since, double seconds);
  // Taps the interface button on this object; false when it does not act.
  bool click(const std::string& path);
  // Statistics events sent so far.
  std::vector<std::string> events() const;
};

}  // namespace rh_test
