#pragma once
// Saved progress: 32-bit integers by case-sensitive key, kept in SQLite in
// `progress.db` of the data directory. Every write is committed to disk before
// it returns as saved, so a crash or a power cut never loses a write that
// returned saved.
//
// What the store does when the disk does not play along, so that a player's
// progress is neither lost nor silently dropped:
// - a folder or file it cannot write: the store is opened read-only; saved
//   progress is read, writes are kept in memory for the run and reported;
// - a database another process keeps locked: a write waits with a bounded
//   back-off; one that still cannot be made is kept in memory (reads see it)
//   and retried at the next write, at flush() and when the store closes;
// - a damaged file: the rows that can still be read are carried into a fresh
//   store, and the damaged file is moved aside (kept, never deleted). A file
//   that is not this store (another layout) is moved aside as it is.
// Other SQLite failures after opening are logged and never crash the game.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct ProgressStoreSettings {
  // How long a write or a read waits, backing off, for a lock another process
  // holds before the write is kept in memory (milliseconds, >= 0).
  int lock_wait_ms = 2000;
  // While writes wait in memory, a later write or a flush waits this long
  // (milliseconds, >= 0); none by default, so a long-held lock never stalls
  // a frame again: each try either gets the lock at once or leaves it.
  int retry_wait_ms = 0;
  // flush() tries the waiting writes again at most this often (seconds of
  // wall time, >= 0).
  double retry_every_s = 1.0;
  // The last try of the waiting writes when the store closes (milliseconds, >= 0).
  int close_wait_ms = 5000;
};

class ProgressStore {
 public:
  static constexpr const char* kFileName = "progress.db";

  enum class Write {
    saved,   // committed and synced
    kept,    // not on disk (locked, read-only, disk full): kept in memory, read back, reported
    failed,  // not kept: the store is closed or the write cannot be made at all (logged)
  };

  explicit ProgressStore(Log& log, ProgressStoreSettings settings = {});
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Opens (or creates) `data_dir/progress.db`, creating the directory if
  // needed; read-only when the folder or the file cannot be written. False,
  // with a logged error, when no usable store could be opened; the store then
  // stays closed.
  bool open(const std::filesystem::path& data_dir);
  // Tries the waiting writes a last time (close_wait_ms) and closes. False
  // when writes are lost; `problem` then gets one line naming the file, the
  // reason and the values (also logged).
  bool close(std::string* problem = nullptr);
  bool is_open() const { return open_; }
  // Opened read-only: the folder or the file cannot be written.
  bool read_only() const { return read_only_; }
  // The store file of the last open(), empty before.
  const std::filesystem::path& file() const { return file_; }

  // The value of `key`, or `fallback` when it is absent, when the store is
  // closed or when the read fails (a failure is logged). A write kept in
  // memory reads back.
  int32_t read_int(std::string_view key, int32_t fallback = 0);
  bool has_key(std::string_view key);
  // Saved (committed and synced) before it returns, or kept and reported.
  Write write_int(std::string_view key, int32_t value);
  // Several values in one transaction: all of them reach the disk or none
  // does (a purchase: the coins paid and the vehicle owned). Kept together
  // and reported like a single write when the store cannot take them now.
  Write write_ints(std::initializer_list<std::pair<std::string_view, int32_t>> values);
  // Tries the writes kept in memory again, at most every retry_every_s; cheap
  // when there are none. The app calls it once a frame.
  void flush();
  // Writes kept in memory, not yet on disk.
  size_t unsaved_count() const { return pending_.size(); }
  // One line for the player when progress cannot be saved right now (the
  // store is read-only, or writes wait for a lock); empty when all is well.
  std::string trouble() const;

  // Every key and value, ordered by key, writes kept in memory included (for
  // the inspector and dumps).
  std::vector<std::pair<std::string, int32_t>> all() const;

 private:
  enum class Setup { ok, damaged, foreign, read_only, failed };

  // Opens the connection and readies it; `why` says what went wrong.
  Setup connect(bool writable, std::string& why);
  Setup connect_read_only(std::string& why);
  Setup failure(int sqlite_code, std::string& why) const;
  Setup check_pages(std::string& why);
  Setup check_layout(std::string& why);
  Setup prepare_statements(std::string& why);
  void disconnect();
  // A damaged store: what can be read goes into a fresh one (or, read-only,
  // into memory); the file is moved aside.
  bool recover(const std::string& why);
  bool move_aside(const std::string& why, const std::string& carried);
  // A fresh store that a crash left ready beside a store moved aside.
  void adopt_leftover_fresh_store();
  // The stored value of `key`; nothing when absent, closed or failed (a
  // failure is logged).
  std::optional<int32_t> lookup(std::string_view key);
  // Writes every waiting value in one transaction, waiting up to `wait_ms`
  // for a lock; the SQLite code of the failure, SQLITE_OK when all are saved.
  int save_pending(int wait_ms);
  void wait_up_to(int wait_ms) const;
  static int on_busy(void* self, int attempt);

  Log& log_;
  ProgressStoreSettings settings_;
  std::filesystem::path file_;
  bool open_ = false;
  bool read_only_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  // Writes not on disk yet, by key; the later write of a key replaces the
  // earlier one, so saving them in any order is saving them in order.
  std::map<std::string, int32_t, std::less<>> pending_;
  std::string pending_reason_;  // why they wait (SQLite's message)
  double next_retry_s_ = 0.0;   // wall clock, seconds
  // The busy handler's budget for the statement at hand.
  mutable int wait_budget_ms_ = 0;
  mutable int waited_ms_ = 0;
};

}  // namespace engine
