#include "engine/register_types.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/orbit_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"

namespace engine {

void register_engine_types() {
  // Interface
  register_component<Rigidbody>("Rigidbody");
  register_component<Collider>("Collider");
  register_component<BoxCollider>("BoxCollider");
  register_component<SphereCollider>("SphereCollider");
  register_component<CapsuleCollider>("CapsuleCollider");
  register_component<Canvas>("Canvas");
  register_component<UiRect>("UiRect");
  register_component<TextLabel>("TextLabel");
  register_component<Image>("Image");
  register_component<Button>("Button");
  register_component<OnScreenJoystick>("OnScreenJoystick");
  register_component<OnScreenButton>("OnScreenButton");
  register_component<MiniMapController>("MiniMapController");
  register_component<MapMarker>("MapMarker");
  register_component<MapItem>("MapItem");
  // Audio
  register_component<AudioSource>("AudioSource");
  // Rendering
  register_component<Camera>("Camera");
  register_component<OrbitCamera>("OrbitCamera");
}

}  // namespace engine
