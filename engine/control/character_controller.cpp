/*
 * Moves an upright capsule by sweeping it through the physics world and then placing the object
 * itself. Each fixed_update turns the stick into a direction in the camera's frame, works out a
 * horizontal and a vertical displacement, and lets move_capsule resolve them as flying, rising or
 * walking, with slide handling the obstacles on the way. Facing, measured velocity and the
 * animator flag follow from the result. grounded_ and vertical_speed_ carry over between steps:
 * the last step's ground contact decides whether a jump can start and whether steps are climbed.
 */
#include "engine/control/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/control/control_input.h"
#include "engine/control/orbit_camera.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_backend.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {
constexpr float kSkin = 0.02f;         // metres kept between the capsule and what it touches
// Bounds how many surfaces one move can bend around; whatever is left after the last is dropped.
constexpr int kSlideIterations = 4;
constexpr float kDefaultRadius = 0.35f;  // metres, the capsule added when the object has none
constexpr float kDefaultHeight = 1.8f;

// The object's own solid capsule, or nullptr.
CapsuleCollider* own_capsule(const GameObject& o) {
  // Triggers are passed over, so an object with only a trigger capsule still gets a solid one in
  // on_wake.
  for (const auto& c : o.components()) {
    auto* capsule = dynamic_cast<CapsuleCollider*>(c.get());
    if (capsule && capsule->alive() && !capsule->is_trigger) return capsule;
  }
  return nullptr;
}

// The capsule in the world: centre, and radius and height scaled with the object.
CapsuleQuery capsule_of(const GameObject& o, const CapsuleCollider* capsule) {
  Vec3 scale(1.f);
  for (const GameObject* p = &o; p; p = p->parent()) scale *= p->local_scale();
  scale = glm::abs(scale);
  CapsuleQuery q;
  const Vec3 center = capsule ? capsule->center : Vec3(0.f, kDefaultHeight * 0.5f, 0.f);
  q.center = Vec3(o.local_to_world() * Vec4(center, 1.f));
  // The capsule stays round, so the larger of the x and z scales sets the radius: scale (2, 1, 1)
  // turns radius 0.35 into 0.7 and leaves height 1.8. The height never drops below two radii,
  // where the capsule is a sphere.
  q.radius = std::max((capsule ? capsule->radius : kDefaultRadius) * std::max(scale.x, scale.z), 1e-3f);
  q.height = std::max((capsule ? capsule->height : kDefaultHeight) * scale.y, 2.f * q.radius);
  return q;
}
}  // namespace

void CharacterController::set_move_input(const Vec2& move) {
  has_code_input_ = true;
  code_move_ = OnScreenJoystick::clamp_to_unit_circle(move);
}

void CharacterController::set_climb_input(float climb) {
  // The flag is shared with set_move_input, so setting only the climb also takes the stick and
  // buttons from the player.
  has_code_input_ = true;
  code_climb_ = std::isfinite(climb) ? std::clamp(climb, -1.f, 1.f) : 0.f;
}

void CharacterController::clear_move_input() {
  has_code_input_ = false;
  code_move_ = Vec2(0.f);
  code_climb_ = 0.f;
}

void CharacterController::set_flying(bool on) {
  flying = on;
  // Drops any fall or jump speed, so leaving flight starts a fresh fall instead of resuming the
  // old one.
  vertical_speed_ = 0.f;
  if (on) grounded_ = false;
}

void CharacterController::on_wake() {
  GameObject& o = game_object();
  if (!own_capsule(o)) {
    auto& capsule = o.add_component<CapsuleCollider>();
    capsule.radius = kDefaultRadius;
    capsule.height = kDefaultHeight;
    // Half the height up puts the capsule's bottom at the object's origin, its feet.
    capsule.center = Vec3(0.f, kDefaultHeight * 0.5f, 0.f);
  }
  if (!o.get_component<Rigidbody>()) o.add_component<Rigidbody>();
}

void CharacterController::on_enable() {
  if (auto* body = game_object().get_component<Rigidbody>()) {
    // fixed_update applies gravity and movement itself, so the simulation must not do so too.
    body->set_kinematic(true);
    body->use_gravity = false;
  }
  vertical_speed_ = 0.f;
  grounded_ = false;
}

Vec2 CharacterController::wanted_move() {
  if (has_code_input_) return code_move_;
  return player_stick(world(), joystick, found_joystick_);
}

