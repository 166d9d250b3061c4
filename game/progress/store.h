#pragma once
// The saved progress store of the world a component lives in.
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

inline engine::ProgressStore& store_of(const engine::Component& c) { return c.world().services().store; }

}  // namespace game
