#pragma once
// What the cut scenes' steps share: cameras switched in turn, the phone that
// rings before the call, the rescue manager's briefing, the call panel that
// goes with the scene, and the characters' state machines and path movers.
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/nav/waypoint_mover.h"

namespace game::cutscenes {

using Cameras = engine::List<engine::Ref<engine::GameObject>>;

// Camera `from` off, camera `to` on: the picture cuts to the next camera.
void switch_camera(Cameras& cameras, long from, long to);

// The phone rings: the sound of the scene object named "CallRingSound".
void ring(engine::World& world);

// The rescue manager's briefing: its InstructionText shows the current
// level's levelInstruction and its InstructionPannel comes up. With
// `keep_text` the panel shows whatever its text already holds.
void show_instruction(bool keep_text = false);

// Hides the call panel, the parent of the scene's call button, so nothing of
// the call stays on screen once the scene is left.
void hide_call_panel(const engine::Ref<engine::GameObject>& call_button);

// The state machine on the object the field names.
engine::Animator& animator_of(const engine::Ref<engine::GameObject>& object);
// The waypoint mover (spline or navigation agent) on the object the field names.
engine::WaypointMover& mover_of(const engine::Ref<engine::GameObject>& object);
// Sets a mover to start whenever it is activated, and starts it now.
void start_mover(const engine::Ref<engine::GameObject>& object);

// Registers the cut-scene components.
void register_types();

}  // namespace game::cutscenes
