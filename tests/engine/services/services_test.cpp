/*
 * Checks which directories engine::default_data_dir and engine::default_cache_dir derive from
 * environment variables, using tables of variable values and the path each row should give. For
 * each row, ScopedEnv objects put the values in place before the call, and their destructors put
 * the earlier ones back when the loop body ends. The environment belongs to the whole process, so
 * without that restoring, one row's values would leak into later tests.
 */
#include "engine/services/services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because a later setenv may invalidate getenv's pointer. An empty old_
    // means the variable was unset, which differs from set but empty.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not owned: the string must outlive this object, as the literals passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsTheEnvironmentInOrder) {
  struct Case {
    const char* rescuehero_data_dir;
    const char* xdg_data_home;
    const char* home;
    const char* expected;
  };
  // An empty variable counts as unset. A relative RESCUEHERO_DATA_DIR is used as it stands, but a
  // relative XDG_DATA_HOME is passed over for HOME.
  const Case cases[] = {
      {"/games/rh", "/xdg", "/home/a", "/games/rh"},
      {"relative/dir", "/xdg", "/home/a", "relative/dir"},
      {"", "/xdg", "/home/a", "/xdg/rescuehero"},
      {nullptr, "/xdg", "/home/a", "/xdg/rescuehero"},
      {nullptr, "", "/home/a", "/home/a/.local/share/rescuehero"},
      {nullptr, "relative-xdg", "/home/a", "/home/a/.local/share/rescuehero"},
      {nullptr, nullptr, "/home/b", "/home/b/.local/share/rescuehero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv data_dir("RESCUEHERO_DATA_DIR", c.rescuehero_data_dir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(engine::default_data_dir(), std::filesystem::path(c.expected));
  }
}

TEST(DefaultCacheDir, FollowsTheEnvironmentInOrder) {
  struct Case {
    const char* xdg_cache_home;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg-cache", "/home/a", "/xdg-cache/rescuehero"},
      {"", "/home/a", "/home/a/.cache/rescuehero"},
      {"relative-xdg", "/home/a", "/home/a/.cache/rescuehero"},
      {nullptr, "/home/b", "/home/b/.cache/rescuehero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg_cache_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(engine::default_cache_dir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
