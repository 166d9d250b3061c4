#include "engine/services/progress_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <system_error>

#include "engine/services/store_salvage.h"

// Sections: helpers; open and close; set-up of a connection; damaged and
// foreign files; reads; writes and the writes kept in memory.

namespace engine {
namespace fs = std::filesystem;

namespace {

// The longest single sleep of the back-off while another process holds the lock.
constexpr int kMaxBackOffMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Files SQLite keeps beside the store; they move aside with it so a stale
// journal is never applied to the fresh store.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

// Where the rows of a damaged store are written before the fresh store takes
// its place.
constexpr const char* kFreshSuffix = ".fresh";

// At most this many kept values are named in a message.
constexpr size_t kNamedValues = 8;

// Finalises a one-off statement on every path out of a set-up step.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Clears a reused statement's state and bindings once a call is done with it,
// so no binding outlives the caller's key buffer.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

int primary(int rc) { return rc & 0xff; }

bool is_damaged(int rc) { return primary(rc) == SQLITE_NOTADB || primary(rc) == SQLITE_CORRUPT; }

// Another process holds the lock.
bool is_busy(int rc) { return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED; }

// The file or its folder cannot be written.
bool is_read_only(int rc) { return primary(rc) == SQLITE_READONLY || primary(rc) == SQLITE_CANTOPEN; }

// A write that may succeed later, so it is kept rather than dropped.
bool may_succeed_later(int rc) {
  return is_busy(rc) || is_read_only(rc) || primary(rc) == SQLITE_FULL || primary(rc) == SQLITE_IOERR;
}

std::string in_quotes(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text.append("'").append(key).append("'");
  return text;
}

// A key as SQLite text: an empty view may carry a null pointer, which SQLite
// would bind as NULL rather than as the empty string.
int bind_key(sqlite3_stmt* stmt, std::string_view key) {
  if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  const char* data = key.data() ? key.data() : "";
  return sqlite3_bind_text(stmt, 1, data, static_cast<int>(key.size()), SQLITE_STATIC);
}

std::optional<int32_t> int32_column(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A rename is on disk once the folder that holds the names is synced.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

void remove_with_sidecars(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kSidecarSuffixes) fs::remove(with_suffix(file, suffix), ec);
}

// The folder, or the file when it exists, cannot be written by this process.
bool cannot_write(const fs::path& file) {
  std::error_code ec;
  if (::access(file.parent_path().c_str(), W_OK) != 0) return true;
  return fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0;
}

// Writes `rows` into a new store at `file`, committed and synced; false with `why`.
bool write_fresh_store(const fs::path& file, const std::vector<std::pair<std::string, int32_t>>& rows,
                       std::string& why) {
  remove_with_sidecars(file);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const auto step_all = [&] {
    if (rc != SQLITE_OK) return;
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Statement insert;
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert.stmt, nullptr);
    for (const auto& [key, value] : rows) {
      if (rc != SQLITE_OK) break;
      rc = bind_key(insert.stmt, key);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert.stmt, 2, value);
      if (rc == SQLITE_OK) rc = sqlite3_step(insert.stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      sqlite3_reset(insert.stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  };
  step_all();
  if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  if (rc != SQLITE_OK) remove_with_sidecars(file);
  return rc == SQLITE_OK;
}

}  // namespace

// --- open and close ---------------------------------------------------------

ProgressStore::ProgressStore(Log& log, ProgressStoreSettings settings) : log_(log), settings_(settings) {}

ProgressStore::~ProgressStore() { close(); }

bool ProgressStore::open(const fs::path& data_dir) {
  close();
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) {
    log_.error("progress store: cannot create the data directory " + data_dir.string() + ": " + ec.message());
    return false;
  }
  file_ = data_dir / kFileName;
  adopt_leftover_fresh_store();

