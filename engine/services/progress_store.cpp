#include "engine/services/progress_store.h"

#include <sqlite3.h>

#include <climits>
#include <limits>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Waits this long for a lock held by another process (an inspector tool,
// say) before a statement gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Files SQLite keeps beside the store; they move aside with it so a stale
// journal is never applied to the fresh store.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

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

bool is_unreadable(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string quoted(std::string_view key) {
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

}  // namespace

ProgressStore::ProgressStore(Log& log) : log_(log) {}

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

  std::string why;
  Setup setup = connect(why);
  if (setup == Setup::unreadable) {
    disconnect();
    if (!move_aside(why)) return false;
    setup = connect(why);
  }
  if (setup != Setup::ok) {
    disconnect();
    log_.error("progress store: cannot open " + file_.string() + ": " + why);
    return false;
  }
  return true;
}

void ProgressStore::close() { disconnect(); }

void ProgressStore::disconnect() {
  sqlite3_finalize(read_);
  sqlite3_finalize(write_);
  sqlite3_finalize(all_);
  read_ = write_ = all_ = nullptr;
  // A clean close checkpoints the write-ahead log back into the store file.
  sqlite3_close(db_);
  db_ = nullptr;
}

ProgressStore::Setup ProgressStore::failure(int code, std::string& why) const {
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  return is_unreadable(code) ? Setup::unreadable : Setup::failed;
}

ProgressStore::Setup ProgressStore::connect(std::string& why) {
  std::error_code ec;
  if (fs::exists(file_, ec) && !fs::is_regular_file(file_, ec)) {
    why = "not a regular file";
    return Setup::unreadable;
  }

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  const auto fail = [&](int code) { return failure(code, why); };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Opening is lazy: make SQLite really read the file, every page of it.
  {
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    int rows = 0;
    while ((rc = sqlite3_step(check.stmt)) == SQLITE_ROW) {
      if (rows++ == 0) verdict = column_text(check.stmt, 0);
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (rows != 1 || verdict != "ok") {
      why = "integrity check failed: " + verdict;
      return Setup::unreadable;
    }
  }

  // Checked before anything is changed, so a file moved aside keeps its bytes.
  if (const Setup layout = check_layout(why); layout != Setup::ok) return layout;

  // Write-ahead log with full sync: a commit is on disk when it returns and
  // costs one sync. Where WAL is unavailable SQLite keeps its rollback
  // journal, which with full sync is just as durable.
  {
    Statement mode;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(mode.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  }
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  return prepare_statements(why);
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
      return Setup::unreadable;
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
      return Setup::unreadable;
    }
  }
  return Setup::ok;
}

ProgressStore::Setup ProgressStore::prepare_statements(std::string& why) {
  const struct {
    const char* sql;
    sqlite3_stmt** stmt;
  } statements[] = {
      {"SELECT value FROM prefs WHERE key = ?1", &read_},
      {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
       &write_},
      {"SELECT key, value FROM prefs ORDER BY key", &all_},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return failure(rc, why);
  }
  return Setup::ok;
}

bool ProgressStore::move_aside(const std::string& why) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    bool taken = fs::exists(aside, ec);
    for (const char* suffix : kSidecarSuffixes) {
      fs::path sidecar = aside;
      taken = taken || fs::exists(sidecar += suffix, ec);
    }
    if (!taken) break;
  }

  fs::rename(file_, aside, ec);
  if (ec) {
    log_.error("progress store: " + file_.string() + " cannot be read (" + why +
               ") and cannot be moved aside to " + aside.string() + ": " + ec.message());
    return false;
  }
  for (const char* suffix : kSidecarSuffixes) {
    fs::path from = file_;
    from += suffix;
    fs::path to = aside;
    to += suffix;
    std::error_code sidecar_ec;
    if (fs::exists(from, sidecar_ec)) fs::rename(from, to, sidecar_ec);
  }
  log_.error("progress store: " + file_.string() + " cannot be read (" + why + "); moved aside to " +
             aside.string() + ", starting a fresh store");
  return true;
}

std::optional<int32_t> ProgressStore::lookup(std::string_view key) {
  if (!read_) return std::nullopt;
  ResetOnExit reset{read_};
  int rc = bind_key(read_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(read_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc == SQLITE_ROW) {
    if (std::optional<int32_t> value = int32_column(read_, 0)) return value;
    log_.error("progress store: read " + quoted(key) + " failed: the stored value is not a 32-bit integer");
    return std::nullopt;
  }
  log_.error("progress store: read " + quoted(key) + " failed: " + sqlite3_errmsg(db_));
  return std::nullopt;
}

int32_t ProgressStore::read_int(std::string_view key, int32_t fallback) { return lookup(key).value_or(fallback); }

bool ProgressStore::has_key(std::string_view key) { return lookup(key).has_value(); }

void ProgressStore::write_int(std::string_view key, int32_t value) {
  const auto report = [&](std::string_view why) {
    log_.error("progress store: write " + quoted(key) + " = " + std::to_string(value) + " failed: " +
               std::string(why));
  };
  if (!write_) {
    report("the store is not open");
    return;
  }
  ResetOnExit reset{write_};
  int rc = bind_key(write_, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(write_, 2, value);
  // Autocommit: the statement is its own transaction, synced when it is done.
  if (rc == SQLITE_OK) rc = sqlite3_step(write_);
  if (rc != SQLITE_DONE) report(sqlite3_errmsg(db_));
}

std::vector<std::pair<std::string, int32_t>> ProgressStore::all() const {
  std::vector<std::pair<std::string, int32_t>> entries;
  if (!all_) return entries;
  ResetOnExit reset{all_};
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    const int size = sqlite3_column_bytes(all_, 0);
    // Entries an outside tool stored as something else than a 32-bit integer
    // are left out, as read_int would refuse them.
    if (std::optional<int32_t> value = int32_column(all_, 1))
      entries.emplace_back(std::string(key ? key : "", static_cast<size_t>(size)), *value);
  }
  if (rc != SQLITE_DONE) log_.error(std::string("progress store: listing all keys failed: ") + sqlite3_errmsg(db_));
  return entries;
}

}  // namespace engine
