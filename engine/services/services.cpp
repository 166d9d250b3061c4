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

// $HOME, else the user's home in the password database; empty when neither is known.
std::filesystem::path home_dir() {
  if (const char* dir = non_empty_env("HOME")) return dir;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path default_data_dir() {
  if (const char* dir = non_empty_env("RESCUEHERO_DATA_DIR")) return dir;
  // The XDG base directory rules ignore a relative path in these variables.
  if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rescuehero";
  return home_dir() / ".local" / "share" / "rescuehero";
}

std::filesystem::path default_cache_dir() {
  if (const char* xdg = non_empty_env("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rescuehero";
  const std::filesystem::path home = home_dir();
  if (home.empty()) return {};  // no folder of the user's to keep a cache in
  return home / ".cache" / "rescuehero";
}

}  // namespace engine
