/*
 * Passes a component's requests for enabling, delayed calls and sequences on to its World. They
 * reach it through the owning object, so that must be set before any of them is used.
 */
#include "engine/core/component.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

Log& Component::log() const { return world().log(); }

void Component::set_enabled(bool enabled) {
  // Setting the same value again must not refresh the live state.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().refresh_live(*this);
}

void Component::schedule(Method method, int operation, float seconds, float interval) {
  world().schedule_call(*this, method, operation, seconds, interval);
}

void Component::call_later(std::string_view operation, float seconds) {
  const auto& ops = type().operations;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].name == operation && ops[i].arg == ArgKind::None) {
      // A null method tells the scheduler to go by the operation's index; calls by member pointer
      // pass -1 instead.
      schedule(nullptr, static_cast<int>(i), seconds, 0.f);
      return;
    }
  }
  log().error("Trying to call '" + std::string(operation) + "' later on " + type().name + " of '" +
              game_object().path() + "': no such operation");
}

void Component::start_sequence(Sequence sequence) { world().start_sequence(*this, std::move(sequence)); }

void Component::stop_sequences() { ++sequence_epoch_; }

}  // namespace engine
