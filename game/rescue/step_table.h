#pragma once
// The treatment steps of the rescue levels as data: for each level, the
// steps by step counter value, each with the effects of its beginning (run
// by NextWorking) and of its arrival (run by working, when the hero enters
// the step's working point). A step a table does not list does nothing.
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

class KX_GameManager;

namespace steps {

// Places by short name: the record's working points, the ambulance's door
// places, the record's hospital point.
enum class Place : unsigned char { WP0, WP1, WP2, D0, D1, D2, HP };

// An action button field of the rescue manager.
using ButtonField = engine::Ref<engine::GameObject> KX_GameManager::*;

struct Effect {
  enum class Kind : unsigned char {
    PointAt,      // working point at a place; the hero's arrow at it
    DropZone,     // the drop zone at HP; the hero's arrow at it
    ControlsOn,   // the on-foot controls
    ControlsOff,
    Show,         // an action button
    Panel,        // the working panel
    Cam,          // orbit camera angles H / V, degrees
    Yaw,          // the hero's yaw, degrees
    Snap,         // the hero onto WP0
    SkipTo,       // the step counter to n
    CameraYaw,    // the PlayerCamera object itself to yaw h, degrees
    Shift,        // the hero by h along world x
    RouteToHospital,  // the record's WaytoDrop on, its WayToPick off
    DropInstrument,   // the held instrument falls where the hero stands
    Instrument,   // InstrumentCount to n
    VlcVolume,    // the Vlc volume at PatientVlc[0]; the hero's arrow at it
    PlusOne,      // the step counter + 1
    Debug,        // the debug line `text`
    MiniMapFollowHero,  // VehicleMinimap on, its map following the hero
    Hide,         // an action button
    ShowObject,   // the record's Objects[n]
  };
  Kind kind;
  Place place = Place::WP0;
  ButtonField button = nullptr;
  float h = 0.f, v = 0.f;
  int n = 0;
  const char* text = nullptr;
};

inline Effect point_at(Place p) { return {Effect::Kind::PointAt, p}; }
inline Effect drop_zone() { return {Effect::Kind::DropZone}; }
inline Effect controls_on() { return {Effect::Kind::ControlsOn}; }
inline Effect controls_off() { return {Effect::Kind::ControlsOff}; }
inline Effect show(ButtonField b) { return {Effect::Kind::Show, Place::WP0, b}; }
inline Effect panel() { return {Effect::Kind::Panel}; }
inline Effect cam(float h, float v) { return {Effect::Kind::Cam, Place::WP0, nullptr, h, v}; }
inline Effect yaw(float deg) { return {Effect::Kind::Yaw, Place::WP0, nullptr, deg}; }
inline Effect snap() { return {Effect::Kind::Snap}; }
inline Effect skip_to(int k) { return {Effect::Kind::SkipTo, Place::WP0, nullptr, 0.f, 0.f, k}; }
inline Effect camera_yaw(float deg) { return {Effect::Kind::CameraYaw, Place::WP0, nullptr, deg}; }
inline Effect shift(float x) { return {Effect::Kind::Shift, Place::WP0, nullptr, x}; }
inline Effect route_to_hospital() { return {Effect::Kind::RouteToHospital}; }
inline Effect drop_instrument() { return {Effect::Kind::DropInstrument}; }
inline Effect instrument(int n) { return {Effect::Kind::Instrument, Place::WP0, nullptr, 0.f, 0.f, n}; }
inline Effect vlc_volume() { return {Effect::Kind::VlcVolume}; }
inline Effect plus_one() { return {Effect::Kind::PlusOne}; }
inline Effect debug_line(const char* line) { return {Effect::Kind::Debug, Place::WP0, nullptr, 0.f, 0.f, 0, line}; }
inline Effect minimap_follow_hero() { return {Effect::Kind::MiniMapFollowHero}; }
inline Effect hide(ButtonField b) { return {Effect::Kind::Hide, Place::WP0, b}; }
inline Effect show_object(int n) { return {Effect::Kind::ShowObject, Place::WP0, nullptr, 0.f, 0.f, n}; }

struct Step {
  int number;
  std::vector<Effect> beginning;
  std::vector<Effect> arrival;
};

using StepTable = std::vector<Step>;

// The table of a rescue catalogue index, or nullptr when it has none.
const StepTable* table_for_level(int level);
// The step of `number` in `table`, or nullptr.
const Step* find_step(const StepTable& table, int number);
// Every step counter value a level's steps can reach (hint lines needed).
std::vector<int> reached_step_numbers(int level, bool on_foot);

}  // namespace steps
}  // namespace game
