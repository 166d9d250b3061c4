/*
 * Provides the temporary folder, the world with its services and the generated rescue scene that
 * game tests run on. ScratchDir owns the folder, GameWorld opens the services in it and steps
 * time, and RescueWorld adds content and a scene on top. The scene is built as YAML nodes in which
 * objects and the paths naming them come from the same patterns, while the steps of each level are
 * read from the game's real content. load_problems writes the stored objects and assets, opens the
 * library and loads the dumped scene, and start runs one frame more. The remaining helpers find
 * objects, press buttons and compare places.
 */
#include "tests/support/rescue_fixture.h"

#include <stdlib.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/control/orbit_camera.h"
#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"
#include "game/register_types.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"

namespace rh_test {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------

ScratchDir::ScratchDir(const std::string& stem) {
  // mkdtemp needs a pattern ending in six X characters and overwrites them in place, so the string
  // holds the real folder name after the call. The stem only makes the folder easy to recognise.
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The form with an error code does not throw on a failed removal, which matters in a destructor.
  fs::remove_all(path_, ec);
}

// ---------------------------------------------------------------------------

GameWorld::GameWorld() : data_dir(root.path() / "data"), services(world.log()) {
  // Both sets of types are registered before a scene can be loaded, because scene text refers to
  // components by type name.
  engine::register_engine_types();
  game::register_types();
  world.set_services(&services);
  // The store and the statistics share one data folder inside the scratch folder, so each world
  // starts without saved progress.
  EXPECT_TRUE(services.store.open(data_dir));
  EXPECT_TRUE(services.statistics.open(data_dir));
}

GameWorld::~GameWorld() {
  // Every object goes while the services it may still use exist.
  const std::vector<engine::GameObject*> roots = world.roots();
  // The loop runs over a copy of the root list, since destroying an object changes the world's
  // own.
  for (engine::GameObject* r : roots) world.destroy(*r);
}

// Converts game seconds into frames: at time scale 2 each frame covers twice the game time, so
// half as many frames are run. The scale is read once at the start, so a change during the steps
// does not alter their number.
void GameWorld::game_seconds(double seconds) {
  const double per_frame = static_cast<double>(kFrame) * world.time_scale();
  // A stopped game would need endless frames, and the division below would have no usable result.
  if (per_frame <= 0.0) throw std::logic_error("game_seconds needs a time scale above 0");
  // Rounds to the nearest whole frame, so the time that passes can differ from the request by up
  // to half a frame. Cutting off instead could lose a frame to a tiny rounding error.
  const long frames = std::lround(seconds / per_frame);
  for (long i = 0; i < frames; ++i) world.step_frame(kFrame);
}

// Picks the log lines that begin with "error: ". Searching backwards from position 0 tests only
// the start of a line, so the word further inside does not count.
std::vector<std::string> GameWorld::errors() {
  std::vector<std::string> found;
  for (const std::string& line : world.log().lines())
    if (line.rfind("error: ", 0) == 0) found.push_back(line);
  return found;
}

// Reads the raw bytes as they are on disk. A file that does not exist gives an empty string, not
// an error.
std::string GameWorld::events_file() const {
  std::ifstream in(data_dir / engine::Statistics::kFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------
// Scene generation

namespace {

using YAML::Node;

// Flow style keeps the three numbers on one line in the dumped text.
Node vec3(float x, float y, float z) {
  Node n(YAML::NodeType::Sequence);
  n.SetStyle(YAML::EmitterStyle::Flow);
  n.push_back(x);
  n.push_back(y);
  n.push_back(z);
  return n;
}

// The active key is written only for inactive objects; the others rely on the loader treating a
// missing key as active.
Node obj(const std::string& name, bool active = true) {
  Node n;
  n["name"] = name;
  if (!active) n["active"] = false;
  return n;
}

// Markers lie on the ground, y = 0, and turn only about the vertical axis, with yaw in degrees.
Node marker(const std::string& name, float x, float z, float yaw) {
  Node n = obj(name);
  n["position"] = vec3(x, 0.f, z);
  n["rotation"] = vec3(0.f, yaw, 0.f);
  return n;
}

Node component(const std::string& type) {
  Node c;
  c["type"] = type;
  return c;
}

// Every binding made here calls an operation of the one KX_GameManager, so a test of a button is
// also a test of that operation's name.
Node binding(const std::string& op) {
  Node b;
  b.SetStyle(YAML::EmitterStyle::Flow);
  b["target"] = "GameManager";
  b["component"] = "KX_GameManager";
  b["op"] = op;
  return b;
}

// Pushing onto a key that is not there yet turns it into a list, so neither on_click nor
// components needs to be created first.
Node button_calling(const std::string& name, const std::string& op, bool active = true) {
  Node o = obj(name, active);
  Node c = component("Button");
  c["on_click"].push_back(binding(op));
  o["components"].push_back(c);
  return o;
}

Node label(const std::string& name) {
  Node o = obj(name);
  o["components"].push_back(component("TextLabel"));
  return o;
}

Node image(const std::string& name, const std::string& sprite) {
  Node o = obj(name);
  Node c = component("Image");
  c["sprite"] = sprite;
  o["components"].push_back(c);
  return o;
}

// Must agree with the names given in level_objects and with the "Levels" parent in scene_text:
// level 3 and "Patient" give "Levels/L3/Patient".
std::string level_path(int level, const std::string& part) { return "Levels/L" + std::to_string(level) + "/" + part; }

// Level n's markers stand 100 m apart along x from the other levels', each at
// its own place and heading.
Node level_objects(int n) {
  // The level number enters both the place and the heading. Level 3 has its VehiclePoint at (300,
  // 0, 0) turned 13 degrees and its PatientPoint at (300, 0, 40) turned 23, so a marker of the
  // wrong level or kind is noticed.
  const float x = 100.f * static_cast<float>(n);
  const float yaw = static_cast<float>(n);
  Node o = obj("L" + std::to_string(n));
  o["children"].push_back(marker("VehiclePoint", x, 0.f, 10.f + yaw));
  o["children"].push_back(marker("PatientPoint", x, 40.f, 20.f + yaw));
  o["children"].push_back(marker("HospitalPoint", x, 80.f, 30.f + yaw));
  o["children"].push_back(marker("PickPoint", x + 5.f, 40.f, 35.f + yaw));
  // Working points are 3 m apart and 5 degrees further round each: WP2 of level 3 stands at x =
  // 307, turned 53 degrees.
  for (int k = 0; k < 3; ++k)
    o["children"].push_back(marker("WP" + std::to_string(k), x + 1.f + 3.f * static_cast<float>(k), 60.f,
                                   40.f + 5.f * static_cast<float>(k) + yaw));
  o["children"].push_back(marker("Patient", x + 2.f, 41.f, 0.f));
  // These start inactive, so a test can see when the game switches one on.
  for (const char* hidden : {"CutScene", "GamePlayObject", "WayToPick", "WaytoDrop"})
    o["children"].push_back(obj(hidden, false));
  o["children"].push_back(obj("CallButton"));
  // Props: 0 and 1 burn (a particle system, its flames a child); 0 also opens ("OpenDoor").
  for (int k = 0; k < 4; ++k) {
    Node prop = obj("Prop" + std::to_string(k));
    if (k < 2) {
      prop["components"].push_back(component("ParticleSystem"));
      prop["children"].push_back(obj("Flames"));
    }
    if (k == 0) {
      Node animator = component("Animator");
      animator["controller"] = "Prop";
      prop["components"].push_back(animator);
    }
    o["children"].push_back(prop);
  }
  // The heading leaves out the level number here: 70, 75 and 80 degrees in every level. The places
  // still differ, with level 3 at x = 296, 293 and 290.
  for (int k = 0; k < 3; ++k)
    o["children"].push_back(marker("Vlc" + std::to_string(k), x - 4.f - 3.f * static_cast<float>(k), 50.f,
                                   70.f + 5.f * static_cast<float>(k)));
  return o;
}

// What the shipped level of catalogue index n does: its steps (its own or its
// shape's with their parameters) and the values its actions use. The
// fixture's places differ from the shipped level's; what happens at each
// step is the game's own.
Node shipped_steps(int n) {
  // Indices 0 to 9 are the city files and 10 to 19 the jungle files, each numbered from 0: 7 reads
  // city_07.yaml and 13 reads jungle_03.yaml. Only 0 to 19 is meaningful.
  const std::string file = std::string(n < 10 ? "city_0" : "jungle_0") + std::to_string(n % 10) + ".yaml";
  // Read from the game's content folder at the time of the test, so a change to a shipped level
  // reaches these tests at once. A missing file throws.
  const Node level = YAML::LoadFile(std::string(RH_CONTENT_DIR) + "/levels/" + file);
  Node picked;
  for (const Node& c : level["object"]["components"]) {
    if (c["type"].as<std::string>() != "AmbulanceLevels") continue;
    // A key that the shipped level lacks is left out here too, so the game's own default applies
    // instead of an empty value.
    for (const char* key : {"Steps", "StepShape", "ShapeParams", "DriveYaw", "FireDimming", "FinishWithFamily"})
      if (c[key]) picked[key] = c[key];
  }
  return picked;
}

// Builds the AmbulanceLevels component of level n. left_out names one field to drop and hint_count
// sets the number of hint lines, which lets a test make a single level incomplete; an empty
// left_out keeps every field.
Node level_record(int n, const std::string& left_out, int hint_count) {
  Node r = component("AmbulanceLevels");
  r["Name"] = "Level " + std::to_string(n);
  for (const char* field : {"VehiclePoint", "PatientPoint", "HospitalPoint"}) r[field] = level_path(n, field);
  r["vehiclePickPoint"] = level_path(n, "PickPoint");
  for (int k = 0; k < 3; ++k) r["WorkingPoints"].push_back(level_path(n, "WP" + std::to_string(k)));
  r["Patient"] = level_path(n, "Patient");
  // Made a list explicitly, so that a hint_count of 0 gives an empty list. Without this the field
  // would hold no list at all.
  r["WorkingText"] = Node(YAML::NodeType::Sequence);
  // The text names its level and step, so a test can tell from the screen which line is shown: "L3
  // step 0" is the first of level 3.
  for (int k = 0; k < hint_count; ++k) r["WorkingText"].push_back("L" + std::to_string(n) + " step " + std::to_string(k));
  r["levelInstruction"] = "Briefing of level " + std::to_string(n);
  for (const char* field : {"CutScene", "GamePlayObject", "WayToPick", "WaytoDrop", "CallButton"}) r[field] = level_path(n, field);
  for (int k = 0; k < 4; ++k) r["Objects"].push_back(level_path(n, "Prop" + std::to_string(k)));
  for (int k = 0; k < 3; ++k) r["PatientVlc"].push_back(level_path(n, "Vlc" + std::to_string(k)));
  r["Timer"] = 90;
  // Adds the values from the real level. None of these keys is set above, so the fixture's own
  // places stay as they are.
  for (const auto& kv : shipped_steps(n)) r[kv.first.as<std::string>()] = kv.second;
  // Removal comes last, so a field copied from the shipped level, such as Steps, can be left out
  // as well.
  if (!left_out.empty()) r.remove(left_out);
  return r;
}

// Fills the manager's fields with the paths of the objects that scene_text builds. Renaming an
// object there means changing its path here.
Node manager_object(const RescueScene& options) {
  Node m = component("KX_GameManager");
  m["flyController"] = "FlyingSwitcher";
  m["Player"] = "Hero";
  // The ambulances and the four zones below are not objects of the scene. load_problems writes a
  // file of the same name for each in the stored folder.
  for (int k = 0; k < 4; ++k) m["Vehicles"].push_back("Ambulance" + std::to_string(k));
  m["AccidentCollider"] = "PickZone";
  m["HospitalCollide"] = "DropZone";
  m["WorkingCollider"] = "WorkingPoint";
  m["VlcCollider"] = "VlcZone";
  // For these the field and the root object share one name, so one word serves as both.
  for (const char* own : {"VehicleCanvas", "VehicleCamera", "VehicleMinimap", "PlayerCanvas", "PlayerCamera", "TouchPad"})
    m[own] = own;
  m["PlayerJoystick"] = "PlayerCanvas/Joystick";
  m["PlayerButton"] = "PlayerCanvas/JumpButton";
  for (const char* hud : {"InstructionPannel", "Workingpannel", "InstructionText", "WorkingText", "ParkingImage"})
    m[hud] = std::string("Hud/") + hud;
  m["fadingPanel"] = "Hud/FadingPanel";
  m["skipbutton"] = "Hud/SkipButton";
  // The same list of names creates the buttons in hud, so each of these fields has its object.
  for (const char* b : kActionButtons) m[b] = std::string("Hud/Buttons/") + b;
  m["ambulanceSoundClip"] = "Siren";
  m["ambulanceBt"] = "Hud/SirenButton";
  // SoundOn, SoundOff and InstrumentImg are sprites from the assets file that load_problems
  // writes, not paths of objects.
  m["soundOn"] = "SoundOn";
  m["soundOff"] = "SoundOff";
  m["instrumentBt"] = "Hud/InstrumentButton";
  m["instrumentImg"] = "InstrumentImg";
  for (int n = 0; n < 20; ++n) m["Audios"].push_back("Music/Track" + std::to_string(n));
  m["LevelCount"] = options.level_count;
  // All twenty levels are listed whatever LevelCount says, so a test can set a count that differs
  // from the length of the list.
  for (int n = 0; n < 20; ++n) m["_ambulanceLevels"].push_back("Levels/L" + std::to_string(n));
  Node o = obj("GameManager");
  o["components"].push_back(m);
  return o;
}

// A YAML node is a handle to shared data, so the component also appears in the node the caller
// passed in. Returning it lets the call stand inside another expression.
Node with_component(Node o, const std::string& type) {
  o["components"].push_back(component(type));
  return o;
}

// Builds the interface except for the siren button, which scene_text adds because its picture
// depends on the options.
Node hud() {
  Node h = with_component(obj("Hud"), "Canvas");
  Node panel = obj("InstructionPannel", false);
  // The button sits inside the inactive panel, so it is inactive in the hierarchy until the panel
  // is shown.
  panel["children"].push_back(button_calling("Confirm", "GamePlay"));
  h["children"].push_back(panel);
  h["children"].push_back(with_component(obj("Workingpannel", false), "OffWorkingPanel"));
  h["children"].push_back(label("InstructionText"));
  h["children"].push_back(label("WorkingText"));
  h["children"].push_back(obj("FadingPanel", false));
  h["children"].push_back(button_calling("SkipButton", "skip"));
  Node bar = obj("ParkingImage");  // the hold actions' progress bar, empty
  Node bar_image = component("Image");
  bar_image["filled"] = true;
  bar_image["fill_amount"] = 0;
  bar["components"].push_back(bar_image);
  h["children"].push_back(bar);
  h["children"].push_back(button_calling("MusicButton", "ShuffleSound"));
  // Starts with a different sprite from the manager's instrumentImg, so a test can see that the
  // picture was replaced.
  h["children"].push_back(image("InstrumentButton", "OldInstrumentImg"));
  Node buttons = obj("Buttons");
  // All action buttons start hidden, so one that is active later was switched on by the game.
  for (const char* b : kActionButtons) buttons["children"].push_back(obj(b, false));
  h["children"].push_back(buttons);
  return h;
}

// Creates the folders on the way and replaces an old file, so a world can write its content more
// than once. Failure throws.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// extra is appended as it stands, so it must already be indented by two spaces as a key of the
// object and end with a newline.
std::string stored_zone(const std::string& name, const std::string& tag, const std::string& extra = "") {
  return "object:\n  name: " + name + "\n  tag: " + tag + "\n" + extra;
}

// The ambulance's casualty-on-stretcher objects, one per catalogue index.
std::string patient_paths(const std::string& ambulance) {
  // Gives the names separated by commas but without brackets, which stored_ambulance puts around
  // them. The count of 20 must match patient_children.
  std::string paths;
  for (int i = 0; i < 20; ++i) paths += (i ? ", " : "") + ambulance + "/Patient" + std::to_string(i);
  return paths;
}

std::string patient_children() {
  // Indented as entries of a children list, and meaningful only directly after one. All are
  // inactive, so a patient that shows was switched on by the game.
  std::string children;
  for (int i = 0; i < 20; ++i) children += "    - {name: Patient" + std::to_string(i) + ", active: false}\n";
  return children;
}

// Text of one stored ambulance. The references start with the ambulance's own name, which is why
// each needs its own text and cannot share a file.
std::string stored_ambulance(int k, bool lights_on) {
  const std::string n = "Ambulance" + std::to_string(k);
  // The rear door point lies further back with each ambulance, at z = -4 for number 0 and -7 for
  // number 3, so a test can tell whose door was used.
  const std::string back = std::to_string(-4 - k);
  // Written as text rather than nodes, so indentation carries the structure. patient_children has
  // to come last because it continues the children list, and the Tool3 line needs its newline for
  // that.
  return "object:\n"
         "  name: " + n + "\n"
         "  tag: Vehicle\n"
         "  components:\n"
         "    - type: AmbulanceController\n"
         "      PlayerPoint: " + n + "/PlayerPoint\n"
         "      DoorPosition: [" + n + "/D0, " + n + "/D1, " + n + "/D2]\n"
         "      Arrow: " + n + "/Arrow\n"
         "      lights: " + n + "/lights\n"
         "      Straitcher: " + n + "/Stretcher\n"
         "      doors: [" + n + "/DoorL, " + n + "/DoorR]\n"
         "      AmbulanceObjects: [" + n + "/Tool0, " + n + "/Tool1, " + n + "/Tool2, " + n + "/Tool3]\n"
         "      Patients: [" + patient_paths(n) + "]\n"
         "    - {type: Rigidbody, is_kinematic: true}\n"
         "    - {type: CarController, control: false}\n"
         "  children:\n"
         "    - {name: PlayerPoint, position: [-2, 0, 1], rotation: [0, 270, 0]}\n"
         "    - {name: D0, position: [-2, 0, -1], rotation: [0, 90, 0]}\n"
         "    - {name: D1, position: [0, 0, " + back + "], rotation: [0, 180, 0]}\n"
         "    - {name: D2, position: [2, 0, 1], rotation: [0, 270, 0]}\n"
         "    - {name: Arrow, position: [0, 3, 0], components: [{type: AmbulanceArrow}]}\n"
         "    - {name: lights, active: " + (lights_on ? "true" : "false") + "}\n"
         "    - {name: Stretcher, components: [{type: Animator, controller: Stretcher}]}\n"
         "    - {name: DoorL, components: [{type: Animator, controller: Door}]}\n"
         "    - {name: DoorR, components: [{type: Animator, controller: Door}]}\n"
         "    - {name: Tool0}\n    - {name: Tool1}\n    - {name: Tool2}\n    - {name: Tool3}\n" +
         patient_children();
}

}  // namespace

// Builds the whole scene as one node tree and dumps it to text, so it goes through the same parser
// as a scene file. The options affect the level count, one level with a defect, and whether the
// siren starts playing.
std::string RescueWorld::scene_text(const RescueScene& options) {
  Node objects(YAML::NodeType::Sequence);
  objects.push_back(manager_object(options));

  Node levels = obj("Levels");
  for (int n = 0; n < 20; ++n) {
    // Only the chosen level gets the missing field and the changed number of hints; all others are
    // complete. A defect_level outside 0 to 19 matches none and leaves every level whole.
    const bool defect = n == options.defect_level;
    Node level = level_objects(n);
    // The record sits on the level's own object, so the path "Levels/L3" in the manager's list
    // leads to both.
    level["components"].push_back(
        level_record(n, defect ? options.defect_field : std::string(), defect ? options.defect_hint_count : kHintLines));
    levels["children"].push_back(level);
  }
  objects.push_back(levels);

  Node music = obj("Music");
  for (int n = 0; n < 20; ++n) music["children"].push_back(obj("Track" + std::to_string(n), false));
  objects.push_back(music);

  Node hero = obj("Hero", false);
  // Well away from the level markers, the lowest of which is at x = -10, so a hero that was not
  // moved to its place is noticed.
  hero["position"] = vec3(-50.f, 0.f, -50.f);
  Node controller = component("RobotController");
  controller["Arrow"] = "Hero/Arrow";
  for (int k = 0; k < 4; ++k) controller["Instruments"].push_back("Hero/Instrument" + std::to_string(k));
  // One carried figure for each of the twenty levels; the matching inactive children are added
  // below and must have the same names.
  for (int n = 0; n < 20; ++n) controller["patient"].push_back("Hero/Carried" + std::to_string(n));
  hero["components"].push_back(controller);
  Node hero_animator = component("Animator");
  hero_animator["controller"] = "Hero";
  hero["components"].push_back(hero_animator);
  for (int n = 0; n < 20; ++n) hero["children"].push_back(obj("Carried" + std::to_string(n), false));
  for (int k = 0; k < 4; ++k) {
    Node tool = obj("Instrument" + std::to_string(k), false);
    Node box = component("BoxCollider");
    // The tool's box starts disabled and its effect inactive, in addition to the tool itself being
    // inactive, so each of the three can be checked separately.
    box["enabled"] = false;
    tool["components"].push_back(box);
    tool["children"].push_back(obj("Effect", false));
    hero["children"].push_back(tool);
  }
  Node arrow = with_component(obj("Arrow"), "AmbulanceArrow");
  arrow["position"] = vec3(0.f, 2.5f, 0.f);
  hero["children"].push_back(arrow);
  objects.push_back(hero);

  Node canvas = obj("PlayerCanvas", false);
  canvas["children"].push_back(with_component(obj("Joystick"), "OnScreenJoystick"));
  canvas["children"].push_back(obj("Pad"));
  canvas["children"].push_back(obj("Look"));
  Node jump = obj("JumpButton");
  Node jump_button = component("OnScreenButton");
  // Ties the button to the control called "jump"; the manager refers to the object by its path,
  // PlayerCanvas/JumpButton.
  jump_button["control"] = "jump";
  jump["components"].push_back(jump_button);
  canvas["children"].push_back(jump);
  objects.push_back(canvas);

  Node player_camera = with_component(obj("PlayerCamera", false), "Camera");
  player_camera["components"].push_back(component("OrbitCamera"));
  objects.push_back(player_camera);
  objects.push_back(with_component(obj("VehicleCamera", false), "Camera"));
  objects.push_back(obj("VehicleCanvas", false));
  objects.push_back(with_component(obj("VehicleMinimap", false), "MiniMapController"));
  objects.push_back(obj("TouchPad", false));
  // The switcher's flying models (the hero tests put theirs in place of these).
  Node switcher = obj("FlyingSwitcher");
  Node switch_component = component("KX_FlyingCarController");
  // Each model and the path naming it are added in the same pass, so entry k of the list is Model
  // k.
  for (int k = 0; k < 4; ++k) {
    const std::string model = "Model" + std::to_string(k);
    switcher["children"].push_back(obj(model, false));
    switch_component["FlyingAmbulance"].push_back("FlyingSwitcher/" + model);
  }
  switcher["components"].push_back(switch_component);
  objects.push_back(switcher);

  Node siren = obj("Siren");
  Node source = component("AudioSource");
  source["loop"] = true;
  // The same option also picks the button's sprite below and the ambulance lights in
  // load_problems, so sound, picture and lights start in agreement.
  source["play_on_enable"] = options.siren_playing;
  siren["components"].push_back(source);
  objects.push_back(siren);

  Node interface = hud();
  Node siren_button = button_calling("SirenButton", "AmbulanceSound");
  Node siren_image = component("Image");
  siren_image["sprite"] = options.siren_playing ? "SoundOn" : "SoundOff";
  siren_button["components"].push_back(siren_image);
  // Added to the hud node before that is placed in the scene, so its path is Hud/SirenButton, as
  // the manager expects.
  interface["children"].push_back(siren_button);
  objects.push_back(interface);

  Node scene;
  scene["objects"] = objects;
  return YAML::Dump(scene);
}

// ---------------------------------------------------------------------------

RescueWorld::RescueWorld() : content_dir(root.path() / "content"), content(world, content_dir) {}

RescueWorld::~RescueWorld() = default;

void RescueWorld::choose_level(int mode, int level, int vehicle) {
  set("Mode", mode);
  // A level different from the chosen one for the key of the other mode: choosing 8 stores (8 + 3)
  // % 10 = 1 there. Code that reads the wrong key therefore gets the wrong level, and the test
  // fails.
  const int other = (level + 3) % 10;
  // A mode other than 1 or 2 stores no level, so such a test has to set its own.
  if (mode == 1) {
    set("CurrentLevel", level);
    set("CurrentLevel2", other);
  } else if (mode == 2) {
    set("CurrentLevel2", level);
    set("CurrentLevel", other);
  }
  set("CurrentVehicle", vehicle);
}

// Prepares every file the scene can refer to, then opens the library and loads. Returns the
// scene's problems instead of reporting them, which is what a test with a defect level needs.
engine::Problems RescueWorld::load_problems(const RescueScene& options) {
  write(content_dir / "scenes" / "scenes.yaml", "scenes: []\n");
  // InstrumentImg and OldInstrumentImg are both defined so that the change from one to the other
  // can be followed.
  write(content_dir / "assets" / "assets.yaml",
        "sprite:\n  SoundOn: {}\n  SoundOff: {}\n  InstrumentImg: {}\n  OldInstrumentImg: {}\n");
  const fs::path stored = content_dir / "stored";
  // The working point has a check component and two children, which the three plain zones below do
  // not have.
  write(stored / "WorkingPoint.yaml",
        stored_zone("WorkingPoint", "WorkingCollider",
                    "  components: [{type: WorkingCheck}]\n  children: [{name: Marker}, {name: Ring}]\n"));
  write(stored / "PickZone.yaml", stored_zone("PickZone", "PickCollider"));
  write(stored / "DropZone.yaml", stored_zone("DropZone", "DropCollider"));
  write(stored / "VlcZone.yaml", stored_zone("VlcZone", "VlcCollider"));
  for (int k = 0; k < 4; ++k)
    write(stored / ("Ambulance" + std::to_string(k) + ".yaml"), stored_ambulance(k, options.siren_playing));
  // The levels' steps come from the shipped content and may refer to these shapes, so the shapes
  // are copied from there too. Overwriting allows a second load in the same world.
  for (const char* shape : {"FiveStepShape", "CarryToFamilyShape"})
    fs::copy_file(fs::path(RH_CONTENT_DIR) / "stored" / (std::string(shape) + ".yaml"), stored / (std::string(shape) + ".yaml"),
                  fs::copy_options::overwrite_existing);
  // The two themes stand at opposite places, (7, 0, 7) and (-7, 0, -7), so a test can tell which
  // one was created.
  write(content_dir / "resources" / "CityTheme.yaml", "object: {name: CityTheme, position: [7, 0, 7]}\n");
  write(content_dir / "resources" / "VillageTheme.yaml", "object: {name: VillageTheme, position: [-7, 0, -7]}\n");

  const engine::Problems opened = content.open();
  // front() is reached only when the check has failed, and then the list has an entry.
  EXPECT_TRUE(opened.empty()) << opened.front().to_string();
  return content.load_scene_text(scene_text(options), "rescue_scene.yaml");
}

void RescueWorld::load(const RescueScene& options) {
  for (const engine::Problem& p : load_problems(options)) ADD_FAILURE() << p.to_string();
}

// The frame after loading lets the manager set up the chosen level, so choose_level has to come
// before this.
void RescueWorld::start(const RescueScene& options) {
  load(options);
  world.step_frame(kFrame);
}

// A missing component throws, so callers can use the reference without a check of their own.
game::KX_GameManager& RescueWorld::manager() {
  auto* m = object("GameManager").get_component<game::KX_GameManager>();
  if (!m) throw std::runtime_error("GameManager has no KX_GameManager");
  return *m;
}

// Visits the world's objects and keeps the first whose full path is equal. The cost grows with the
// scene, so fetch an object once when it is needed in a long loop.
engine::GameObject& RescueWorld::object(const std::string& path) {
  engine::GameObject* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  if (!found) throw std::runtime_error("no object '" + path + "' in the rescue world");
  return *found;
}

engine::OrbitCamera& RescueWorld::orbit() {
  auto* c = object("PlayerCamera").get_component<engine::OrbitCamera>();
  if (!c) throw std::runtime_error("PlayerCamera has no OrbitCamera");
  return *c;
}

engine::OnScreenJoystick& RescueWorld::joystick() {
  auto* j = object("PlayerCanvas/Joystick").get_component<engine::OnScreenJoystick>();
  if (!j) throw std::runtime_error("PlayerCanvas/Joystick has no OnScreenJoystick");
  return *j;
}

// Null means either that the object has no arrow component or that the arrow points at nothing;
// the caller cannot tell which.
engine::GameObject* RescueWorld::arrow_target(const engine::GameObject& arrow_object) {
  auto* arrow = arrow_object.get_component<game::AmbulanceArrow>();
  return arrow ? arrow->target.get() : nullptr;
}

// Follows manager, ambulance, controller and arrow in turn, and gives null as soon as one is
// missing. It can therefore be called before an ambulance has been chosen.
engine::GameObject* RescueWorld::ambulance_arrow_target() {
  engine::GameObject* ambulance = manager().Ambulance.get();
  auto* controller = ambulance ? ambulance->get_component<game::AmbulanceController>() : nullptr;
  engine::GameObject* arrow = controller ? controller->Arrow.get() : nullptr;
  return arrow ? arrow_target(*arrow) : nullptr;
}

void RescueWorld::click(const std::string& path) {
  auto* button = object(path).get_component<engine::Button>();
  // A fatal check leaves only this function, which prevents the null button from being used; the
  // calling test goes on.
  ASSERT_NE(button, nullptr) << path << " has no Button";
  EXPECT_TRUE(button->click()) << path << " did not act";
}

// Runs a manager operation by name through a binding without arguments, the same route as a
// button's on_click, so operations can be tested without a button for them.
void RescueWorld::call(const std::string& operation) {
  const engine::Binding binding{engine::Ref<engine::GameObject>(object("GameManager")), "KX_GameManager", operation, {}};
  EXPECT_TRUE(binding.invoke(world)) << operation;
}

// ---------------------------------------------------------------------------

::testing::AssertionResult near(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
  // The limit itself still counts as near. A coordinate that is not a number makes the comparison
  // false and so reports a failure.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult same_place(const engine::GameObject& object, const engine::GameObject& marker) {
  // Place is checked first, and its message with both positions is passed on, so a failure says
  // whether place or heading was wrong.
  if (auto r = near(object.position(), marker.position()); !r)
    return ::testing::AssertionFailure() << object.path() << " is not at " << marker.path() << ": " << r.message();
  // A quaternion and its negative describe the same rotation, so the sign of the product is
  // dropped. For unit quaternions the result is 1 when both are turned alike.
  const float alignment = std::abs(glm::dot(object.rotation(), marker.rotation()));
  // The product is the cosine of half the angle between the two, so 1e-6 below 1 allows a
  // difference of about 0.16 degrees.
  if (alignment < 1.f - 1e-6f)
    return ::testing::AssertionFailure() << object.path() << " is not turned like " << marker.path();
  return ::testing::AssertionSuccess();
}

}  // namespace rh_test
