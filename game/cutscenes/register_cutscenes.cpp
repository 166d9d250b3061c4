/*
 * Registers the cut-scene components with the engine, each under a string equal to its class name.
 */
#include "engine/core/reflection.h"
#include "game/cutscenes/attend_call.h"
#include "game/cutscenes/camera_moves.h"
#include "game/cutscenes/cut_scene_reel.h"
#include "game/cutscenes/cut_scene_steps.h"
#include "game/cutscenes/incident_scenes.h"
#include "game/cutscenes/scene_link.h"
#include "game/cutscenes/shooting_scenes.h"
#include "game/cutscenes/simple_cut_scenes.h"

namespace game::cutscenes {

// Nothing here finds types by itself: a new component class needs its header included above and a
// line of its own below. The order follows no dependency, as BombAttackScene comes before
// CameraBomb, to which it holds a reference.
void register_types() {
  using engine::register_component;
  // The name is a plain string, separate from the type argument, so renaming a class in the code
  // leaves its registered name as it was. Each name appears once in the list.
  register_component<CutScene6>("CutScene6");
  register_component<CutScene11>("CutScene11");
  register_component<CutScenesHandler>("CutScenesHandler");
  register_component<NextCutScene>("NextCutScene");
  register_component<ForCutScenes>("ForCutScenes");
  register_component<CutScene1>("CutScene1");
  register_component<CutScene2>("CutScene2");
  register_component<CutScene3>("CutScene3");
  register_component<CutScene4>("CutScene4");
  register_component<CutScene5>("CutScene5");
  register_component<Shooting>("Shooting");
  register_component<BombAttackScene>("BombAttackScene");
  register_component<TowerShockScene>("TowerShockScene");
  register_component<AttendCall1>("AttendCall1");
  register_component<AttendCall2>("AttendCall2");
  register_component<AttendCall3>("AttendCall3");
  register_component<AttendCall4>("AttendCall4");
  register_component<AttendCall5>("AttendCall5");
  register_component<AttendCall6>("AttendCall6");
  register_component<AutoType>("AutoType");
  register_component<CameraEffect>("CameraEffect");
  register_component<CameraBomb>("CameraBomb");
  register_component<TowerCam>("TowerCam");
  register_component<CameraAnimation>("CameraAnimation");
  register_component<SceneLink>("SceneLink");
}

}  // namespace game::cutscenes