  std::string why;
  Setup setup = connect(!cannot_write(file_), why);
  if (setup == Setup::read_only) {
    disconnect();
    setup = connect_read_only(why);
  }
  if (setup == Setup::damaged || setup == Setup::foreign) {
    const bool damaged = setup == Setup::damaged;
    disconnect();
    if (read_only_) {
      if (!damaged || !recover(why)) {
        log_.error("progress store: " + file_.string() + " cannot be read (" + why +
                   ") and its folder cannot be written; nothing saved is read");
      }
      open_ = true;
      return true;
    }
    if (damaged ? !recover(why) : !move_aside(why, "")) return false;
    setup = connect(true, why);
  }
  if (setup != Setup::ok) {
    disconnect();
    read_only_ = false;
    log_.error("progress store: cannot open " + file_.string() + ": " + why);
    return false;
  }
  open_ = true;
  if (read_only_)
    log_.error("progress store: " + file_.string() +
               " cannot be written (read-only folder or file): saved progress is read, and what changes is kept "
               "only until the game ends");
  return true;
}

bool ProgressStore::close(std::string* problem) {
  bool saved = true;
  if (!pending_.empty()) {
    if (!read_only_ && db_) save_pending(settings_.close_wait_ms);
    if (!pending_.empty()) {
      saved = false;
      std::string values;
      size_t named = 0;
      for (const auto& [key, value] : pending_) {
        if (named++ == kNamedValues) {
          values += ", ...";
          break;
        }
        values += (values.empty() ? "" : ", ") + in_quotes(key) + " = " + std::to_string(value);
      }
      const std::string line = std::to_string(pending_.size()) + " value" + (pending_.size() == 1 ? "" : "s") +
                               " could not be saved to " + file_.string() + " (" +
                               (read_only_ ? "it cannot be written" : pending_reason_) + "): " + values;
      log_.error("progress store: " + line);
      if (problem) *problem = line;
    }
  }
  pending_.clear();
  pending_reason_.clear();
  disconnect();
  open_ = false;
  read_only_ = false;
  return saved;
}

void ProgressStore::disconnect() {
  sqlite3_finalize(read_);
  sqlite3_finalize(write_);
  sqlite3_finalize(all_);
  read_ = write_ = all_ = nullptr;
  // A clean close checkpoints the write-ahead log back into the store file.
  sqlite3_close(db_);
  db_ = nullptr;
}

// --- set-up of a connection -------------------------------------------------

ProgressStore::Setup ProgressStore::failure(int code, std::string& why) const {
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  if (is_damaged(code)) return Setup::damaged;
  if (is_read_only(code)) return Setup::read_only;
  return Setup::failed;
}

int ProgressStore::on_busy(void* self, int attempt) {
  const auto* store = static_cast<const ProgressStore*>(self);
  const int left = store->wait_budget_ms_ - store->waited_ms_;
  if (left <= 0) return 0;
  // 1, 2, 4 ... ms, then kMaxBackOffMs at a time, within the budget.
  const int delay = std::min({1 << std::min(attempt, 10), kMaxBackOffMs, left});
  sqlite3_sleep(delay);
  store->waited_ms_ += delay;
  return 1;
}

void ProgressStore::wait_up_to(int wait_ms) const {
  wait_budget_ms_ = std::max(wait_ms, 0);
  waited_ms_ = 0;
}

ProgressStore::Setup ProgressStore::connect(bool writable, std::string& why) {
  std::error_code ec;
  if (fs::exists(file_, ec) && !fs::is_regular_file(file_, ec)) {
    why = "not a regular file";
    return Setup::foreign;
  }
  if (!writable) return Setup::read_only;

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  const auto fail = [&](int code) { return failure(code, why); };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &ProgressStore::on_busy, this);
  wait_up_to(settings_.lock_wait_ms);
  // SQLite falls back to read-only on a file it may not write.
  if (sqlite3_db_readonly(db_, "main") == 1) return Setup::read_only;

  if (const Setup pages = check_pages(why); pages != Setup::ok) return pages;
  // Checked before anything is changed, so a file moved aside keeps its bytes.
  if (const Setup layout = check_layout(why); layout != Setup::ok) return layout;

  // Write-ahead log with full sync: a commit is on disk when it returns and
  // costs one sync. Where WAL is unavailable SQLite keeps its rollback
  // journal, which with full sync is just as durable. A store another
  // process keeps locked stays in the mode it has.
  {
    Statement mode;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(mode.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && !is_busy(rc)) return fail(rc);
  }
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !is_busy(rc)) return fail(rc);

  return prepare_statements(why);
}