float CharacterController::wanted_climb() {
  if (has_code_input_) return code_climb_;
  World& w = world();
  const Input& input = w.input();
  return axis_from(input.key_held("left shift") || buttons_.pressed(w, "down") || buttons_.pressed(w, "sprint"),
                   input.key_held("space") || buttons_.pressed(w, "up") || buttons_.pressed(w, "jump"));
}

void CharacterController::read_player_buttons() {
  // Cleared before the early return, so a press from the step before code took over cannot linger.
  jump_wanted_ = false;
  sprinting_ = false;
  if (has_code_input_) return;
  World& w = world();
  const Input& input = w.input();
  const bool jump = input.key_held("space") || buttons_.pressed(w, "jump");
  const bool fly = input.key_held("f") || buttons_.pressed(w, "fly");
  // True only in the first step of a hold. A press made in the air is used up there and does not
  // fire on landing.
  jump_wanted_ = jump && !jump_was_held_;
  sprinting_ = input.key_held("left shift") || buttons_.pressed(w, "sprint");
  if (fly && !fly_was_held_) toggle_flying();
  jump_was_held_ = jump;
  fly_was_held_ = fly;
}

const OrbitCamera* CharacterController::view_camera() {
  if (OrbitCamera* own = camera.get()) return own;
  // The remembered camera is checked again on each call, since it may have gone or been given
  // another player.
  const OrbitCamera* known = found_camera_.get();
  if (known && known->is_live() && known->player.get() == &game_object()) return known;
  found_camera_.reset();
  for (OrbitCamera* orbit : world().find_objects_of_type<OrbitCamera>()) {
    if (orbit->is_live() && orbit->player.get() == &game_object()) {
      found_camera_ = orbit;
      return orbit;
    }
  }
  return nullptr;
}

float CharacterController::stick_heading_deg() {
  const OrbitCamera* orbit = view_camera();
  return orbit ? orbit->angleH : 0.f;
}

void CharacterController::fixed_update() {
  const float dt = world().time().delta;
  if (dt <= 0.f) return;
  GameObject& o = game_object();

  // The stick in the camera's frame: y along its heading, x to its right.
  const Vec2 stick = wanted_move();
  const float heading = glm::radians(stick_heading_deg());
  // At heading 0 forward is +z and right is +x; at 90 forward is +x and right is -z.
  const Vec3 forward{std::sin(heading), 0.f, std::cos(heading)};
  const Vec3 right{std::cos(heading), 0.f, -std::sin(heading)};
  const Vec3 direction = right * stick.x + forward * stick.y;
  read_player_buttons();
  // Chosen after read_player_buttons, which may have just switched flying or sprinting.
  const float speed = flying ? fly_speed_mps : (run || sprinting_) ? run_speed_mps : walk_speed_mps;
  const Vec3 horizontal = direction * std::max(speed, 0.f) * dt;

  float vertical = 0.f;
  if (flying) {
    vertical = wanted_climb() * std::max(fly_climb_mps, 0.f) * dt;
  } else {
    // Standing resets the speed each step, so gravity does not pile up on the ground. It is still
    // added once below, which keeps the displacement downward and sends a standing character
    // through the ground sweep in move_capsule.
    if (grounded_) vertical_speed_ = jump_wanted_ ? std::max(jump_speed_mps, 0.f) : 0.f;
    vertical_speed_ += BulletBackend::kGravity * dt;
    vertical = vertical_speed_ * dt;
  }

  const Vec3 before = o.position();
  BulletBackend* physics = bullet_backend(world());
  if (!physics) {
    o.set_position(before + horizontal + (flying ? kUp * vertical : Vec3(0.f)));
    grounded_ = !flying;
    vertical_speed_ = 0.f;
  } else {
    const CapsuleQuery capsule = capsule_of(o, own_capsule(o));
    // Valid for the object's present rotation, so face() turns it only after the new position is
    // set.
    const Vec3 offset = capsule.center - before;
    const Vec3 center = move_capsule(*physics, capsule, horizontal, vertical);
    o.set_position(center - offset);
  }
  face(direction, dt);
  // Measured from where the object ended up, so walking against a wall reads near zero and does
  // not set the walking flag.
  velocity_ = (o.position() - before) / dt;
  if (!walking_flag.empty())
    if (Animator* animator = o.get_component<Animator>())
      animator->set_bool(walking_flag, grounded_ && glm::length(Vec2(velocity_.x, velocity_.z)) > kWalkingMps);
}

