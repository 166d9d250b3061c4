/*
 * Start and OffThem drive the same list in opposite directions through set_all_active.
 */
#include "game/scene_utils/off_particles.h"

#include "game/scene_utils/object_lists.h"

namespace game {

void OffParticles::on_start() { set_all_active(particles, true); }

void OffParticles::OffThem() { set_all_active(particles, false); }

}  // namespace game
