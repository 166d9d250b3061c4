#include "engine/services/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::ProgressStore;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Runs SQL on the store file through a connection of its own, as another
// tool would.
bool run_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  char* message = nullptr;
  ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
  if (message) ADD_FAILURE() << message;
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

// The first column of every row of a query, read with a connection of its own.
std::vector<std::string> query_text(const fs::path& file, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW)
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  } else {
    ADD_FAILURE() << sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class ProgressStoreTest : public ::testing::Test {
 protected:
  fs::path store_file() const { return dir.path() / "progress.db"; }
  fs::path aside(int n) const { return dir.path() / ("progress.db.corrupt-" + std::to_string(n)); }

  TempDir dir;
  Log log;
};

TEST_F(ProgressStoreTest, ReadsBackWhatWasWrittenAndDefaultsAbsentKeys) {
  const Entries written = {
      {"Level", 3},
      {"level", -7},
      {"LEVEL", 0},
      {"UnlockedLevels", std::numeric_limits<int32_t>::max()},
      {"Score", std::numeric_limits<int32_t>::min()},
      {"", 11},
      {"with space", 5},
      {"h\xc3\xa9ro", 6},
      {"quote ' and \" ; DROP TABLE prefs; --", 9},
      {std::string("nul\0inside", 10), 12},
  };
  const std::vector<std::string> absent = {"Levels", "Leve", "level ", "SCORE", "nul", "h\xc3\x89ro"};

  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  for (const auto& [key, value] : written) store.write_int(key, value);

  for (const auto& [key, value] : written) {
    EXPECT_EQ(store.read_int(key), value) << "key '" << key << "'";
    EXPECT_EQ(store.read_int(key, 42), value) << "key '" << key << "'";
    EXPECT_TRUE(store.has_key(key)) << "key '" << key << "'";
  }
  for (const std::string& key : absent) {
    EXPECT_EQ(store.read_int(key), 0) << "key '" << key << "'";
    EXPECT_EQ(store.read_int(key, 42), 42) << "key '" << key << "'";
    EXPECT_FALSE(store.has_key(key)) << "key '" << key << "'";
  }
  Entries sorted = written;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(store.all(), sorted);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressStoreTest, LaterWriteReplacesEarlierOne) {
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  store.write_int("Coins", 10);
  store.write_int("Coins", 25);
  store.write_int("Coins", -1);
  EXPECT_EQ(store.read_int("Coins"), -1);
  EXPECT_EQ(store.all(), (Entries{{"Coins", -1}}));
}

TEST_F(ProgressStoreTest, ValuesSurviveCloseAndReopenInTheExactTable) {
  const fs::path data_dir = dir.path() / "not" / "yet" / "there";
  {
    ProgressStore store(log);
    ASSERT_TRUE(store.open(data_dir));
    store.write_int("Level", 4);
    store.write_int("Sound", 0);
    store.close();
    EXPECT_FALSE(store.is_open());
    ASSERT_TRUE(store.open(data_dir));
    EXPECT_EQ(store.read_int("Level"), 4);
    store.write_int("Level", 5);
  }
  ProgressStore reopened(log);
  ASSERT_TRUE(reopened.open(data_dir));
  EXPECT_EQ(reopened.all(), (Entries{{"Level", 5}, {"Sound", 0}}));
  reopened.close();

  // The file is a plain SQLite database with the agreed table.
  EXPECT_EQ(query_text(data_dir / "progress.db",
                       "SELECT name || ' ' || type || ' notnull=' || \"notnull\" || ' pk=' || pk"
                       " FROM pragma_table_info('prefs')"),
            (std::vector<std::string>{"key TEXT notnull=1 pk=1", "value INTEGER notnull=1 pk=0"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressStoreTest, UnreadableStoreIsMovedAsideAndAFreshOneStarted) {
  std::string garbage;
  for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"garbage bytes", [&](const fs::path& file) { write_file(file, garbage); }},
      {"database magic then garbage",
       [&](const fs::path& file) { write_file(file, std::string("SQLite format 3\0", 16) + garbage); }},
      {"prefs with other columns",
       [](const fs::path& file) {
         run_sql(file, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('Level', 2.5);");
       }},
      {"prefs with a nullable value",
       [](const fs::path& file) {
         run_sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER);");
       }},
      {"prefs is a view",
       [](const fs::path& file) {
         run_sql(file, "CREATE TABLE t(key TEXT, value INTEGER); CREATE VIEW prefs AS SELECT * FROM t;");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    const fs::path file = case_dir.path() / "progress.db";
    const fs::path moved = case_dir.path() / "progress.db.corrupt-1";
    c.make(file);
    const std::string old_bytes = read_file(file);
    ASSERT_FALSE(old_bytes.empty());

    Log case_log;
    ProgressStore store(case_log);
    ASSERT_TRUE(store.open(case_dir.path()));
    EXPECT_EQ(read_file(moved), old_bytes);
    ASSERT_EQ(case_log.lines().size(), 1u);
    const std::string& line = case_log.lines().front();
    EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved.string()), std::string::npos) << line;

    EXPECT_EQ(store.read_int("Level"), 0);
    store.write_int("Level", 8);
    EXPECT_EQ(store.read_int("Level"), 8);
    store.close();

    // The fresh store is good: opening it again moves nothing.
    ASSERT_TRUE(store.open(case_dir.path()));
    EXPECT_EQ(store.read_int("Level"), 8);
    EXPECT_FALSE(fs::exists(case_dir.path() / "progress.db.corrupt-2"));
    EXPECT_EQ(case_log.lines().size(), 1u);
  }
}

TEST_F(ProgressStoreTest, EarlierMovedAsideFilesAreNeverOverwritten) {
  write_file(aside(1), "first");
  write_file(store_file(), "second, not a database either, long enough to be looked at");
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_EQ(read_file(aside(1)), "first");
  EXPECT_EQ(read_file(aside(2)), "second, not a database either, long enough to be looked at");
  EXPECT_TRUE(log.contains(aside(2).string()));
}

TEST_F(ProgressStoreTest, UsableDatabasesAreKept) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"empty file", [](const fs::path& file) { write_file(file, ""); }},
      {"database without prefs",
       [](const fs::path& file) { run_sql(file, "CREATE TABLE other(x); INSERT INTO other VALUES(1);"); }},
      {"prefs in the agreed layout, lower-case types",
       [](const fs::path& file) {
         run_sql(file, "CREATE TABLE prefs(key text primary key not null, value integer not null);"
                       "INSERT INTO prefs VALUES('Level', 6);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    c.make(case_dir.path() / "progress.db");
    Log case_log;
    ProgressStore store(case_log);
    ASSERT_TRUE(store.open(case_dir.path()));
    store.write_int("Stars", 3);
    EXPECT_EQ(store.read_int("Stars"), 3);
    EXPECT_FALSE(fs::exists(case_dir.path() / "progress.db.corrupt-1"));
    EXPECT_TRUE(case_log.lines().empty()) << case_log.lines().front();
  }
}

TEST_F(ProgressStoreTest, ValuesThatAreNotInt32GiveTheFallback) {
  ASSERT_TRUE(run_sql(store_file(),
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                      "INSERT INTO prefs VALUES('Big', 4294967296), ('Negative', -2147483649),"
                      " ('Text', 'abc'), ('Real', 1.5), ('Ok', 3);"));
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  for (const char* key : {"Big", "Negative", "Text", "Real"}) {
    SCOPED_TRACE(key);
    const size_t errors_before = log.count_containing("error: ");
    EXPECT_EQ(store.read_int(key, 7), 7);
    EXPECT_EQ(log.count_containing("error: "), errors_before + 1);
    EXPECT_TRUE(log.lines().back().find(std::string("'") + key + "'") != std::string::npos) << log.lines().back();
  }
  EXPECT_EQ(store.read_int("Ok", 7), 3);
  EXPECT_EQ(store.all(), (Entries{{"Ok", 3}}));
}

TEST_F(ProgressStoreTest, FailuresAfterOpeningAreLoggedWithOperationAndKey) {
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  store.write_int("Level", 2);
  // Another process takes the table away under the open store.
  ASSERT_TRUE(run_sql(store_file(), "DROP TABLE prefs;"));

  EXPECT_EQ(store.read_int("Level", 5), 5);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines().back().find("read 'Level'"), std::string::npos) << log.lines().back();

  store.write_int("Level", 3);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines().back().find("write 'Level'"), std::string::npos) << log.lines().back();

  EXPECT_TRUE(store.all().empty());
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(store.is_open());
}

