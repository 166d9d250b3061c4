/*
 * Checks a store of named 32-bit integers kept in the SQLite file `progress.db`, using real files
 * in temporary folders. The tests reach that file from two sides: through the store, and through
 * separate connections or raw bytes that prepare, damage, lock or inspect it. They follow a value
 * from writing to reopening, also when the process is killed, the folder is read-only, another
 * connection holds the lock or pages are broken. A write that cannot reach the disk is kept in
 * memory for the run, retried later and reported on closing.
 */
#include "engine/services/progress_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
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
  // Skipped when opening failed, so `message` then stays null. In that case the function returns
  // false without recording a failure, and callers that depend on the SQL must check the result.
  ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
  if (message) ADD_FAILURE() << message;
  sqlite3_free(message);
  // SQLite usually hands out a connection even when opening fails, and that one has to be closed
  // too.
  sqlite3_close(db);
  return ok;
}

// The first column of every row of a query, read with a connection of its own.
std::vector<std::string> query_text(const fs::path& file, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  // Opening read-only keeps this helper from creating a missing file, which would falsify later
  // checks on what the store left on disk.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW)
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  } else {
    ADD_FAILURE() << sqlite3_errmsg(db);
  }
  // The statement must go before its connection, because `sqlite3_close` refuses to close while
  // one is still open. On the failure path `stmt` is null, which SQLite accepts here.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class ProgressStoreTest : public ::testing::Test {
 protected:
  fs::path store_file() const { return dir.path() / "progress.db"; }
  // Files moved aside are numbered from 1, and the store takes the next number that is free.
  fs::path aside(int n) const { return dir.path() / ("progress.db.corrupt-" + std::to_string(n)); }

  TempDir dir;
  Log log;
};

TEST_F(ProgressStoreTest, ReadsBackWhatWasWrittenAndDefaultsAbsentKeys) {
  // Keys that are easily confused: three that differ only in case, an empty one, one with SQL in
  // it and one with a zero byte inside. That last one is 3 + 1 + 6 = 10 bytes, and the length is
  // given because a literal would end at the zero.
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
  // Near misses of the written keys. `nul` would be found if a key were cut at its zero byte, and
  // the last differs from a written key only in the case of its accented letter.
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
  // `all()` returns its entries in key order, compared byte by byte. The keys are all different,
  // so the values never decide the order.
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
  // None of these three folders exists, so opening has to create the whole path.
  const fs::path data_dir = dir.path() / "not" / "yet" / "there";
  {
    ProgressStore store(log);
    ASSERT_TRUE(store.open(data_dir));
    store.write_int("Level", 4);
    // A stored 0 is not the same as an absent key, although `read_int` gives 0 for both. It has to
    // appear in `all()` further down.
    store.write_int("Sound", 0);
    store.close();
    EXPECT_FALSE(store.is_open());
    ASSERT_TRUE(store.open(data_dir));
    EXPECT_EQ(store.read_int("Level"), 4);
    store.write_int("Level", 5);
  }
  // The first store was opened a second time and left its block without a `close()`, so the value
  // 5 also depends on its destructor leaving the file usable.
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
  // Gives the same bytes on every run: 11, 48, 85 and so on. As 37 is odd, each stretch of 256
  // bytes holds every byte value once.
  for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // A file counts as unreadable not only when SQLite rejects it. The last three are valid
  // databases whose `prefs` is not the agreed table, and a nullable `value` column is enough for
  // that.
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
    // Taken before the store touches the file, so that the moved file can be compared byte for
    // byte.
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

    // Nothing is carried over from these files, not even from the table that had a row for Level.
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
  // The first name is taken, so the store's file has to go to number 2 and leave this one as it
  // is.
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
  // The counterpart of the unreadable files. SQLite treats an empty file as an empty database, a
  // database without `prefs` just gets the table added, and column types are compared without
  // regard to case.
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
  // The column type does not keep such values out, since SQLite stores what it cannot convert
  // without loss as it is. 4294967296 is 2 to the 32nd and would turn into 0 if it were cut to 32
  // bits; -2147483649 is one below the smallest value allowed.
  ASSERT_TRUE(run_sql(store_file(),
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                      "INSERT INTO prefs VALUES('Big', 4294967296), ('Negative', -2147483649),"
                      " ('Text', 'abc'), ('Real', 1.5), ('Ok', 3);"));
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  for (const char* key : {"Big", "Negative", "Text", "Real"}) {
    SCOPED_TRACE(key);
    // Counted anew for each key, so every bad value must log exactly one error of its own.
    const size_t errors_before = log.count_containing("error: ");
    EXPECT_EQ(store.read_int(key, 7), 7);
    EXPECT_EQ(log.count_containing("error: "), errors_before + 1);
    EXPECT_TRUE(log.lines().back().find(std::string("'") + key + "'") != std::string::npos) << log.lines().back();
  }
  EXPECT_EQ(store.read_int("Ok", 7), 3);
  // The listing leaves the bad rows out instead of giving them a made-up value.
  EXPECT_EQ(store.all(), (Entries{{"Ok", 3}}));
}

