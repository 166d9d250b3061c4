#pragma once
// Saved progress: 32-bit integers by case-sensitive key, kept in SQLite in
// `progress.db` of the data directory. Every write is committed to disk before
// it returns, so a crash or a power cut never loses a write that returned.
// A store file that cannot be read as a database is moved aside (kept, never
// deleted) and a fresh store is started; SQLite failures after opening are
// logged and never crash the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProgressStore {
 public:
  static constexpr const char* kFileName = "progress.db";

  explicit ProgressStore(Log& log);
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Opens (or creates) `data_dir/progress.db`, creating the directory if
  // needed. False, with a logged error, when no usable store could be opened;
  // the store then stays closed.
  bool open(const std::filesystem::path& data_dir);
  void close();
  bool is_open() const { return db_ != nullptr; }
  // The store file of the last open(), empty before.
  const std::filesystem::path& file() const { return file_; }

  // The value of `key`, or `fallback` when it is absent, when the store is
  // closed or when the read fails (a failure is logged).
  int32_t read_int(std::string_view key, int32_t fallback = 0);
  bool has_key(std::string_view key);
  // Committed and synced before it returns; a failure is logged.
  void write_int(std::string_view key, int32_t value);

  // Every key and value, ordered by key (for the inspector and dumps).
  std::vector<std::pair<std::string, int32_t>> all() const;

 private:
  enum class Setup { ok, unreadable, failed };

  // Opens the connection and readies it; `why` says what went wrong.
  Setup connect(std::string& why);
  Setup failure(int sqlite_code, std::string& why) const;
  Setup check_layout(std::string& why);
  Setup prepare_statements(std::string& why);
  void disconnect();
  bool move_aside(const std::string& why);
  // The stored value of `key`; nothing when absent, closed or failed (a
  // failure is logged).
  std::optional<int32_t> lookup(std::string_view key);

  Log& log_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};

}  // namespace engine
