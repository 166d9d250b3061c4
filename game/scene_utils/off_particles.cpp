#include "game/scene_utils/off_particles.h"

namespace game {

namespace {
void set_all_active(const engine::List<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& o : objects)
    if (engine::GameObject* object = o.get()) object->set_active(active);
}
}  // namespace

void OffParticles::on_start() { set_all_active(particles, true); }

void OffParticles::OffThem() { set_all_active(particles, false); }

}  // namespace game