TEST_F(ProgressStoreTest, FailuresAfterOpeningAreLoggedWithOperationAndKey) {
  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  store.write_int("Level", 2);
  // Another process takes the table away under the open store.
  ASSERT_TRUE(run_sql(store_file(), "DROP TABLE prefs;"));

  // The table is gone but the store is still open: the read gives the fallback and logs its line.
  // Each of the three operations here adds exactly one line, and none of them closes the store.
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
  // The store was never opened, so this value is lost. The log is where that shows, and it names
  // both key and value.
  store.write_int("Level", 1);
  EXPECT_TRUE(log.contains("write 'Level' = 1 failed"));

  // A data directory that cannot be created leaves the store closed.
  write_file(dir.path() / "plain-file", "x");
  // A folder cannot be created below a plain file, whoever runs the test, so this fails for root
  // as well.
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
    // The child must not keep this end itself, or its wait below would never end when the test
    // process dies.
    close(hold[1]);
    Log child_log;
    ProgressStore store(child_log);
    char status = 'n';
    if (store.open(dir.path())) {
      for (int32_t i = 1; i <= 20; ++i) store.write_int("Counter", i);
      store.write_int("Level", 7);
      // The store's log shows whether all 21 writes went through, so a single logged line turns
      // the answer into `n`.
      if (child_log.lines().empty()) status = 'y';
    }
    // `_exit` leaves at once. A normal exit or return would run the destructors of the copied
    // fixture, and the rest of the test, a second time in the child.
    if (write(report[1], &status, 1) != 1) _exit(2);
    char never;
    // Keeps the store open until the kill. An interrupted read returns a negative value and is
    // repeated, while a closed pipe gives 0 and ends the wait.
    while (read(hold[0], &never, 1) < 0) {
    }
    _exit(0);
  }
  // If the parent kept this end open, its read would hang when the child died without reporting.
  close(report[1]);
  close(hold[0]);
  char status = 0;
  const ssize_t got = read(report[0], &status, 1);
  // Sent only after the report came in, so every write had returned by then, while the store was
  // still open.
  kill(child, SIGKILL);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  close(report[0]);
  close(hold[1]);

  // The checks wait until the child is reaped and the pipes are closed, so a failure leaves no
  // process behind.
  ASSERT_EQ(got, 1);
  ASSERT_EQ(status, 'y') << "the child could not write";
  // Proves that the child died by the signal and did not leave by itself, which could have closed
  // the store properly.
  ASSERT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGKILL);

  ProgressStore store(log);
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_EQ(store.read_int("Counter"), 20);
  EXPECT_EQ(store.read_int("Level"), 7);
  EXPECT_TRUE(log.lines().empty());
}


// --- the disk does not play along -------------------------------------------

// Runs `body` where permission bits hold. Root may write anywhere, so as root
// it runs in a child process that has become the unprivileged user nobody;
// the child's failures are printed there and fail the test here.
void with_permissions_enforced(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  // Text still in the buffer would be copied by the fork and printed by both processes.
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The order matters: once the user is changed, the process may no longer drop its groups or
    // change its main group.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    body();
    std::fflush(stdout);
    // Failures recorded in the child stay in its memory, so the exit code has to carry them over.
    // Code 3 is set apart for the case where the user could not be changed and nothing was
    // checked.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not become the user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks above failed as an unprivileged user";
}