ProgressStore::Setup ProgressStore::connect_read_only(std::string& why) {
  read_only_ = true;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return Setup::ok;  // nothing saved yet, and nowhere to save it
  // A write-ahead-logged store can be read from a folder that cannot be
  // written only as an immutable file: SQLite cannot make its side files.
  for (const bool immutable : {false, true}) {
    disconnect();
    const std::string uri = read_only_uri(file_, immutable);
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      if (failure(rc, why) == Setup::read_only && !immutable) continue;
      return failure(rc, why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &ProgressStore::on_busy, this);
    wait_up_to(settings_.lock_wait_ms);
    const Setup pages = check_pages(why);
    if (pages == Setup::read_only && !immutable) continue;
    if (pages != Setup::ok) return pages == Setup::read_only ? Setup::failed : pages;
    if (const Setup layout = check_layout(why); layout != Setup::ok) return layout;
    return prepare_statements(why);
  }
  return Setup::failed;
}

ProgressStore::Setup ProgressStore::check_pages(std::string& why) {
  // Opening is lazy: make SQLite really read the file, every page of it.
  Statement check;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr);
  if (rc != SQLITE_OK) return failure(rc, why);
  std::string verdict;
  int rows = 0;
  while ((rc = sqlite3_step(check.stmt)) == SQLITE_ROW) {
    if (rows++ == 0) verdict = column_text(check.stmt, 0);
  }
  if (rc != SQLITE_DONE) return failure(rc, why);
  if (rows != 1 || verdict != "ok") {
    why = "integrity check failed: " + verdict;
    return Setup::damaged;
  }
  return Setup::ok;
}

ProgressStore::Setup ProgressStore::check_layout(std::string& why) {
  const auto fail = [&](int code) { return failure(code, why); };

  // A `prefs` of another shape (a view, other columns) is not this store.
  {
    Statement kind;
    int rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1, &kind.stmt,
                                nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(kind.stmt);
    if (rc == SQLITE_DONE) return Setup::ok;  // created below
    if (rc != SQLITE_ROW) return fail(rc);
    if (column_text(kind.stmt, 0) != "table") {
      why = "prefs is a " + column_text(kind.stmt, 0) + ", not a table";
      return Setup::foreign;
    }
  }
  {
    struct Column {
      const char* name;
      const char* type;
      int primary_key;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    Statement info;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    size_t columns = 0;
    bool matches = true;
    // table_info rows: cid, name, type, notnull, dflt_value, pk.
    while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
      if (columns < std::size(kExpected)) {
        const Column& want = kExpected[columns];
        matches = matches && column_text(info.stmt, 1) == want.name &&
                  iequals(column_text(info.stmt, 2), want.type) && sqlite3_column_int(info.stmt, 3) == 1 &&
                  sqlite3_column_int(info.stmt, 5) == want.primary_key;
      }
      ++columns;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (!matches || columns != std::size(kExpected)) {
      why = "table prefs has an unexpected layout";
      return Setup::foreign;
    }
  }
  return Setup::ok;
}

ProgressStore::Setup ProgressStore::prepare_statements(std::string& why) {
  const struct {
    const char* sql;
    sqlite3_stmt** stmt;
    bool writes;
  } statements[] = {
      {"SELECT value FROM prefs WHERE key = ?1", &read_, false},
      {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
       &write_, true},
      {"SELECT key, value FROM prefs ORDER BY key", &all_, false},
  };
  for (const auto& s : statements) {
    if (read_only_ && s.writes) continue;
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    // A read-only store without the table has nothing saved: reads give the defaults.
    if (rc != SQLITE_OK && read_only_) break;
    if (rc != SQLITE_OK) return failure(rc, why);
  }
  return Setup::ok;
}

// --- damaged and foreign files ----------------------------------------------

bool ProgressStore::recover(const std::string& why) {
  const SalvagedRows salvaged = salvage_store_rows(file_);
  const std::string count = std::to_string(salvaged.rows.size()) + " value" +
                            (salvaged.rows.size() == 1 ? "" : "s");
  if (read_only_) {
    // Nothing can be moved or written: what could be read is kept for the run.
    for (const auto& [key, value] : salvaged.rows) pending_.emplace(key, value);
    log_.error("progress store: " + file_.string() + " is damaged (" + why + ") and cannot be written; " + count +
               " read from it, kept only until the game ends");
    return true;
  }
  if (salvaged.rows.empty()) return move_aside(why, "");

  // The rows are on disk under another name before the damaged file leaves
  // its place, so a crash in between loses nothing: the next open takes the
  // fresh store (adopt_leftover_fresh_store).
  const fs::path fresh = with_suffix(file_, kFreshSuffix);
  std::string fresh_why;
  if (!write_fresh_store(fresh, salvaged.rows, fresh_why)) {
    log_.error("progress store: " + file_.string() + " is damaged (" + why + "); the " + count +
               " still readable could not be written to " + fresh.string() + ": " + fresh_why);
    return move_aside(why, "");
  }
  sync_folder(file_.parent_path());
  if (!move_aside(why, count + " carried into")) {
    remove_with_sidecars(fresh);
    return false;
  }
  adopt_leftover_fresh_store();
  return true;
}

void ProgressStore::adopt_leftover_fresh_store() {
  const fs::path fresh = with_suffix(file_, kFreshSuffix);
  std::error_code ec;
  if (!fs::exists(fresh, ec)) return;
  // A fresh store with a journal beside it was not finished: it is dropped.
  const bool finished = !fs::exists(with_suffix(fresh, "-journal"), ec);
  if (fs::exists(file_, ec) || !finished) {
    remove_with_sidecars(fresh);
    return;
  }
  fs::rename(fresh, file_, ec);
  if (ec) log_.error("progress store: cannot move " + fresh.string() + " to " + file_.string() + ": " + ec.message());
  sync_folder(file_.parent_path());
}

bool ProgressStore::move_aside(const std::string& why, const std::string& carried) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = with_suffix(file_, ".corrupt-" + std::to_string(n));
    bool taken = fs::exists(aside, ec);
    for (const char* suffix : kSidecarSuffixes) taken = taken || fs::exists(with_suffix(aside, suffix), ec);
    if (!taken) break;
  }

  fs::rename(file_, aside, ec);
  if (ec) {
    log_.error("progress store: " + file_.string() + " cannot be read (" + why +
               ") and cannot be moved aside to " + aside.string() + ": " + ec.message());
    return false;
  }
  for (const char* suffix : kSidecarSuffixes) {
    std::error_code sidecar_ec;
    const fs::path from = with_suffix(file_, suffix);
    if (fs::exists(from, sidecar_ec)) fs::rename(from, with_suffix(aside, suffix), sidecar_ec);
  }
  sync_folder(file_.parent_path());
  log_.error("progress store: " + file_.string() + " cannot be read (" + why + "); moved aside to " +
             aside.string() + ", " + (carried.empty() ? "starting a fresh store" : carried + " a fresh store"));
  return true;
}

