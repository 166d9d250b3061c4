/*
 * Holds an on/off state and keeps a check mark object and a list of bindings in step with it. A
 * change stores the state and updates the mark before the bindings run, so a binding that reads
 * is_on() sees the new state. Setting the state it already has does nothing.
 */
#include "engine/ui/toggle.h"

#include "engine/core/world.h"

namespace engine {

bool Toggle::set_on(bool on) {
  if (on == on_) return false;
  set_on_without_notify(on);
  run_value_changed();
  return true;
}

void Toggle::set_on_without_notify(bool on) {
  on_ = on;
  show_check_mark();
}

void Toggle::show_check_mark() {
  if (GameObject* mark = check_mark.get(); mark && mark->active_self() != on_) mark->set_active(on_);
}

void Toggle::run_value_changed() {
  // A binding may change this list or destroy the toggle: walk a copy.
  const List<Binding> snapshot = on_value_changed;
  World& w = world();
  for (const Binding& b : snapshot) {
    if (b.empty()) continue;
    const TypeInfo* type = TypeRegistry::get().find(b.component);
    const OperationInfo* op = type ? type->operation(b.operation) : nullptr;
    // An operation the registry does not know runs with the binding's own argument.
    if (op && op->arg == ArgKind::Bool) {
      Binding with_state = b;
      with_state.arg = on_;
      with_state.invoke(w);
    } else {
      b.invoke(w);
    }
  }
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.base<Button>()
      .field<&Toggle::on_>("is_on")
      .field<&Toggle::check_mark>("check_mark")
      .field<&Toggle::on_value_changed>("on_value_changed")
      .op<&Toggle::flip>("flip");
}

}  // namespace engine
