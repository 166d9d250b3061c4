#pragma once
// A content check: a trigger volume wholly inside or under a static solid
// box (within its footprint, no higher than its top) can never be touched
// by a body, so whatever it should start never happens (water sunk under
// the ground). Triggers and boxes that move with a body are left out.
#include "engine/core/reflection.h"

namespace engine {

void check_trigger_reach(const std::vector<Component*>& components, ComponentProblems& problems);

}  // namespace engine