// Also settles grounded_ for the next step, and clears vertical_speed_ on landing or when the head
// hits something.
Vec3 CharacterController::move_capsule(BulletBackend& physics, const CapsuleQuery& capsule, const Vec3& horizontal,
                                       float vertical) {
  const Rigidbody* own = game_object().get_component<Rigidbody>();
  // Whatever moved into us since the last step pushes us out first.
  const Vec3 start = capsule.center + physics.capsule_depenetration(world(), capsule, own);

  if (flying) {
    grounded_ = false;
    return slide(physics, capsule, start, horizontal + kUp * vertical, false);
  }
  if (vertical > 0.f) {
    // Rising from a jump: up until the head meets something, then across.
    CapsuleQuery at = capsule;
    at.center = start;
    const PhysicsHit up = physics.sweep_capsule(world(), at, start + kUp * vertical, own);
    Vec3 p = start;
    // A rise of 0.1 m blocked halfway gives 0.05 - 0.02 = 0.03 m. The floor of 0 keeps a closer
    // contact from pushing the capsule down.
    p.y += up.hit ? std::max(0.f, vertical * up.fraction - kSkin) : vertical;
    if (up.hit) vertical_speed_ = 0.f;
    grounded_ = false;
    return slide(physics, capsule, p, horizontal, true);
  }

  // The smallest upward part a ground normal may have: 1 is level, 0 a wall, and a 50 degree limit
  // gives about 0.64.
  const float walkable = std::cos(glm::radians(std::clamp(slope_limit_deg, 0.f, 90.f)));
  const float step = std::max(step_height, 0.f);
  const bool moving = glm::dot(horizontal, horizontal) > 1e-12f;
  const Vec3 heading = moving ? glm::normalize(horizontal) : Vec3(0.f);
  const float fall = std::max(0.f, -vertical);
  // In the air this is 0, so a falling character is not pulled early onto ground below it.
  const float snap = grounded_ ? step : 0.f;  // keeps to the ground down steps and slopes
  const float feet = start.y - 0.5f * capsule.height;
  CapsuleQuery at = capsule;

  // Up by a step, across, then down again onto whatever is below. Stepping
  // that ends on ground too steep to stand on is taken back, and the move is
  // made again on the level.
  for (const bool stepping : {grounded_ && step > 0.f && moving, false}) {
    // Each pass restarts from the same place, so an abandoned step leaves nothing behind.
    Vec3 p = start;
    float lift = 0.f;
    if (stepping) {
      at.center = p;
      const PhysicsHit up = physics.sweep_capsule(world(), at, p + kUp * step, own);
      // Under a low ceiling the lift is shorter than a full step.
      lift = up.hit ? std::max(0.f, step * up.fraction - kSkin) : step;
      p.y += lift;
    }
    p = slide(physics, capsule, p, horizontal, true);

    // Undoes the lift, adds the fall and searches a step further: 0.35 + 0.01 + 0.35 = 0.71 m.
    // With nothing hit only lift and fall are applied, so walking off a ledge does not jerk the
    // character down by the snap distance.
    const float reach = lift + fall + snap;
    at.center = p;
    const PhysicsHit down = reach > 0.f ? physics.sweep_capsule(world(), at, p - kUp * reach, own) : PhysicsHit{};
    if (!down.hit) {
      p.y -= lift + fall;
      grounded_ = false;
      return p;
    }
    const float drop = std::max(0.f, reach * down.fraction - kSkin);
    p.y -= drop;
    // Over the edge of a step the capsule touches the corner; the surface
    // just beyond it, where the foot goes, decides, if the corner is no
    // higher than a step.
    bool stands = down.normal.y >= walkable;
    if (!stands && stepping && down.point.y <= feet + step + kSkin) {
      // The ray starts 0.02 m past the corner and 0.05 m above it and ends 0.1 m below it, so it
      // reads the tread's own normal, not the tilted one of the edge.
      const Vec3 probe = down.point + heading * 0.02f + kUp * 0.05f;
      const PhysicsHit foot = physics.raycast(world(), probe, probe - kUp * 0.15f, own);
      stands = foot.hit && foot.normal.y >= walkable;
    }
    if (stands) {
      grounded_ = true;
      vertical_speed_ = 0.f;
      return p;
    }
    if (stepping) continue;
    // Too steep to stand on: slide down along it with the rest of the fall.
    Vec3 rest = -kUp * (reach - drop);
    // Removes the part pressing into the slope. On a 60 degree face, 0.1 m of fall becomes 0.075 m
    // down and 0.043 m outward.
    rest -= down.normal * glm::dot(rest, down.normal);
    p = slide(physics, capsule, p, rest, false);
    // Wedged between a steep face and level ground, the ground still holds it.
    const PhysicsHit below = physics.raycast(world(), p, p - kUp * (0.5f * capsule.height + 3.f * kSkin), own);
    // If this finds no walkable ground, vertical_speed_ is kept and the slide gets faster each
    // step.
    grounded_ = below.hit && below.normal.y >= walkable;
    if (grounded_) vertical_speed_ = 0.f;
    return p;
  }
  return start;
}