TEST_F(ProgressStoreTest, ClosedStoreGivesFallbacksAndLogsLostWrites) {
  ProgressStore store(log);
  EXPECT_FALSE(store.is_open());
  EXPECT_EQ(store.read_int("Level", 9), 9);
  store.write_int("Level", 1);
  EXPECT_TRUE(log.contains("write 'Level' = 1 failed"));

  // A data directory that cannot be created leaves the store closed.
  write_file(dir.path() / "plain-file", "x");
  EXPECT_FALSE(store.open(dir.path() / "plain-file" / "data"));
  EXPECT_FALSE(store.is_open());
  EXPECT_TRUE(log.contains("plain-file"));
}

// The process is killed (no destructor, no clean close) right after a write
// returned; the value must be there when the store is opened again.
TEST_F(ProgressStoreTest, WriteThatReturnedSurvivesAKilledProcess) {
  int report[2];  // child -> parent: the writes have returned
  int hold[2];    // never written: the child waits on it, and ends if the test process dies
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    close(hold[1]);
    Log child_log;
    ProgressStore store(child_log);
    char status = 'n';
    if (store.open(dir.path())) {
      for (int32_t i = 1; i <= 20; ++i) store.write_int("Counter", i);
      store.write_int("Level", 7);
      if (child_log.lines().empty()) status = 'y';
    }
    if (write(report[1], &status, 1) != 1) _exit(2);
    char never;
    while (read(hold[0], &never, 1) < 0) {
    }
    _exit(0);
  }
  close(report[1]);
  close(hold[0]);
  char status = 0;
  const ssize_t got = read(report[0], &status, 1);
  kill(child, SIGKILL);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  close(report[0]);
  close(hold[1]);

  ASSERT_EQ(got, 1);
  ASSERT_EQ(status, 'y') << "the child could not write";
  ASSERT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGKILL);

  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_EQ(store.read_int("Counter"), 20);
  EXPECT_EQ(store.read_int("Level"), 7);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