// --- reads --------------------------------------------------------------------

std::optional<int32_t> ProgressStore::lookup(std::string_view key) {
  if (const auto kept = pending_.find(key); kept != pending_.end()) return kept->second;
  if (!read_) return std::nullopt;
  ResetOnExit reset{read_};
  wait_up_to(settings_.lock_wait_ms);
  int rc = bind_key(read_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(read_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc == SQLITE_ROW) {
    if (std::optional<int32_t> value = int32_column(read_, 0)) return value;
    log_.error("progress store: read " + in_quotes(key) + " failed: the stored value is not a 32-bit integer");
    return std::nullopt;
  }
  log_.error("progress store: read " + in_quotes(key) + " failed: " + sqlite3_errmsg(db_));
  return std::nullopt;
}

int32_t ProgressStore::read_int(std::string_view key, int32_t fallback) { return lookup(key).value_or(fallback); }

bool ProgressStore::has_key(std::string_view key) { return lookup(key).has_value(); }

std::vector<std::pair<std::string, int32_t>> ProgressStore::all() const {
  std::vector<std::pair<std::string, int32_t>> entries;
  if (all_) {
    ResetOnExit reset{all_};
    wait_up_to(settings_.lock_wait_ms);
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
      const int size = sqlite3_column_bytes(all_, 0);
      // Entries an outside tool stored as something else than a 32-bit integer
      // are left out, as read_int would refuse them.
      if (std::optional<int32_t> value = int32_column(all_, 1))
        entries.emplace_back(std::string(key ? key : "", static_cast<size_t>(size)), *value);
    }
    if (rc != SQLITE_DONE)
      log_.error(std::string("progress store: listing all keys failed: ") + sqlite3_errmsg(db_));
  }
  if (pending_.empty()) return entries;
  // The writes kept in memory replace what the file holds.
  std::vector<std::pair<std::string, int32_t>> merged(pending_.begin(), pending_.end());
  for (auto& entry : entries)
    if (!pending_.count(entry.first)) merged.push_back(std::move(entry));
  std::sort(merged.begin(), merged.end());
  return merged;
}

// --- writes and the writes kept in memory ---------------------------------------

