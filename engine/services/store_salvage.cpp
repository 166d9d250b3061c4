#include "engine/services/store_salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace engine {

namespace {

// Row ids looked up past the highest one seen, for rows only a damaged page listed.
constexpr sqlite3_int64 kProbePastHighest = 256;
// At most this many single lookups, whatever the damage says the row ids are.
constexpr size_t kMaxProbes = 200000;

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

bool open_read_only(const std::filesystem::path& file, bool immutable, Connection& c) {
  const std::string uri = read_only_uri(file, immutable);
  if (sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) return false;
  // A damaged file must not be trusted to describe itself sanely.
  sqlite3_exec(c.db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  return true;
}

// A row of the agreed shape: a text key and a 32-bit integer value.
bool take_row(sqlite3_stmt* stmt, int key_column, std::map<std::string, int32_t>& out) {
  if (sqlite3_column_type(stmt, key_column) != SQLITE_TEXT) return false;
  if (sqlite3_column_type(stmt, key_column + 1) != SQLITE_INTEGER) return false;
  const sqlite3_int64 value = sqlite3_column_int64(stmt, key_column + 1);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, key_column));
  const int size = sqlite3_column_bytes(stmt, key_column);
  out.emplace(std::string(text ? text : "", static_cast<size_t>(size)), static_cast<int32_t>(value));
  return true;
}

}  // namespace

std::string read_only_uri(const std::filesystem::path& file, bool immutable) {
  // Percent-encoded, as a file: URI wants it; '/' stays as it is.
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
  return uri;
}

SalvagedRows salvage_store_rows(const std::filesystem::path& file) {
  SalvagedRows result;
  Connection c;
  if (!open_read_only(file, false, c)) return result;
  // A write-ahead-logged store in a folder that cannot be written reads only
  // as an immutable file.
  if (sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(c.db) & 0xff;
    if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN) {
      sqlite3_close(c.db);
      c.db = nullptr;
      if (!open_read_only(file, true, c)) return result;
    }
  }

  std::map<std::string, int32_t> rows;
  std::set<sqlite3_int64> seen;
  sqlite3_int64 highest = 0;
  {
    Statement scan;
    if (sqlite3_prepare_v2(c.db, "SELECT rowid, key, value FROM prefs NOT INDEXED", -1, &scan.stmt, nullptr) !=
        SQLITE_OK)
      return result;  // no table of that shape can be found: nothing to carry
    int rc;
    while ((rc = sqlite3_step(scan.stmt)) == SQLITE_ROW) {
      const sqlite3_int64 id = sqlite3_column_int64(scan.stmt, 0);
      seen.insert(id);
      highest = std::max(highest, id);
      take_row(scan.stmt, 1, rows);
    }
    result.complete = rc == SQLITE_DONE;
  }

  if (!result.complete) {
    std::set<sqlite3_int64> ids;
    {
      // The key index lists row ids of its own; it may be whole where the table is not.
      Statement listed;
      if (sqlite3_prepare_v2(c.db, "SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1", -1,
                             &listed.stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(listed.stmt) == SQLITE_ROW && ids.size() < kMaxProbes) {
          const sqlite3_int64 id = sqlite3_column_int64(listed.stmt, 0);
          ids.insert(id);
          if (id < std::numeric_limits<sqlite3_int64>::max() - kProbePastHighest) highest = std::max(highest, id);
        }
      }
    }
    for (sqlite3_int64 id = 1; id <= highest + kProbePastHighest && ids.size() < kMaxProbes; ++id) ids.insert(id);
    Statement one;
    if (sqlite3_prepare_v2(c.db, "SELECT key, value FROM prefs NOT INDEXED WHERE rowid = ?1", -1, &one.stmt,
                           nullptr) == SQLITE_OK) {
      for (const sqlite3_int64 id : ids) {
        if (seen.count(id)) continue;
        sqlite3_bind_int64(one.stmt, 1, id);
        if (sqlite3_step(one.stmt) == SQLITE_ROW) take_row(one.stmt, 0, rows);
        sqlite3_reset(one.stmt);
      }
    }
  }
  result.rows.assign(rows.begin(), rows.end());
  return result;
}

}  // namespace engine
