/*
 * Pairs C++ component types with the strings that stand for them in scene files. One straight pass
 * does it: each register_component call takes a type and its name, a scene check joins the
 * registry along the way, and the render types come in through a function of their own. The string
 * is given separately from the type, so the C++ side can be renamed without touching saved scenes.
 */
#include "engine/register_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/control/car_controller.h"
#include "engine/control/character_controller.h"
#include "engine/control/flight_system.h"
#include "engine/control/orbit_camera.h"
#include "engine/control/vehicle_follow_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"
#include "engine/nav/spline_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_reach.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/image_fade.h"
#include "engine/ui/minimap.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_content.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/touch_controls.h"

namespace engine {

// A new component needs its header included above and a line here. Changing one of the strings
// cuts off the scene files that use the old name.
void register_engine_types() {
  // Interface
  register_component<Rigidbody>("Rigidbody");
  register_component<Collider>("Collider");
  register_component<BoxCollider>("BoxCollider");
  register_component<SphereCollider>("SphereCollider");
  register_component<CapsuleCollider>("CapsuleCollider");
  register_component<MeshCollider>("MeshCollider");
  register_component<CharacterController>("CharacterController");
  register_component<CarController>("CarController");
  register_component<VehicleFollowCamera>("VehicleFollowCamera");
  register_component<FlightSystem>("FlightSystem");
  // Not a type but a function for checking scenes, handed to the registry by address; it is no
  // component and has no name in scene files.
  TypeRegistry::get().add_scene_check(&check_trigger_reach);
  register_component<ParticleSystem>("ParticleSystem");
  // The render types are listed inside this call rather than here; look there before adding one,
  // so that it is not registered twice.
  register_render_types();
  register_component<Canvas>("Canvas");
  register_component<UiRect>("UiRect");
  register_component<TextLabel>("TextLabel");
  register_component<Image>("Image");
  register_component<ImageFade>("ImageFade");
  register_component<Button>("Button");
  register_component<Toggle>("Toggle");
  register_component<Slider>("Slider");
  register_component<ModalPanel>("ModalPanel");
  register_component<ScrollContent>("ScrollContent");
  register_component<OnScreenJoystick>("OnScreenJoystick");
  register_component<OnScreenButton>("OnScreenButton");
  register_component<MiniMapController>("MiniMapController");
  register_component<MapMarker>("MapMarker");
  register_component<MapItem>("MapItem");
  // Animation
  register_component<ClipPlayer>("ClipPlayer");
  register_component<Animator>("Animator");
  // Audio
  register_component<AudioSource>("AudioSource");
  // Navigation
  register_component<NavAgent>("NavAgent");
  register_component<NavAgentMover>("NavAgentMover");
  register_component<SplineMover>("SplineMover");
  // Rendering
  register_component<Camera>("Camera");
  register_component<OrbitCamera>("OrbitCamera");
}

}  // namespace engine
