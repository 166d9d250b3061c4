// FileWatch: a change is told once, at the first poll that finds the stamps
// as the poll before found them; polls within the interval read nothing; a
// deleted file and one that appears are changes; the watched list can
// change without losing a change under way.
#include "engine/core/file_watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// A scratch folder of small files. Every write moves the file's time a
// second on, so two writes in one tick of the file clock still differ.
class Folder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so it needs a writable
  // buffer, and `pattern` holds the real path afterwards.
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "rh_watch_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
  }
  ~Folder() {
    // Passing an error_code selects the overload that reports failure instead of throwing, since
    // an exception leaving a destructor would end the test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement. A stream still open here
    // could flush later and overwrite the time set next.
    std::ofstream(path(name), std::ios::trunc) << text;
    // The constructor of the table test writes three files, which get start + 1 s, + 2 s and + 3
    // s; the first edit then gets + 4 s. Rewriting the same text therefore still changes the
    // stamp.
    fs::last_write_time(path(name), start_ + std::chrono::seconds(++writes_));
  }
  void remove(const std::string& name) { fs::remove(path(name)); }

 private:
  fs::path dir_;
  fs::file_time_type start_ = fs::file_time_type::clock::now();
  int writes_ = 0;
};

using Act = std::function<void(Folder&, engine::FileWatch&)>;
// Captures by copy: the returned action is stored in the case table and runs long after the
// arguments of this call are gone.
Act edit(const std::string& name, const std::string& text = "edited: true\n") {
  return [=](Folder& f, engine::FileWatch&) { f.write(name, text); };
}
Act erase(const std::string& name) {
  return [=](Folder& f, engine::FileWatch&) { f.remove(name); };
}
// The names become paths only when the action runs, because the folder is made anew for each case.
// The list given replaces the watched one, and its order is the order changes are reported in.
Act rewatch(const std::vector<std::string>& names) {
  return [=](Folder& f, engine::FileWatch& w) {
    std::vector<fs::path> files;
    for (const std::string& n : names) files.push_back(f.path(n));
    w.watch(files);
  };
}

// `act` (when given) runs, then the watch polls at `at_s`.
struct Poll {
  // Written `{}` in the table for a poll with nothing before it; an empty std::function must be
  // tested before it is called.
  Act act;
  // A point in time handed to the watch, not a delay. The test never sleeps.
  double at_s;
  bool told;
  std::vector<std::string> changed = {};  // when told
};

struct FileWatchCase {
  std::string name;
  std::vector<std::string> watched;  // a.yaml, b.yaml and c.yaml exist at the start; others do not
  std::vector<Poll> polls;
};
void PrintTo(const FileWatchCase& c, std::ostream* out) { *out << c.name; }

class FileWatchTable : public testing::TestWithParam<FileWatchCase> {};

// Runs one row: three files are written, the watch takes its list, then each step acts and polls
// in turn. The steps share one watch, so a row is a sequence whose later answers depend on the
// earlier polls.
TEST_P(FileWatchTable, TellsEachSettledChangeOnce) {
  const FileWatchCase& c = GetParam();
  Folder folder;
  for (const char* name : {"a.yaml", "b.yaml", "c.yaml"}) folder.write(name, "name: " + std::string(name) + "\n");
  engine::FileWatch watch(0.25);
  // The files exist before they are watched, so their creation is the starting state and not a
  // change.
  rewatch(c.watched)(folder, watch);
  for (size_t i = 0; i < c.polls.size(); ++i) {
    const Poll& p = c.polls[i];
    if (p.act) p.act(folder, watch);
    const bool told = watch.poll(p.at_s);
    // Fatal, because after one wrong answer the remaining polls of the row would say nothing
    // useful.
    ASSERT_EQ(told, p.told) << "poll " << i << " at " << p.at_s << " s";
    if (!told) continue;
    std::vector<fs::path> expected;
    for (const std::string& n : p.changed) expected.push_back(folder.path(n));
    // Compares the order of the paths as well as the paths.
    EXPECT_EQ(watch.changed(), expected) << "poll " << i << " at " << p.at_s << " s";
  }
}