ProgressStore::Write ProgressStore::write_int(std::string_view key, int32_t value) {
  const auto report = [&](std::string_view why) {
    log_.error("progress store: write " + in_quotes(key) + " = " + std::to_string(value) + " failed: " +
               std::string(why));
  };
  if (!open_) {
    report("the store is not open");
    return Write::failed;
  }
  if (read_only_) {
    pending_.insert_or_assign(std::string(key), value);
    log_.error("progress store: write " + in_quotes(key) + " = " + std::to_string(value) + " not saved: " +
               file_.string() + " cannot be written; kept until the game ends");
    return Write::kept;
  }
  if (!write_) {
    report("the store is not open");
    return Write::failed;
  }

  // Writes already waiting go first, together with this one, in one transaction.
  if (!pending_.empty()) {
    const size_t waiting = pending_.size();
    pending_.insert_or_assign(std::string(key), value);
    const int rc = save_pending(settings_.retry_wait_ms);
    if (rc == SQLITE_OK) {
      log_.info("progress store: " + std::to_string(waiting) + " waiting write" + (waiting == 1 ? "" : "s") +
                " saved to " + file_.string());
      return Write::saved;
    }
    next_retry_s_ = wall_seconds() + settings_.retry_every_s;
    return Write::kept;
  }

  int rc;
  {
    ResetOnExit reset{write_};
    wait_up_to(settings_.lock_wait_ms);
    rc = bind_key(write_, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(write_, 2, value);
    // Autocommit: the statement is its own transaction, synced when it is done.
    if (rc == SQLITE_OK) rc = sqlite3_step(write_);
  }
  if (rc == SQLITE_DONE) return Write::saved;
  if (!may_succeed_later(rc)) {
    report(sqlite3_errmsg(db_));
    return Write::failed;
  }
  pending_.insert_or_assign(std::string(key), value);
  pending_reason_ = sqlite3_errmsg(db_);
  next_retry_s_ = wall_seconds() + settings_.retry_every_s;
  log_.error("progress store: write " + in_quotes(key) + " = " + std::to_string(value) + " waits: " + file_.string() +
             ": " + pending_reason_ + " (kept in memory, tried again later)");
  return Write::kept;
}

ProgressStore::Write ProgressStore::write_ints(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
  std::string what;
  for (const auto& [key, value] : values) what += (what.empty() ? "" : ", ") + in_quotes(key) + " = " + std::to_string(value);
  if (!open_ || (!read_only_ && !write_)) {
    log_.error("progress store: write " + what + " failed: the store is not open");
    return Write::failed;
  }
  for (const auto& [key, value] : values) pending_.insert_or_assign(std::string(key), value);
  if (read_only_) {
    log_.error("progress store: write " + what + " not saved: " + file_.string() +
               " cannot be written; kept until the game ends");
    return Write::kept;
  }
  if (save_pending(settings_.lock_wait_ms) == SQLITE_OK) return Write::saved;
  next_retry_s_ = wall_seconds() + settings_.retry_every_s;
  log_.error("progress store: write " + what + " waits: " + file_.string() + ": " + pending_reason_ +
             " (kept in memory, tried again later)");
  return Write::kept;
}

int ProgressStore::save_pending(int wait_ms) {
  if (pending_.empty()) return SQLITE_OK;
  if (!write_) return SQLITE_MISUSE;
  wait_up_to(wait_ms);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    ResetOnExit reset{write_};
    rc = bind_key(write_, it->first);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(write_, 2, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(write_) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    pending_.clear();
    pending_reason_.clear();
    return SQLITE_OK;
  }
  pending_reason_ = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

void ProgressStore::flush() {
  if (pending_.empty() || read_only_ || !db_) return;
  const double now = wall_seconds();
  if (now < next_retry_s_) return;
  const size_t waiting = pending_.size();
  if (save_pending(settings_.retry_wait_ms) == SQLITE_OK) {
    log_.info("progress store: " + std::to_string(waiting) + " waiting write" + (waiting == 1 ? "" : "s") +
              " saved to " + file_.string());
    return;
  }
  next_retry_s_ = wall_seconds() + settings_.retry_every_s;
}

std::string ProgressStore::trouble() const {
  if (!open_) return file_.empty() ? "" : "saved progress cannot be written: " + file_.string() + " could not be opened";
  if (read_only_) return "saved progress cannot be written: " + file_.string() + " is read-only";
  if (!pending_.empty())
    return "saved progress waits: " + file_.string() + " is busy (" + pending_reason_ + "), trying again";
  return "";
}

}  // namespace engine