// Writes `key` = `value` in a child process that is then killed, leaving the
// write-ahead log and its index beside the store, as a crash does.
void write_then_get_killed(const fs::path& data_dir, const std::string& key, int32_t value) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    Log child_log;
    ProgressStore store(child_log);
    char status = 'n';
    if (store.open(data_dir) && store.write_int(key, value) == ProgressStore::Write::saved) status = 'y';
    if (write(report[1], &status, 1) != 1) _exit(2);
    // The store must not go out of scope here: a clean close could fold the write-ahead log into
    // the main file, and the crash would leave nothing to recover.
    for (;;) pause();
  }
  // Without this the read below would wait for ever if the child ended before it reported.
  close(report[1]);
  char status = 0;
  const ssize_t got = read(report[0], &status, 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(report[0]);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(status, 'y');
}

TEST_F(ProgressStoreTest, StoreThatCannotBeWrittenIsReadAndKeepsWritesForTheRun) {
  struct Case {
    const char* what;
    bool killed_writer;  // the last write is still in the write-ahead log
    std::function<void(const fs::path& folder, const fs::path& file)> protect;
  };
  // Each case takes the permission to write away in another way. In the last one the newest value,
  // 35, stands in the write-ahead log beside the file, so a store that read only the main file
  // could give the older 30.
  const Case cases[] = {
      {"read-only folder", false,
       [](const fs::path& folder, const fs::path&) { ASSERT_EQ(chmod(folder.c_str(), 0555), 0); }},
      {"read-only file in a folder anyone may write", false,
       [](const fs::path& folder, const fs::path& file) {
         ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
         ASSERT_EQ(chmod(file.c_str(), 0444), 0);
       }},
      {"read-only folder after a crash left the write-ahead log", true,
       [](const fs::path& folder, const fs::path&) { ASSERT_EQ(chmod(folder.c_str(), 0555), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    // The user nobody must be able to pass through the outer folder to reach the one that is
    // tested.
    ASSERT_EQ(chmod(case_dir.path().c_str(), 0755), 0);
    const fs::path folder = case_dir.path() / "data";
    const fs::path file = folder / "progress.db";
    {
      ProgressStore store(log);
      ASSERT_TRUE(store.open(folder));
      ASSERT_EQ(store.write_int("CurrentLevel", 4), ProgressStore::Write::saved);
      ASSERT_EQ(store.write_int("Coins", 30), ProgressStore::Write::saved);
    }
    // Has to come before the permissions change, since the child still needs to write.
    if (c.killed_writer) write_then_get_killed(folder, "Coins", 35);
    const int32_t coins = c.killed_writer ? 35 : 30;
    const std::string bytes_before = read_file(file);
    c.protect(folder, file);

    with_permissions_enforced([&] {
      Log case_log;
      ProgressStore store(case_log);
      ASSERT_TRUE(store.open(folder));
      EXPECT_TRUE(store.is_open());
      EXPECT_TRUE(store.read_only());
      EXPECT_EQ(store.read_int("CurrentLevel"), 4);
      EXPECT_EQ(store.read_int("Coins"), coins);
      EXPECT_TRUE(case_log.contains(file.string()));

      // `kept` means that the value lives in memory only: it is read back as 80 during this run
      // and never reaches the file.
      EXPECT_EQ(store.write_int("Coins", 80), ProgressStore::Write::kept);
      EXPECT_EQ(store.read_int("Coins"), 80);
      // The listing lays the kept values over those on disk, so Coins appears once, with the new
      // value.
      EXPECT_EQ(store.all(), (Entries{{"Coins", 80}, {"CurrentLevel", 4}}));
      EXPECT_TRUE(case_log.contains("write 'Coins' = 80 not saved"));
      EXPECT_NE(store.trouble().find(file.string()), std::string::npos) << store.trouble();

      std::string problem;
      // Closing returns false because a value is still unsaved, and the text names the file and
      // each lost value so that it can be shown.
      EXPECT_FALSE(store.close(&problem));
      EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
      EXPECT_NE(problem.find("'Coins' = 80"), std::string::npos) << problem;
    });

    // Makes folder and file writable again, so that the store below can open normally.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // Not compared after the crash, where the last value was still outside the main file.
    if (!c.killed_writer) {
      EXPECT_EQ(read_file(file), bytes_before);
    }
    ProgressStore store(log);
    ASSERT_TRUE(store.open(folder));
    EXPECT_FALSE(store.read_only());
    // The value on disk is the one from before, 30 or 35, and not the 80 that was only kept.
    EXPECT_EQ(store.read_int("Coins"), coins);
  }
}

TEST_F(ProgressStoreTest, ReadOnlyFolderWithoutAStoreReadsDefaults) {
  const fs::path folder = dir.path() / "data";
  fs::create_directories(folder);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  with_permissions_enforced([&] {
    Log case_log;
    ProgressStore store(case_log);
    // Opening works although there is neither a file nor a way to create one. The store then acts
    // like an empty one that keeps its writes in memory.
    ASSERT_TRUE(store.open(folder));
    EXPECT_TRUE(store.read_only());
    EXPECT_EQ(store.read_int("CurrentLevel", 2), 2);
    EXPECT_EQ(store.write_int("CurrentLevel", 3), ProgressStore::Write::kept);
    EXPECT_EQ(store.read_int("CurrentLevel"), 3);
    EXPECT_FALSE(store.close());
  });
  EXPECT_FALSE(fs::exists(folder / "progress.db"));
}

// Another connection to the store file holding the write lock, as another
// process (an inspector tool, a second copy of the game) would.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // `BEGIN IMMEDIATE` takes the write lock at once, where a plain `BEGIN` would take it only at
    // the first write. Other connections can still read the store meanwhile.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~LockHolder() { release(); }
  void release() {
    // Lets a test release the lock early and the destructor run later: after the first call `db_`
    // is null and nothing is committed or closed twice.
    if (!db_) return;
    EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The value of `key` in the file, read through a connection of its own.
std::vector<std::string> on_disk(const fs::path& file, const std::string& key) {
  // The key goes into the SQL as it is, so pass only keys without a quote. An absent key gives an
  // empty vector, not an error.
  const std::string sql = "SELECT value FROM prefs WHERE key = '" + key + "'";
  return query_text(file, sql.c_str());
}

TEST_F(ProgressStoreTest, WriteThatALockHoldsBackIsKeptReadBackAndSavedLater) {
  // The tests that use these settings never release the lock while a write is waiting, so the
  // longer default wait would only be sat out at every attempt.
  const engine::ProgressStoreSettings quick{.lock_wait_ms = 20, .retry_wait_ms = 5, .retry_every_s = 0.0,
                                            .close_wait_ms = 20};
  struct Case {
    const char* what;
    // Releases the lock at its moment and gets the store to try again.
    std::function<void(ProgressStore&, LockHolder&)> release_and_retry;
    bool saved;
  };
  const Case cases[] = {
      {"saved by the next write", [](ProgressStore& s, LockHolder& lock) {
         lock.release();
         // Only Stars is written here, but the checks at the end look for Coins and Level: one
         // write that succeeds has to take the waiting ones along.
         EXPECT_EQ(s.write_int("Stars", 2), ProgressStore::Write::saved);
       }, true},
      {"saved by a flush", [](ProgressStore& s, LockHolder& lock) {
         lock.release();
         s.flush();
       }, true},
      {"saved when the store closes", [](ProgressStore& s, LockHolder& lock) {
         lock.release();
         EXPECT_TRUE(s.close());
       }, true},
      {"lock held to the end: reported, not saved", [](ProgressStore& s, LockHolder&) {
         // The lock is still held during this close, so the values cannot be saved. The text gives
         // file, value and cause.
         std::string problem;
         EXPECT_FALSE(s.close(&problem));
         EXPECT_NE(problem.find("progress.db"), std::string::npos) << problem;
         EXPECT_NE(problem.find("'Coins' = 8"), std::string::npos) << problem;
         EXPECT_NE(problem.find("locked"), std::string::npos) << problem;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    const fs::path file = case_dir.path() / "progress.db";
    Log case_log;
    ProgressStore store(case_log, quick);
    ASSERT_TRUE(store.open(case_dir.path()));
    ASSERT_EQ(store.write_int("Coins", 5), ProgressStore::Write::saved);
    {
      LockHolder lock(file);
      // The wait for the lock runs out and the value goes to memory: the file still has 5 while
      // the store already answers 8.
      EXPECT_EQ(store.write_int("Coins", 8), ProgressStore::Write::kept);
      EXPECT_EQ(store.read_int("Coins"), 8);
      EXPECT_EQ(store.unsaved_count(), 1u);
      EXPECT_TRUE(case_log.contains("write 'Coins' = 8 waits"));
      EXPECT_TRUE(case_log.contains("database is locked"));
      EXPECT_NE(store.trouble().find(file.string()), std::string::npos);
      // A write while the first waits joins it, in memory.
      EXPECT_EQ(store.write_int("Level", 3), ProgressStore::Write::kept);
      // A flush under the lock neither saves nor drops anything, so both values are still waiting
      // after it.
      store.flush();
      EXPECT_EQ(store.unsaved_count(), 2u);
      c.release_and_retry(store, lock);
    }
    // For the last two cases this is a second close. The lock is gone by now, yet the value
    // reported as lost must not be written after all, so the file still holds 5 there.
    store.close();
    EXPECT_EQ(on_disk(file, "Coins"), (std::vector<std::string>{c.saved ? "8" : "5"}));
    EXPECT_EQ(on_disk(file, "Level"), c.saved ? std::vector<std::string>{"3"} : std::vector<std::string>{});
  }
}

// A purchase is two values, the coins paid and the vehicle owned: they reach
// the disk together or not at all, even when the second cannot be written.
TEST_F(ProgressStoreTest, ValuesWrittenTogetherAreSavedAllOrNone) {
  const engine::ProgressStoreSettings quick{.lock_wait_ms = 20, .retry_wait_ms = 5, .retry_every_s = 0.0,
                                            .close_wait_ms = 20};
  const fs::path file = store_file();
  {
    ProgressStore store(log, quick);
    ASSERT_TRUE(store.open(dir.path()));
    ASSERT_EQ(store.write_int("Coins", 5000), ProgressStore::Write::saved);
    // 5000 coins less a price of 2000, and the vehicle, go in as one write.
    EXPECT_EQ(store.write_ints({{"Coins", 3000}, {"Owned1", 1}}), ProgressStore::Write::saved);
    store.close();
  }
  EXPECT_EQ(on_disk(file, "Coins"), std::vector<std::string>{"3000"});
  EXPECT_EQ(on_disk(file, "Owned1"), std::vector<std::string>{"1"});

  // The second value is refused by the database: the first is not saved alone.
  ASSERT_TRUE(run_sql(file, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Owned2' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  {
    ProgressStore store(log, quick);
    ASSERT_TRUE(store.open(dir.path()));
    // The trigger lets Coins pass and refuses Owned2, so the database has to take the first value
    // back as well. The result is `kept`, as with a lock, and not an error of its own.
    EXPECT_EQ(store.write_ints({{"Coins", 1000}, {"Owned2", 1}}), ProgressStore::Write::kept);
    EXPECT_EQ(store.read_int("Coins"), 1000);  // the run goes on with the purchase
    EXPECT_TRUE(log.contains("'Coins' = 1000, 'Owned2' = 1 waits"));
    std::string problem;
    // The trigger is still there, so the last attempt on closing fails too and both values are
    // given up together.
    EXPECT_FALSE(store.close(&problem));
  }
  EXPECT_EQ(on_disk(file, "Coins"), std::vector<std::string>{"3000"});
  EXPECT_EQ(on_disk(file, "Owned2"), std::vector<std::string>{});

  // Held back by a lock, both wait together and are saved together.
  ASSERT_TRUE(run_sql(file, "DROP TRIGGER refuse"));
  // A new store knows nothing of the refused purchase and starts again from the 3000 on disk.
  ProgressStore store(log, quick);
  ASSERT_TRUE(store.open(dir.path()));
  {
    LockHolder lock(file);
    EXPECT_EQ(store.write_ints({{"Coins", 1000}, {"Owned2", 1}}), ProgressStore::Write::kept);
    EXPECT_EQ(store.unsaved_count(), 2u);
    // Read through another connection while the lock is held, to show that no part of the pair has
    // reached the file.
    EXPECT_EQ(on_disk(file, "Coins"), std::vector<std::string>{"3000"});
  }
  // The lock ended with the block above, so this attempt can save both values.
  store.flush();
  EXPECT_EQ(store.unsaved_count(), 0u);
  EXPECT_EQ(on_disk(file, "Coins"), std::vector<std::string>{"1000"});
  EXPECT_EQ(on_disk(file, "Owned2"), std::vector<std::string>{"1"});
}

TEST_F(ProgressStoreTest, LockReleasedWithinTheWaitCostsNothing) {
  ProgressStore store(log);  // waits up to two seconds
  ASSERT_TRUE(store.open(dir.path()));
  // Taken before the thread starts, so the write below is sure to meet the lock.
  auto lock = std::make_unique<LockHolder>(store_file());
  std::thread release([&] {
    // Far shorter than the store's wait of two seconds, so the write is held up for a moment and
    // then succeeds by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lock->release();
  });
  EXPECT_EQ(store.write_int("Coins", 8), ProgressStore::Write::saved);
  // The thread uses `lock` by reference, so it must have ended before the test goes on and the
  // holder is destroyed.
  release.join();
  EXPECT_EQ(store.unsaved_count(), 0u);
  EXPECT_EQ(on_disk(store_file(), "Coins"), (std::vector<std::string>{"8"}));
  // A wait that ends well is not worth a line in the log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The page number of a table or index of the store, read before it is damaged.
int root_page(const fs::path& file, const std::string& name) {
  const std::string sql = "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'";
  const std::vector<std::string> rows = query_text(file, sql.c_str());
  // Gives -1 unless exactly one entry has the name. Callers ask for a page above 1, which rules
  // out that result and also page 1, where the file header and the schema are.
  return rows.size() == 1 ? std::stoi(rows.front()) : -1;
}

// The pages of the file that are leaves of a table (SQLite's page type 13).
std::vector<size_t> table_leaf_pages(const fs::path& file, size_t page_size) {
  const std::string bytes = read_file(file);
  std::vector<size_t> leaves;
  // Pages are numbered from 1, so page 2 starts at offset 4096 when pages have 4096 bytes. Page 1
  // is left out because it begins with the file header and not with a page type.
  for (size_t page = 2; page * page_size <= bytes.size(); ++page)
    if (bytes[(page - 1) * page_size] == 13) leaves.push_back(page);
  return leaves;
}

void overwrite(const fs::path& file, size_t offset, const std::string& bytes) {
  std::string all = read_file(file);
  // The damage must stay inside the file: with its length unchanged only the content of pages is
  // wrong, not their number.
  ASSERT_LE(offset + bytes.size(), all.size());
  all.replace(offset, bytes.size(), bytes);
  write_file(file, all);
}

TEST_F(ProgressStoreTest, DamagedStoreIsSalvagedIntoAFreshOneAndKeptAside) {
  constexpr size_t kPage = 4096;  // SQLite's default page size
  struct Case {
    const char* what;
    int rows;
    std::function<void(const fs::path&)> damage;
    bool every_row;  // else: at least most rows, none wrong
  };
  // `sqlite_autoindex_prefs_1` is the index SQLite makes for the text primary key. The rows
  // themselves are in the table, so with only the index damaged every one of them can be read by
  // walking the table. A damaged leaf page of the table takes its own rows with it, and only the
  // other leaves can be saved.
  const Case cases[] = {
      {"a few bytes of the key index", 5,
       [&](const fs::path& file) {
         const int page = root_page(file, "sqlite_autoindex_prefs_1");
         ASSERT_GT(page, 1);
         // The length is given because one of the bytes is zero, where a literal would end.
         overwrite(file, (page - 1) * kPage, std::string("\xff\xff\x00\x07\x13", 5));
       },
       true},
      {"the key index page zeroed", 5,
       [&](const fs::path& file) {
         const int page = root_page(file, "sqlite_autoindex_prefs_1");
         ASSERT_GT(page, 1);
         overwrite(file, (page - 1) * kPage, std::string(kPage, '\0'));
       },
       true},
      {"the key index of a store of many pages", 3000,
       [&](const fs::path& file) {
         const int page = root_page(file, "sqlite_autoindex_prefs_1");
         ASSERT_GT(page, 1);
         // Starts 8 bytes into the page, so its type byte stays right and the damage shows only on
         // a closer look.
         overwrite(file, (page - 1) * kPage + 8, std::string(16, '\x7f'));
       },
       true},
      {"one leaf page of the table among many", 3000,
       [&](const fs::path& file) {
         const std::vector<size_t> leaves = table_leaf_pages(file, kPage);
         ASSERT_GT(leaves.size(), 8u);
         // One leaf from the middle, so that readable rows lie on both sides of the gap.
         overwrite(file, (leaves[leaves.size() / 2] - 1) * kPage, std::string(kPage, '\x55'));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    const fs::path file = case_dir.path() / "progress.db";
    const fs::path moved = case_dir.path() / "progress.db.corrupt-1";
    Entries written;
    {
      ProgressStore store(log);
      ASSERT_TRUE(store.open(case_dir.path()));
      for (int i = 0; i < c.rows; ++i) {
        // The values run -3, 4, 11 and so on, each different, so a row given the value of another
        // would be noticed.
        written.emplace_back("Key" + std::to_string(i), i * 7 - 3);
      }
      // One transaction's worth of time per write is slow for thousands: the
      // rows go in through a connection of its own, in one transaction.
      store.close();
      std::string sql = "BEGIN;";
      for (const auto& [key, value] : written)
        sql += "INSERT INTO prefs VALUES('" + key + "', " + std::to_string(value) + ");";
      // The checkpoint moves everything from the write-ahead log into the main file and empties
      // the log. Without it the damage could hit pages that are not in use yet, or be hidden by
      // newer copies in the log.
      sql += "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);";
      ASSERT_TRUE(run_sql(file, sql.c_str()));
    }
    // Brings the entries into the order of `all()`, where Key10 comes before Key2. The binary
    // search below needs that order as well.
    std::sort(written.begin(), written.end());
    c.damage(file);
    const std::string damaged_bytes = read_file(file);

    Log case_log;
    ProgressStore store(case_log);
    ASSERT_TRUE(store.open(case_dir.path()));
    EXPECT_FALSE(store.read_only());
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(read_file(moved) == damaged_bytes) << "the damaged file is not kept as it was";
    ASSERT_EQ(case_log.lines().size(), 1u);
    const std::string& line = case_log.lines().front();
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
    EXPECT_NE(line.find("carried into a fresh store"), std::string::npos) << line;

    const Entries salvaged = store.all();
    if (c.every_row) {
      EXPECT_EQ(salvaged, written);
    } else {
      // Of 3000 rows more than 2700 must come back, but fewer than 3000, which proves that the
      // damage really hit rows. Each one that does come back has to match a written pair.
      EXPECT_GT(salvaged.size(), written.size() * 9 / 10);
      EXPECT_LT(salvaged.size(), written.size());
      for (const auto& entry : salvaged)
        EXPECT_TRUE(std::binary_search(written.begin(), written.end(), entry)) << entry.first;
    }
    // Looks up each key by itself, which the listing above does not do. The fallback lies outside
    // the written values, which start at -3, so a missing key cannot pass for a found one.
    for (const auto& [key, value] : salvaged) ASSERT_EQ(store.read_int(key, -99999), value) << key;
    store.close();

    // The fresh store is whole and on disk: another connection reads it, and
    // opening it again moves nothing.
    EXPECT_EQ(query_text(file, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(query_text(file, "SELECT count(*) FROM prefs"),
              (std::vector<std::string>{std::to_string(salvaged.size())}));
    ASSERT_TRUE(store.open(case_dir.path()));
    EXPECT_FALSE(fs::exists(case_dir.path() / "progress.db.corrupt-2"));
    EXPECT_EQ(case_log.lines().size(), 1u);
  }
}

TEST_F(ProgressStoreTest, FreshStoreLeftByACrashDuringASalvageIsTakenOrDropped) {
  struct Case {
    const char* what;
    bool store_still_there;  // the crash came before the damaged store was moved aside
    bool journal_beside;     // the crash came before the fresh store was committed
    int32_t level;           // what the store reads after opening
  };
  // The level tells which file won: 6 comes from the fresh store, 2 from the store still in place,
  // and 0 means that neither was used.
  const Case cases[] = {
      {"moved aside, fresh store committed: taken", false, false, 6},
      {"moved aside, fresh store unfinished: dropped", false, true, 0},
      {"not moved aside yet: the store stays, the fresh one is dropped", true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir case_dir;
    const fs::path fresh = case_dir.path() / "progress.db.fresh";
    ASSERT_TRUE(run_sql(fresh, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                               "INSERT INTO prefs VALUES('Level', 6);"));
    // The empty journal stands for a transaction that was cut off. Its presence alone marks the
    // fresh store as unfinished, even though the table in it can be read.
    if (c.journal_beside) write_file(case_dir.path() / "progress.db.fresh-journal", "");
    if (c.store_still_there) {
      ASSERT_TRUE(run_sql(case_dir.path() / "progress.db",
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                          "INSERT INTO prefs VALUES('Level', 2);"));
    }
    Log case_log;
    ProgressStore store(case_log);
    ASSERT_TRUE(store.open(case_dir.path()));
    EXPECT_EQ(store.read_int("Level"), c.level);
    // Whether it was taken or dropped, nothing may stay under the temporary name, where the next
    // opening could mistake it for the rest of another crash.
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(case_dir.path() / "progress.db.fresh-journal"));
  }
}

}  // namespace
