#pragma once
// The platform services the game uses, owned together by the app and reached
// from components through the world.
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"
#include "engine/services/progress_store.h"
#include "engine/services/settings.h"
#include "engine/services/statistics.h"

namespace engine {

struct Services {
  explicit Services(Log& log) : store(log), settings(store), statistics(log), device(log), adverts(log) {}

  ProgressStore store;
  Settings settings;  // kept in `store`
  Statistics statistics;
  Device device;
  Adverts adverts;
};

// Where saved progress, statistics events and the log live when no
// `--data-dir` is given: $RESCUEHERO_DATA_DIR, else $XDG_DATA_HOME/rescuehero
// (an absolute XDG_DATA_HOME only), else ~/.local/share/rescuehero.
std::filesystem::path default_data_dir();

// Where data the game can make again (navigation meshes...) is kept when no
// `--cache-dir` is given: $XDG_CACHE_HOME/rescuehero (an absolute
// XDG_CACHE_HOME only), else ~/.cache/rescuehero; empty, so nothing is kept,
// when there is no home directory.
std::filesystem::path default_cache_dir();

}  // namespace engine
