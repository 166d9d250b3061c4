#include "engine/services/services.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path default_data_dir() {
  if (const char* dir = non_empty_env("RESCUEHERO_DATA_DIR")) return dir;
  // The XDG base directory rules ignore a relative path in these variables.
  if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rescuehero";
  std::filesystem::path home;
  if (const char* dir = non_empty_env("HOME")) {
    home = dir;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    home = user->pw_dir;
  }
  return home / ".local" / "share" / "rescuehero";
}

}  // namespace engine
