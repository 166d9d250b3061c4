/*
 * Sends named events to the statistics service, with the numbered form building its name and
 * passing it to the plain one, so both obey the same sending rule.
 */
#include "game/progress/statistics_events.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

bool send_statistics_event(engine::World& world, std::string_view name) {
  engine::Services& services = world.services();
  // Either condition failing drops the event; false is the caller's only sign of it.
  if (!services.device.network_reachable() || !services.statistics.ready()) return false;
  services.statistics.log_event(name);
  return true;
}

bool send_statistics_event(engine::World& world, std::string_view name, int number) {
  // The joined string is a temporary that lives until the call returns, so the view passed on
  // stays valid throughout.
  return send_statistics_event(world, std::string(name) + std::to_string(number));
}

}  // namespace game
