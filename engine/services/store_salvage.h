#pragma once
// What can still be read of a damaged progress store: the rows of its
// `prefs(key TEXT, value INTEGER)` table, read through SQLite's public API
// only, from the cheapest way to the most patient:
//   1. a scan of the table itself, not through its key index (a damaged
//      index page then costs nothing);
//   2. when the scan stops on a damaged page: every row id the key index
//      still lists, and every row id up to a little past the highest seen,
//      each looked up on its own, so one bad page loses only its own rows.
// The file is opened read-only and never changed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SalvagedRows {
  std::vector<std::pair<std::string, int32_t>> rows;  // ordered by key, one per key
  bool complete = false;  // the table scan read to its end
};

SalvagedRows salvage_store_rows(const std::filesystem::path& file);

// The SQLite URI of `file` opened read-only; `immutable` also tells SQLite
// that nothing changes the file, so a write-ahead-logged store can be read
// from a folder where its side files cannot be made.
std::string read_only_uri(const std::filesystem::path& file, bool immutable);

}  // namespace engine