// With an interval of 0.25 s, an edit just before the poll at 0.25 makes that poll see new stamps
// and answer false. The poll at 0.5 sees the same stamps again and tells the change, and the one
// at 0.75 has nothing left to tell. After a poll at 0.0, those at 0.1 and 0.2 fall within the
// interval and do not count as the still poll; the one at 0.25 does.
INSTANTIATE_TEST_SUITE_P(
    Stamps, FileWatchTable,
    testing::Values(
        FileWatchCase{"NothingChangedTellsNothing", {"a.yaml"}, {{{}, 0.0, false}, {{}, 0.25, false}, {{}, 0.5, false}}},
        FileWatchCase{"AnEditIsToldOnceAtTheFirstStillPoll",
                      {"a.yaml", "b.yaml"},
                      {{{}, 0.0, false}, {edit("a.yaml"), 0.25, false}, {{}, 0.5, true, {"a.yaml"}}, {{}, 0.75, false}}},
        FileWatchCase{"AFileWrittenInTwoStepsIsOneChange",
                      {"a.yaml"},
                      {{edit("a.yaml", ""), 0.0, false},
                       {edit("a.yaml", "name: whole\n"), 0.25, false},
                       {{}, 0.5, true, {"a.yaml"}},
                       {{}, 0.75, false}}},
        FileWatchCase{"PollsWithinTheIntervalReadNothing",
                      {"a.yaml"},
                      {{edit("a.yaml"), 0.0, false}, {{}, 0.1, false}, {{}, 0.2, false}, {{}, 0.25, true, {"a.yaml"}}}},
        FileWatchCase{"ADeletedFileIsAChange",
                      {"a.yaml", "b.yaml"},
                      {{erase("b.yaml"), 0.0, false}, {{}, 0.25, true, {"b.yaml"}}, {{}, 0.5, false}}},
        FileWatchCase{"AFileThatAppearsIsAChange",
                      {"a.yaml", "new.yaml"},
                      {{{}, 0.0, false}, {edit("new.yaml"), 0.25, false}, {{}, 0.5, true, {"new.yaml"}}}},
        FileWatchCase{"OnlyTheChangedFilesAreNamedInWatchOrder",
                      {"a.yaml", "b.yaml", "c.yaml"},
                      {{[](Folder& f, engine::FileWatch& w) {
                          // Edited in the opposite order to the watch list, so the expected a, c
                          // can only come from the list and not from the file times.
                          edit("c.yaml")(f, w);
                          edit("a.yaml")(f, w);
                        },
                        0.0, false},
                       {{}, 0.25, true, {"a.yaml", "c.yaml"}}}},
        FileWatchCase{"AFileStillMovingHoldsBackTheWholeChange",
                      {"a.yaml", "b.yaml"},
                      {{edit("a.yaml"), 0.0, false},
                       {edit("b.yaml"), 0.25, false},
                       {{}, 0.5, true, {"a.yaml", "b.yaml"}}}},
        FileWatchCase{"AnUnwatchedFileTellsNothing",
                      {"a.yaml"},
                      {{edit("b.yaml"), 0.0, false}, {{}, 0.25, false}, {{}, 0.5, false}}},
        FileWatchCase{"AFileWatchedLaterIsTakenAsItIsThen",
                      {"a.yaml"},
                      {{edit("b.yaml"), 0.0, false},
                       {rewatch({"a.yaml", "b.yaml"}), 0.25, false},
                       {{}, 0.5, false},
                       {edit("b.yaml", "name: later\n"), 0.75, false},
                       {{}, 1.0, true, {"b.yaml"}}}},
        FileWatchCase{"WatchingMoreKeepsAChangeUnderWay",
                      {"a.yaml"},
                      {{edit("a.yaml"), 0.0, false}, {rewatch({"b.yaml", "a.yaml"}), 0.25, true, {"a.yaml"}}}},
        FileWatchCase{"AFileNoLongerWatchedTellsNothing",
                      {"a.yaml", "b.yaml"},
                      {{rewatch({"a.yaml"}), 0.0, false}, {edit("b.yaml"), 0.25, false}, {{}, 0.5, false}}}),
    CaseName{});

// An editor may empty a file before filling it, so an empty file and a deleted one must have
// different stamps.
TEST(FileStamp, TellsAMissingFileFromAnEmptyOne) {
  Folder folder;
  folder.write("empty.yaml", "");
  const engine::FileStamp empty = engine::stamp_of(folder.path("empty.yaml"));
  EXPECT_TRUE(empty.exists);
  EXPECT_EQ(empty.size, 0u);
  EXPECT_FALSE(engine::stamp_of(folder.path("missing.yaml")).exists);
  EXPECT_NE(empty, engine::stamp_of(folder.path("missing.yaml")));
}

}  // namespace
}  // namespace rh_test
