/*
 * Builds a generated stunt scene in a temporary content folder and gives tests the means to drive
 * it. The text builders produce YAML for the scene and the courses, and the level table feeds
 * both, so the level kinds agree between them. load_problems writes the files, opens the library
 * over them and only then loads the scene; load turns its problems into test failures and start
 * adds the first frame. After that the helpers look objects up by path or tag, make contacts by
 * hand and step the world until enough game time has passed. Settings are chosen before start,
 * because the level set-up happens in that first frame.
 */
#include "tests/game/stunts/stunt_world.h"

#include <fstream>
#include <stdexcept>

#include "engine/ui/button.h"
#include "game/hud/timer_script.h"
#include "game/stunts/stunt_game_manager.h"

namespace rh_test {

namespace fs = std::filesystem;

namespace {

// Missing parent folders are made first, since an output stream cannot create them. An existing
// file is replaced, and a failed stream throws so that a test does not go on with missing content.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string n(int i) { return std::to_string(i); }

// Joins numbered names into a YAML flow list: prefix "Car" and count 3 give "[Car0, Car1, Car2]",
// and a count of 0 gives "[]".
std::string list(const std::string& prefix, int count) {
  std::string items;
  for (int i = 0; i < count; ++i) items += (i ? ", " : "") + prefix + n(i);
  return "[" + items + "]";
}

// A flow list of empty entries, which keeps the length of an array whose contents the stunt tests
// do not need: 3 gives "[null, null, null]".
std::string nulls(int count) {
  std::string items;
  for (int i = 0; i < count; ++i) items += i ? ", null" : "null";
  return "[" + items + "]";
}

// Car k: its own look is irrelevant here; what the stunt code reaches is.
std::string car_text(int k) {
  // References in the scene are written as full paths from the root object, so the parts of car 3
  // begin with "MegaRamp/Cars/Car3".
  const std::string at = "MegaRamp/Cars/Car" + n(k);
  // The indentation places the car in the children list of "Cars" in scene_text and must change
  // together with it. Cars wait in a row at z = -200, 10 m apart: car 0 at x = -200, car 11 at x =
  // -310. That is clear of the markers and still over the ground, which reaches 400 m from the
  // origin each way.
  return "          - name: Car" + n(k) +
         "\n"
         "            tag: Player\n"
         "            active: false\n"
         "            position: [" + n(-200 - 10 * k) + ", 0, -200]\n"
         "            components:\n"
         "              - {type: Rigidbody, mass: 1200, drag: 0.05}\n"
         "              - {type: BoxCollider, is_trigger: false, center: [0, 0.95, 0], size: [1.8, 0.7, 4.2]}\n"
         "              - {type: CarController, control: false, wheel_radius: 0.34, track: 1.72, wheelbase: 2.8,\n"
         "                 wheel_height: 0.6, suspension_rest: 0.3}\n"
         "              - {type: HeroStunt, hero: " + at + "/Hero, startPos: " + at + "/Seat, targetPos: " + at +
         "/Stage, up: false, down: false, brake: false}\n"
         "              - {type: HandleTyreGrip, airTime: 0, tireGrip: 1000, downforce: 55000}\n"
         "              - {type: AllAudioSources}\n"
         "            children:\n"
         "              - name: Hero\n"
         "                active: false\n"
         "                position: [0, 0.5, 0]\n"
         "                components: [{type: Animator, controller: StuntFigure}]\n"
         "              - {name: Seat, position: [0, 0.5, 0]}\n"
         "              - {name: Stage, position: [0, 3, 0]}\n"
         "              - name: All Audio Sources\n"
         "                components: [{type: AudioSource, loop: true, play_on_enable: true}]\n";
}

// Text of the "Spots" object, whose children are the markers that the manager's carPos,
// endPointPos and roboPos lists name. The counts here must match those lists, or a path in them
// finds no object.
std::string spots() {
  std::string s = "      - name: Spots\n        children:\n";
  // There are sixteen markers for fifteen levels, because the spot numbers in the level table go
  // up to 15. Each has its own place and heading, so a test can tell which one was used: CarPos15
  // is at x = 300, turned 150 degrees.
  for (int k = 0; k < 16; ++k)
    s += "          - {name: CarPos" + n(k) + ", position: [" + n(20 * k) + ", 0, 0], rotation: [0, " + n(10 * k) +
         ", 0]}\n";
  // End markers turn 5 degrees per index where car markers turn 10, so the two sets differ in
  // heading as well as in z: EndPos4 is turned 20 degrees, CarPos4 40.
  for (int k = 0; k < 15; ++k)
    s += "          - {name: EndPos" + n(k) + ", position: [" + n(20 * k) + ", 0, 500], rotation: [0, " + n(5 * k) +
         ", 0]}\n";
  s += "          - {name: RoboPos0, position: [-30, 0, -30], rotation: [0, 45, 0]}\n";
  return s;
}

// Joins the items as they stand and adds no quotes, so each must be readable as a plain YAML word
// inside brackets, as the level kinds are.
std::string quoted_list(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return "[" + s + "]";
}

// Text of one course file. The level indexes the kinds table unchecked, so it must lie in 0..14.
// Courses stand beyond the end markers at z = 500, each at its own depth: course 4 at z = 1040.
std::string course(int level) {
  const StuntLevelTable& table = stunt_level_table();
  std::string s = "object:\n  name: Course" + n(level) + "\n  position: [0, 0, " + n(1000 + 10 * level) + "]\n";
  // Only odd courses get the switcher, so tests meet courses with and without one. The two Sparks
  // children below are written for both.
  if (level % 2 == 1)
    s += "  components: [{type: OffParticles, particles: [Course" + n(level) + "/Sparks0, Course" + n(level) +
         "/Sparks1]}]\n";
  s += "  children:\n    - {name: Sparks0, active: false}\n    - {name: Sparks1, active: false}\n";
  // Compared with the game's own constant, so the zones appear in exactly the levels whose kind
  // the manager would read as a car choice. Each zone has the same text for name and tag.
  if (table.kinds[static_cast<size_t>(level)] == game::StuntGameManager::kCarChoice)
    for (const char* zone : {"DrivingCar", "DrivingCar2", "DrivingCar3"})
      s += "    - {name: " + std::string(zone) + ", tag: " + zone + "}\n";
  return s;
}

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid for the
// rest of the run. The scene and the courses both read it, which keeps them from disagreeing about
// a level.
const StuntLevelTable& stunt_level_table() {
  // A kind's position is its level, so inserting one shifts all later levels. The carChoices
  // entries name levels 1, 4 and 8, the places that hold "carChoice", and must follow any change.
  // Their text is indented as a property of the StuntGameManager component and ends with a
  // newline, because scene_text pastes it in directly before the next object.
  static const StuntLevelTable table{
      {"diving", "carChoice", "car", "diving", "carChoice", "car", "diving", "diving", "carChoice", "car", "car", "car",
       "car", "car", "car"},
      "            carChoices:\n"
      "              - {level: 1, car2: 1, car2Else: 0, car3: 2, car3Else: 3, car2Spot: 15, car3Spot: 4}\n"
      "              - {level: 4, car2: 3, car2Else: 0, car3: 4, car3Else: 5, car2Spot: 15, car3Spot: 1}\n"
      "              - {level: 8, car2: 5, car2Else: 0, car3: 6, car3Else: 7, car2Spot: 15, car3Spot: 4}\n"};
  return table;
}

// Assembles the scene in order: the fixed objects and the manager, then the cars, the spots, the
// remaining stunt objects and the music tracks. Each loop continues the list opened by the text
// before it, so the pieces cannot be reordered without changing their headers and indentation.
std::string StuntWorld::scene_text() {
  // Lists of paths are generated from the same counts as the objects they name, so raising kCars
  // adds a car and its entry together. The time list is written out by hand, as is the kinds
  // table, so a change of kLevels must extend both. The rescue manager's arrays are filled with
  // nulls, since this scene has no ambulances or rescue levels.
  std::string s =
      "objects:\n"
      "  - name: ModeCheck\n"
      "    components:\n"
      "      - {type: CheckForMode, managerScript: GameManager, pauseBt: Canvas/PauseButton, timer: Canvas/Timer,\n"
      "         megaRampThings: [MegaRamp], cityJungle: [Rescue], stuntSky: StuntSky, rescueSky: RescueSky}\n"
      "  - name: GameManager\n"
      "    components:\n"
      "      - type: KX_GameManager\n"
      "        enabled: false\n"
      "        Player: Rescue/Hero\n"
      "        Vehicles: " + nulls(4) + "\n"
      "        VehicleCanvas: Canvas/VehicleCanvas\n"
      "        VehicleMinimap: Canvas/VehicleMinimap\n"
      "        PlayerCanvas: Canvas/PlayerCanvas\n"
      "        PlayerJoystick: Canvas/PlayerCanvas/Joystick\n"
      "        PlayerButton: Canvas/PlayerCanvas/Button\n"
      "        fadingPanel: Canvas/fadingPanel\n"
      "        Audios: " + nulls(20) + "\n"
      "        _ambulanceLevels: " + nulls(20) + "\n"
      "  - name: Rescue\n"
      "    children:\n"
      "      - {name: Hero, active: false}\n"
      "  - name: Ground\n"
      "    position: [0, -0.5, 0]\n"
      "    components: [{type: BoxCollider, is_trigger: false, size: [800, 1, 800]}]\n"
      "  - name: Look\n"
      "    components: [{type: SceneSettings}]\n"
      "  - name: UiHandler\n"
      "    components:\n"
      "      - {type: KX_Ui_Handler, Complete_Pannel: Canvas/Complete_Pannel, Fail_Pannel: Canvas/Fail_Pannel,\n"
      "         Pause_Pannel: Canvas/Pause_Pannel, Banner: Canvas/Banner}\n"
      "  - name: Canvas\n"
      "    children:\n"
      "      - {name: VehicleMinimap, active: false}\n"
      "      - name: PlayerCanvas\n"
      "        active: false\n"
      "        children:\n"
      "          - {name: Joystick, components: [{type: OnScreenJoystick}]}\n"
      "          - {name: Button, components: [{type: OnScreenButton}]}\n"
      "      - {name: VehicleCanvas, active: false}\n"
      "      - {name: fadingPanel, active: false}\n"
      "      - name: Timer\n"
      "        components:\n"
      "          - {type: TextLabel, text: \"\"}\n"
      "          - {type: TimerScript, timerText: Canvas/Timer, timeCount: 0}\n"
      "      - name: PauseButton\n"
      "        active: false\n"
      "        components:\n"
      "          - type: Button\n"
      "            on_click: [{target: UiHandler, component: KX_Ui_Handler, op: GamePause}]\n"
      "      - name: Pause_Pannel\n"
      "        active: false\n"
      "        children:\n"
      "          - name: ResumeButton\n"
      "            components:\n"
      "              - type: Button\n"
      "                on_click: [{target: UiHandler, component: KX_Ui_Handler, op: Resume}]\n"
      "      - {name: Complete_Pannel, active: false}\n"
      "      - {name: Fail_Pannel, active: false}\n"
      "      - {name: Banner}\n"
      "  - name: MegaRamp\n"
      "    active: false\n"
      "    children:\n"
      "      - name: StuntManager\n"
      "        components:\n"
      "          - type: StuntGameManager\n"
      "            cars: " + list("MegaRamp/Cars/Car", kCars) + "\n"
      "            mainCar: null\n"
      "            robot: MegaRamp/Robot\n"
      "            endPoint: MegaRamp/EndPoint\n"
      "            landing: MegaRamp/Landing\n"
      "            diving: MegaRamp/Diving\n"
      "            dummyCar1: MegaRamp/DummyCar1\n"
      "            dummyCar2: MegaRamp/DummyCar2\n"
      "            dummyCar3: MegaRamp/DummyCar3\n"
      "            pickCarText: MegaRamp/PickCarText\n"
      "            blockCollider: MegaRamp/BlockCollider\n"
      "            roboControlles: [MegaRamp/RoboControls]\n"
      "            carControlles: [MegaRamp/CarControls]\n"
      "            otherBts: [MegaRamp/OtherButtons]\n"
      "            roboPos: [MegaRamp/Spots/RoboPos0]\n"
      "            carPos: " + list("MegaRamp/Spots/CarPos", 16) + "\n"
      "            endPointPos: " + list("MegaRamp/Spots/EndPos", kLevels) + "\n"
      "            time: [100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114]\n"
      "            sounds: " + list("MegaRamp/Music/Track", kLevels) + "\n"
      "            levelKind: " + quoted_list(stunt_level_table().kinds) + "\n" +
      stunt_level_table().car_choices_yaml +
      "      - name: Cars\n"
      "        children:\n";
  // Continues the children list of "Cars", which the text above leaves open at its end.
  for (int k = 0; k < kCars; ++k) s += car_text(k);
  s += spots();
  // Back at the indentation of "Cars" and "Spots", so these objects are further children of
  // "MegaRamp" and their paths start there.
  s +=
      "      - name: Robot\n"
      "        tag: Destiny\n"
      "        active: false\n"
      "        components:\n"
      "          - {type: Rigidbody, mass: 80}\n"
      "          - {type: CapsuleCollider, is_trigger: false}\n"
      "          - {type: Animator, controller: StuntRobot}\n"
      "          - {type: RobotController, Instruments: " + nulls(4) + ", patient: " + nulls(20) + "}\n"
      "      - name: EndPoint\n"
      "        components:\n"
      "          - {type: BoxCollider, is_trigger: true, size: [12, 6, 6]}\n"
      "          - {type: EndPointCheck, particles: MegaRamp/EndPoint/Celebration,\n"
      "             finalCam: MegaRamp/EndPoint/FinalCam,\n"
      "             endCarPos: MegaRamp/EndPoint/CarPark}\n"
      "        children:\n"
      "          - {name: CarPark, position: [0, 0.2, 8], rotation: [0, 180, 0]}\n"
      "          - {name: Celebration, active: false}\n"
      "          - {name: FinalCam, active: false}\n"
      "      - name: Landing\n"
      "        active: false\n"
      "        components:\n"
      "          - {type: BoxCollider, is_trigger: true, size: [10, 2, 10]}\n"
      "          - {type: Landing, heroAnim: MegaRamp/Robot}\n"
      "      - name: Diving\n"
      "        active: false\n"
      "        components:\n"
      "          - {type: DivingCam, robot: MegaRamp/Robot, landing: MegaRamp/Landing,\n"
      "             ambulance: MegaRamp/Diving/Carrier,\n"
      "             cam: MegaRamp/Diving/Camera, forward: false, left: false}\n"
      "        children:\n"
      "          - {name: Carrier, position: [0, 60, 0]}\n"
      "          - {name: Camera, position: [10, 50, -20]}\n"
      "      - {name: DummyCar1}\n"
      "      - {name: DummyCar2}\n"
      "      - {name: DummyCar3}\n"
      "      - {name: PickCarText, active: false}\n"
      "      - {name: BlockCollider, active: false}\n"
      "      - {name: RoboControls, active: false}\n"
      "      - name: CarControls\n"
      "        active: false\n"
      "        components: [{type: VehicleFollowCamera}]\n"
      "      - {name: OtherButtons, active: false}\n"
      "      - name: Music\n"
      "        children:\n";
  // One inactive track for each entry of the manager's sounds list, so a test can see which one
  // was switched on.
  for (int k = 0; k < kLevels; ++k) s += "          - {name: Track" + n(k) + ", active: false}\n";
  return s;
}

// The world and the temporary root belong to the base class and exist before these members.
// content_dir is declared ahead of content in the class, so the library receives a finished path.
StuntWorld::StuntWorld() : content_dir(root.path() / "content"), content(world, content_dir) {
  world.add_system(&physics);
  world.add_system(&animation);
  services.statistics.initialise(true);
}

// Objects are destroyed while both systems are still registered, so their components can still
// reach them. The systems must then be taken out, because they are members of this class and end
// before the base class's world does. The roots are copied first, since destroying changes the
// world's own list.
StuntWorld::~StuntWorld() {
  const std::vector<engine::GameObject*> roots = world.roots();
  for (engine::GameObject* r : roots) world.destroy(*r);
  world.remove_system(&animation);
  world.remove_system(&physics);
}

// Only stores the three settings and loads nothing, so it belongs before start.
void StuntWorld::choose(int level, int car_number) {
  set("Mode", 3);
  set("CurrentLevel3", level);
  set("CurrentStuntCar", car_number);
}

// Writes every file before the library is opened, then loads the scene given as text. Problems of
// the scene are returned rather than reported, so a test can pass a faulty scene and inspect them.
engine::Problems StuntWorld::load_problems(const std::string& scene) {
  // The scene list may stay empty because the scene is handed over as text further down.
  write(content_dir / "scenes" / "scenes.yaml", "scenes: []\n");
  // The two materials that ModeCheck names as stuntSky and rescueSky.
  write(content_dir / "assets" / "assets.yaml",
        "material:\n  StuntSky: {color: [0.2, 0.4, 0.9, 1]}\n  RescueSky: {color: [0.3, 0.5, 0.8, 1]}\n");
  // Controller of the Hero figure in each car. Magic moves it from Ride to Magic, and clearing
  // Magic brings it back, so the state follows the parameter both ways.
  write(content_dir / "animations" / "controllers" / "StuntFigure.yaml",
        "parameters: {Magic: false, Random: 0}\n"
        "layers:\n"
        "  - name: Base\n"
        "    entry: Ride\n"
        "    states:\n"
        "      - name: Ride\n"
        "        transitions: [{to: Magic, when: [Magic]}]\n"
        "      - name: Magic\n"
        "        transitions: [{to: Ride, when: [not Magic]}]\n");
  // Controller of the robot. Land leads from Fall to Stand and nothing leads back. No transition
  // reaches StuntJump, so it is entered only when code plays it by name.
  write(content_dir / "animations" / "controllers" / "StuntRobot.yaml",
        "parameters: {Land: false}\n"
        "layers:\n"
        "  - name: Base\n"
        "    entry: Fall\n"
        "    states:\n"
        "      - name: Fall\n"
        "        transitions: [{to: Stand, when: [Land]}]\n"
        "      - name: Stand\n"
        "      - name: StuntJump\n");
  // The file is named after the level and the object in it after the course: Level4.yaml holds
  // "Course4".
  for (int level = 0; level < kLevels; ++level)
    write(content_dir / "resources" / ("Level" + n(level) + ".yaml"), course(level));
  const engine::Problems opened = content.open();
  // The message is evaluated only when the check fails, which matters because front() must not be
  // called on an empty list.
  EXPECT_TRUE(opened.empty()) << opened.front().to_string();
  return content.load_scene_text(scene, "stunt_scene.yaml");
}

// Each problem becomes its own test failure, and the test carries on so that all of them are
// shown.
void StuntWorld::load() {
  for (const engine::Problem& p : load_problems(scene_text())) ADD_FAILURE() << p.to_string();
}

void StuntWorld::start() {
  load();
  world.step_frame(kFrame);
}

// Counts frames, not game time, so what passes in the game depends on the time scale. A count of 0
// does nothing.
void StuntWorld::frames(int count) {
  for (int i = 0; i < count; ++i) world.step_frame(kFrame);
}

// Throws instead of returning null, so a broken scene ends the test with a clear message. The
// manager must still be at its original path.
game::StuntGameManager& StuntWorld::manager() {
  auto* m = object("MegaRamp/StuntManager").get_component<game::StuntGameManager>();
  if (!m) throw std::runtime_error("MegaRamp/StuntManager has no StuntGameManager");
  return *m;
}

game::TimerScript& StuntWorld::timer() {
  auto* t = object("Canvas/Timer").get_component<game::TimerScript>();
  if (!t) throw std::runtime_error("Canvas/Timer has no TimerScript");
  return *t;
}

// Compares the full path of the objects visited and keeps the first match, so of two objects with
// the same path the later one cannot be reached this way. The reference is good only while the
// object lives.
engine::GameObject& StuntWorld::object(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the stunt world");
  return *found;
}

engine::GameObject& StuntWorld::tagged(const std::string& tag) {
  engine::GameObject* found = world.find_with_tag(tag);
  if (!found) throw std::runtime_error("no live object tagged " + tag);
  return *found;
}

// An existing collider is returned unchanged and the trigger argument is then ignored: a car keeps
// its solid box even when a trigger is asked for. The argument matters only for a box added here.
engine::Collider& StuntWorld::collider_of(engine::GameObject& object, bool trigger) {
  if (auto* existing = object.get_component<engine::Collider>()) return *existing;
  auto& box = object.add_component<engine::BoxCollider>();
  box.is_trigger = trigger;
  return box;
}

// If the objects have no colliders yet, the mover gets a solid box and the zone a trigger.
void StuntWorld::touch(engine::GameObject& mover, engine::GameObject& zone) {
  physics.begin_contact(collider_of(mover, false), collider_of(zone, true));
  // Steps until just over 0.02 s of game time lie behind the contact; the extra 1e-6 keeps
  // rounding from ending the wait at the very edge. Game time must be running, since the loop
  // watches nothing else.
  const double made = world.time().game_time;
  while (world.time().game_time < made + 0.02 + 1e-6) world.step_frame(kFrame);
}

// The trigger box is added at once, so a later touch finds it and adds nothing. The object is
// destroyed with the other roots at the end.
engine::GameObject& StuntWorld::zone(const std::string& name, const std::string& tag) {
  engine::GameObject& z = world.create_object(name);
  z.set_tag(tag);
  collider_of(z, true);
  return z;
}

// The wait is measured from since, not from now: with since 2.0, seconds 1.5 and the clock at 3.0,
// only 0.5 s more are stepped, and none if 3.5 has passed. The 1e-9 avoids an extra frame when the
// sum of frame times falls a hair short.
void StuntWorld::until(double since, double seconds) {
  while (world.time().game_time < since + seconds - 1e-9) world.step_frame(kFrame);
}

// False covers both an object without a Button and a button that refuses the click, while an
// unknown path throws.
bool StuntWorld::click(const std::string& path) {
  auto* button = object(path).get_component<engine::Button>();
  return button && button->click();
}

std::vector<std::string> StuntWorld::events() const { return services.statistics.sent(); }

}  // namespace rh_test
