#pragma once
// Usage-statistics events. A sender sends only while the device reports a
// network connection and the statistics service is ready; nothing is queued
// or retried. Numbers follow the event name directly ("Start_CityModeLevel3").
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

// Sends `name` under the sending rule; true when it was sent.
bool send_statistics_event(engine::World& world, std::string_view name);
bool send_statistics_event(engine::World& world, std::string_view name, int number);

}  // namespace game