Vec3 CharacterController::slide(BulletBackend& physics, const CapsuleQuery& capsule, Vec3 center, Vec3 delta,
                                bool level) {
  const Rigidbody* own = game_object().get_component<Rigidbody>();
  CapsuleQuery at = capsule;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(delta);
    if (length < 1e-6f) break;
    at.center = center;
    const PhysicsHit hit = physics.sweep_capsule(world(), at, center + delta, own);
    if (!hit.hit) {
      center += delta;
      break;
    }
    // Stops kSkin short of the contact, so the next sweep does not begin touching the surface.
    center += delta / length * std::max(0.f, length * hit.fraction - kSkin);
    Vec3 normal = hit.normal;
    // Flattening the normal treats a slope as an upright wall, so a level move is turned aside and
    // never carried up it.
    if (level) normal.y = 0.f;
    // A flat floor or ceiling leaves no sideways direction to slide in, so the move ends here.
    if (glm::dot(normal, normal) < 1e-8f) break;
    normal = glm::normalize(normal);
    // What is left of the move, along the surface.
    delta *= 1.f - hit.fraction;
    // A 0.1 m move along x that hits a 45 degree wall a quarter of the way has 0.075 left, which
    // becomes 0.0375 along x and 0.0375 along z.
    delta -= normal * glm::dot(delta, normal);
    if (level) delta.y = 0.f;
  }
  return center;
}

void CharacterController::face(const Vec3& direction, float dt) {
  // This is the wanted direction, not the motion made, so the character also turns toward a wall
  // that blocks it. With no input it keeps its facing.
  if (glm::dot(direction, direction) < 1e-4f) return;
  GameObject& o = game_object();
  const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
  const Vec3 forward = o.forward();
  // Looking straight up or down has no heading, so the wanted one is taken at once.
  float current = std::abs(forward.x) + std::abs(forward.z) > 1e-6f ? glm::degrees(std::atan2(forward.x, forward.z))
                                                                   : wanted;
  if (turn_speed_dps <= 0.f) {
    current = wanted;
  } else {
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes +20. At
    // 720 degrees per second and a 0.02 s step, 14.4 of that is turned now.
    float gap = std::fmod(wanted - current, 360.f);
    if (gap > 180.f) gap -= 360.f;
    if (gap < -180.f) gap += 360.f;
    const float turn = turn_speed_dps * dt;
    current += std::clamp(gap, -turn, turn);
  }
  // Rebuilt from the heading alone, which drops pitch and roll and keeps the object upright.
  o.set_rotation(quat_from_euler_deg(Vec3(0.f, current, 0.f)));
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field<&CharacterController::camera>("camera")
      .field<&CharacterController::joystick>("joystick")
      .field<&CharacterController::walk_speed_mps>("walk_speed_mps")
      .field<&CharacterController::run_speed_mps>("run_speed_mps")
      .field<&CharacterController::run>("run")
      .field<&CharacterController::fly_speed_mps>("fly_speed_mps")
      .field<&CharacterController::fly_climb_mps>("fly_climb_mps")
      .field<&CharacterController::jump_speed_mps>("jump_speed_mps")
      .field<&CharacterController::turn_speed_dps>("turn_speed_dps")
      .field<&CharacterController::step_height>("step_height")
      .field<&CharacterController::slope_limit_deg>("slope_limit_deg")
      .field<&CharacterController::flying>("flying")
      .field<&CharacterController::walking_flag>("walking_flag")
      .op<&CharacterController::toggle_flying>("toggle_flying")
      .op<&CharacterController::set_flying>("set_flying")
      .op<&CharacterController::set_run>("set_run");
}

}  // namespace engine
