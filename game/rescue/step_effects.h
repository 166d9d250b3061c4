#pragma once
// The treatment steps of a rescue level as scene data: each step is its
// number (the step counter value it runs at), the effects of its beginning
// (run by NextWorking) and of its arrival (run by working, when the hero
// enters the step's working point). A step a level does not list does
// nothing. Effects are short texts, a verb and its arguments:
//
//   point_at P          a working point at place P; the hero's arrow at it
//   drop_zone           the drop zone at HP; the hero's arrow at it
//   controls_on/_off    the on-foot controls (PlayerCanvas)
//   show B, hide B      an action button: a field of the rescue manager (Pullbutton, DoorButton...)
//   panel               the working panel
//   cam H V             the orbit camera's angles, degrees
//   yaw N               the hero's yaw, degrees (pitch and roll 0)
//   snap                the hero onto WP0
//   skip_to K           the step counter to K: the next beginning is K + 1
//   camera_yaw N        the PlayerCamera object itself to yaw N
//   shift X             the hero by X metres along world x
//   route_to_hospital   the record's WaytoDrop on, its WayToPick off
//   drop_instrument     the held instrument falls where the hero stands
//   instrument N        InstrumentCount to N
//   vlc_volume          the Vlc volume at PatientVlc[0]; the hero's arrow at it
//   plus_one            the step counter + 1
//   debug TEXT          a debug line
//   minimap_follow_hero the mini-map shown, following the hero
//   show_object N       the record's Objects[N] shown
//
// Places: WP0, WP1, WP2 (the record's WorkingPoints), D0, D1, D2 (the
// ambulance's DoorPosition), HP (the record's HospitalPoint).
//
// Levels of one shape share a stored step list (a TreatmentSteps on a
// stored object) and give its parameters: "$NAME" in an effect is replaced
// by the level's ShapeParams[NAME]; an effect that is only a parameter the
// level leaves out is no effect.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace game {

class KX_GameManager;
class AmbulanceLevels;

// One step as written in content.
struct TreatmentStep {
  int32_t step = 0;
  engine::List<std::string> beginning;
  engine::List<std::string> arrival;

  static void reflect(engine::TypeBuilder<TreatmentStep>& t) {
    t.field<&TreatmentStep::step>("step")
        .field<&TreatmentStep::beginning>("beginning")
        .field<&TreatmentStep::arrival>("arrival");
  }
};

// A step list several levels share, on a stored object; levels name it.
class TreatmentSteps : public engine::Component {
 public:
  engine::List<TreatmentStep> steps;

  static void reflect(engine::TypeBuilder<TreatmentSteps>& t) { t.field<&TreatmentSteps::steps>("steps"); }
};

namespace steps {

enum class Place : unsigned char { WP0, WP1, WP2, D0, D1, D2, HP };

// An action button field of the rescue manager.
using ButtonField = engine::Ref<engine::GameObject> KX_GameManager::*;

struct Effect {
  enum class Kind : unsigned char {
    PointAt, DropZone, ControlsOn, ControlsOff, Show, Hide, Panel, Cam, Yaw, Snap, SkipTo, CameraYaw, Shift,
    RouteToHospital, DropInstrument, Instrument, VlcVolume, PlusOne, Debug, MiniMapFollowHero, ShowObject,
  };
  Kind kind = Kind::Panel;
  Place place = Place::WP0;
  ButtonField button = nullptr;
  float h = 0.f, v = 0.f;  // angles (cam), a yaw, a shift
  int n = 0;               // skip_to, instrument, show_object
  std::string text;        // debug
};

struct Step {
  int number = 0;
  std::vector<Effect> beginning;
  std::vector<Effect> arrival;
};

// Reads one effect; false with a reason when it is not one of the vocabulary.
bool parse_effect(std::string_view text, Effect& out, std::string& error);

// The level's steps: its own, or its shape's with its parameters, each
// effect read. Problems (an unknown effect, a parameter the shape does not
// use) go to `problems` when given, naming the step and the effect; a step
// with a bad effect keeps its good ones.
std::vector<Step> compose_steps(const AmbulanceLevels& level, std::vector<std::string>* problems = nullptr);

const Step* find_step(const std::vector<Step>& steps, int number);

}  // namespace steps
}  // namespace game
