#pragma once
// A component the scene must have put there (on the car, on the figure):
// without it the call is abandoned with one missing-reference line.
#include "engine/core/errors.h"

namespace game {

template <class T>
T& required(T* component) {
  if (!component) throw engine::MissingReference(nullptr);
  return *component;
}

}  // namespace game
