#pragma once
// What a player does next in a rescue level, read only from what the level
// shows: the outcome panels, the button to press, and where the active
// guide arrow points and which body has to get there. Shared by the
// autoplay bot and the scripted level tests, so both play by the same rules.
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class KX_GameManager;

enum class Outcome { Playing, Complete, Fail };

// The outcome panel shown, if any.
Outcome shown_outcome();

// One press of at most one shown button, as a finger would per frame, in
// this order: the cut scene's skip (or, when `watch`ing the cut scene, the
// level's call button once it shows), the briefing's start, the fly button
// (only when `fly` is asked for), then whichever action button the level
// shows. A hold button is pressed and kept down until the game hides it.
struct ButtonPress {
  enum class Kind { None, Tapped, Held, StillHolding };
  Kind kind = Kind::None;
  std::string what;  // "skip", "call", "start", "fly" or the action button's name
};
ButtonPress press_shown_button(KX_GameManager& manager, bool fly, bool watch = false);

// The body that follows the guide arrow now.
enum class Mover { None, Hero, GroundAmbulance, FlyingAmbulance };

struct GuideTarget {
  Mover mover = Mover::None;
  engine::GameObject* body = nullptr;    // the hero, the ground or the flying ambulance
  engine::GameObject* target = nullptr;  // what its arrow points at; nullptr: nowhere
};

// The hero on foot follows its own arrow; otherwise the flying ambulance
// while it flies, else the ground ambulance, follows the ambulance's arrow.
// In the air the ground ambulance and its arrow are hidden: the player flies
// to the same zone, marked on the mini-map.
GuideTarget guide_target(KX_GameManager& manager);

}  // namespace game
