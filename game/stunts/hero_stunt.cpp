/*
 * Moves the hero figure and reacts to course triggers on the car. A stunt-spot trigger sets `up`
 * and starts Perform, whose timed steps switch the "Magic" animation and later set `down`. update
 * does the actual moving through move_figure, frame by frame, and clears each flag once the marker
 * is reached. It also looks after the car's drag.
 */
#include "game/stunts/hero_stunt.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/stunts/handle_tyre_grip.h"
#include "game/stunts/required.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

using engine::GameObject;

void HeroStunt::on_trigger_enter(engine::Collider& other) {
  GameObject& zone = other.game_object();
  if (zone.compare_tag("HeroStunt")) {
    // Retagging makes the spot work once: a second collider of the car no longer matches.
    zone.set_tag("Untagged");
    hero->set_active(true);
    up = true;
    start_sequence(Perform());
  } else if (zone.compare_tag("RespawnPosition")) {
    zone.set_active(false);
    StuntGameManager::instance->respawnPosition = zone;
  }
  if (zone.compare_tag("stunt_on") || zone.compare_tag("stunt_off"))
    if (auto* grip = game_object().get_component<HandleTyreGrip>()) grip->set_enabled(zone.compare_tag("stunt_off"));
}

engine::Sequence HeroStunt::Perform() {
  co_await engine::wait(1.1f);
  engine::require_component<engine::Animator>(hero).set_bool("Magic", true);
  co_await engine::wait(3.f);
  engine::require_component<engine::Animator>(hero).set_bool("Magic", false);
  // `down` takes effect only when `up` is false, because update tests `up` first.
  down = true;
  co_await engine::wait(1.f);
  hero->set_active(false);
}

void HeroStunt::update() {
  if (up) {
    up = move_figure(*targetPos, hero->up());
  } else if (down) {
    down = move_figure(*startPos, -hero->up());
  }

  auto& body = required(game_object().get_component<engine::Rigidbody>());
  // With the brake on at time scale 1, drag climbs from 0.05 in steps of 0.25 and stops at about
  // 4.05, after 16 frames.
  if (!brake) body.drag = kRollingDrag;
  else if (body.drag < kBrakeDragMax) body.drag += kBrakeDragStep * world().time_scale();
}

void HeroStunt::check(const HeroStunt& stunt, std::vector<std::string>& problems) {
  if (!stunt.hero || !stunt.startPos || !stunt.targetPos)
    problems.push_back("'hero', 'startPos' and 'targetPos' must all be set (the finish shows the figure)");
  if (!stunt.game_object().get_component<engine::Rigidbody>())
    problems.push_back("its car '" + stunt.game_object().name() + "' has no Rigidbody");
  const GameObject* figure = stunt.hero.get();
  if (figure && !figure->get_component<engine::Animator>())
    problems.push_back("hero '" + figure->name() + "' has no Animator (\"Magic\", \"Random\")");
}

bool HeroStunt::move_figure(const GameObject& marker, const engine::Vec3& direction) {
  GameObject& figure = *hero;
  const float distance = glm::distance(figure.position(), marker.position());
  // Within 0.1 units counts as arrival; the false result clears the caller's `up` or `down`.
  if (distance <= kArrived) return false;
  // Never past the marker, however long the frame: a slow frame must not
  // send the figure off for good.
  const float step = std::min(kFigureSpeed * world().time().delta, distance);
  figure.translate(direction * step);
  return true;
}

}  // namespace game
