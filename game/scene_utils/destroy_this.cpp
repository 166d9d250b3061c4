/*
 * The lifetime timer and the collision callback both end here, in the world's destroy.
 */
#include "game/scene_utils/destroy_this.h"

#include "engine/core/world.h"

namespace game {

void DestroyThis::DestroyIt() { world().destroy(game_object()); }

}  // namespace game
