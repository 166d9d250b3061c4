/*
 * Chooses one source of throttle and steering per physics step and turns it into a DriveCommand.
 * fixed_update takes nothing with control off, else the values kept by set_drive_input, else what
 * read_player gathers from on-screen buttons, keys and axes. The steering then passes through
 * steer_, which persists between steps, while the throttle becomes engine or brake depending on
 * which way the car is rolling.
 */
#include "engine/control/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/control/control_input.h"
#include "engine/core/world.h"
#include "engine/ui/touch_controls.h"

namespace engine {

Ref<CarController> CarController::controllable;

namespace {
constexpr float kRollingSpeed = 0.5f;  // m/s: slower than this the car counts as standing
// NaN and infinity become 0. std::clamp would let a NaN through, and since steer_ is updated by
// adding to itself, it would then stay NaN for good.
float clamp_unit(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }

// The on-screen driving buttons that read pressed.
struct DrivingButtons {
  bool accelerate = false, brake = false, left = false, right = false, handbrake = false;
};
DrivingButtons pressed_buttons(const std::vector<Ref<OnScreenButton>>& shown) {
  DrivingButtons b;
  for (const Ref<OnScreenButton>& ref : shown) {
    const OnScreenButton* button = ref.get();
    // The list can hold a button destroyed since it was gathered, so an empty Ref is skipped.
    // Results are or-ed, so two buttons with the same control name work as one.
    if (!button || !button->pressed()) continue;
    const std::string& name = button->control;
    b.accelerate |= name == "accelerate";
    b.brake |= name == "brake";
    b.left |= name == "left";
    b.right |= name == "right";
    b.handbrake |= name == "handbrake";
  }
  return b;
}
}  // namespace

// The on-screen buttons shown, walked for again only when the scene changed shape.
const std::vector<Ref<OnScreenButton>>& CarController::shown_buttons() const {
  const World& w = world();
  // Only the list is cached; pressed_buttons still reads each button's state every step.
  if (buttons_version_ == w.structure_version()) return shown_buttons_;
  buttons_version_ = w.structure_version();
  shown_buttons_.clear();
  for (OnScreenButton* button : w.find_objects_of_type<OnScreenButton>()) shown_buttons_.emplace_back(button);
  return shown_buttons_;
}

void CarController::set_drive_input(float throttle, float steer) {
  has_code_input_ = true;
  code_throttle_ = clamp_unit(throttle);
  code_steer_ = clamp_unit(steer);
}

void CarController::on_enable() {
  if (player_vehicle) register_as_player_vehicle();
}

// Engine off and full brake, with the wheels kept at their eased angle instead of snapping
// straight.
void CarController::on_disable() { set_command(DriveCommand{0.f, 1.f, steer_}); }

void CarController::read_player(float& throttle, float& steer, bool& handbrake) const {
  const Input& input = world().input();
  const DrivingButtons buttons = pressed_buttons(shown_buttons());
  // Brake and accelerate held together give 0, which leaves the throttle to the keys and axes.
  const float buttons_throttle = axis_from(buttons.brake, buttons.accelerate);
  const float buttons_steer = axis_from(buttons.left, buttons.right);
  const Vec2 keys = keyboard_stick(input);
  // Whichever source is pushed further wins, per axis.
  throttle = std::abs(buttons_throttle) >= std::abs(keys.y) ? buttons_throttle : keys.y;
  steer = std::abs(buttons_steer) >= std::abs(keys.x) ? buttons_steer : keys.x;
  handbrake = input.key_held("space") || buttons.handbrake;
}

void CarController::fixed_update() {
  const float dt = world().time().delta;
  float throttle = 0.f, steer = 0.f;
  bool handbrake = false;
  // Steer stays 0 here, so the wheels also ease back to centre while the car brakes.
  if (!control) {
    handbrake = true;
  } else if (has_code_input_) {
    throttle = code_throttle_;
    steer = code_steer_;
  } else if (!controllable || is_player_vehicle()) {
    read_player(throttle, steer, handbrake);
  }

  // Steering eases toward the input at steer_rate full swings per second.
  const float step = std::max(steer_rate, 0.f) * dt;
  // With steer_rate 3 and a 0.02 s step this moves at most 0.06, so centre to full lock takes 17
  // steps. A negative rate counts as 0 and freezes the steering.
  steer_ += std::clamp(steer - steer_, -step, step);

  DriveCommand command{0.f, 0.f, steer_};
  const float speed = forward_speed_mps();
  if (handbrake) {
    command.brake = 1.f;
  } else if (throttle > 0.f) {
    // Throttle 1 at -3 m/s brakes fully; from -0.5 m/s up it drives the engine. The brake value is
    // positive, hence the sign change in the reverse case below.
    if (speed < -kRollingSpeed) command.brake = throttle;
    else command.engine = throttle;
  } else if (throttle < 0.f) {
    if (speed > kRollingSpeed) command.brake = -throttle;
    else command.engine = throttle;
  }
  set_command(command);
}

void CarController::reflect(TypeBuilder<CarController>& t) {
  t.base<WheeledVehicle>()
      .field<&CarController::steer_rate>("steer_rate")
      .field<&CarController::control>("control")
      .field<&CarController::reverse_camera>("reverse_camera")
      .field<&CarController::player_vehicle>("player_vehicle")
      .op<&CarController::register_as_player_vehicle>("register_as_player_vehicle")
      .op<&CarController::set_control>("set_control")
      .op<&CarController::set_reverse_camera>("set_reverse_camera");
}

}  // namespace engine
