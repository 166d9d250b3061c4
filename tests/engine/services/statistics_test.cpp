/*
 * Logs events through Statistics and reads back events.jsonl, where each event is one line holding
 * a JSON object with its name and time. The fixture gives each test its own directory, log and
 * Statistics. A test that writes calls open() first, may install a clock with set_clock(), then
 * calls log_event(). The names also collect in memory, where sent() returns them in order.
 */
#include "engine/services/statistics.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Statistics;
using test_support::read_file;
using test_support::TempDir;

// An empty or unreadable file gives no lines. A line break inside an event name is written as an
// escape, so it does not split the event in two here.
std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class StatisticsTest : public ::testing::Test {
 protected:
  fs::path events_file() const { return dir.path() / "events.jsonl"; }

  // Order matters: log must be built before statistics, which takes it, and destruction runs in
  // reverse, so statistics is gone before the directory is removed.
  TempDir dir;
  Log log;
  Statistics statistics{log};
};

TEST_F(StatisticsTest, ReadyOnlyOnceCollectionIsEnabled) {
  EXPECT_FALSE(statistics.ready());
  statistics.initialise(false);
  EXPECT_FALSE(statistics.ready());
  statistics.initialise(true);
  EXPECT_TRUE(statistics.ready());
}

TEST_F(StatisticsTest, EventNamesAreWrittenAsJsonStrings) {
  struct Case {
    std::string name;
    std::string json;
    bool valid_utf8;
  };
  const std::vector<Case> cases = {
      {"LevelStart", R"("LevelStart")", true},
      {"", R"("")", true},
      {"say \"hi\"", R"("say \"hi\"")", true},
      {"back\\slash/and/slash", R"("back\\slash/and/slash")", true},
      {"line\nbreak\ttab\rreturn", R"("line\nbreak\ttab\rreturn")", true},
      {"\b\f", R"("\b\f")", true},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\"", true},
      {std::string("nul\0x", 5), R"("nul\u0000x")", true},
      {"h\xc3\xa9ros \xe2\x9c\x93 \xf0\x9f\x9a\x91", "\"h\xc3\xa9ros \xe2\x9c\x93 \xf0\x9f\x9a\x91\"", true},
      {"bad \xff byte", R"("bad \ufffd byte")", false},
      {"cut \xe2\x9c", R"("cut \ufffd\ufffd")", false},
      {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")", false},
      {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")", false},
  };
  ASSERT_TRUE(statistics.open(dir.path()));
  statistics.set_clock([] { return 1.5; });
  for (const Case& c : cases) statistics.log_event(c.name);

  // Read before closing: every line is flushed as it is sent.
  const std::vector<std::string> lines = lines_of(events_file());
  // Fatal on a mismatch, because the loop below indexes lines by case number.
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], "{\"event\":" + cases[i].json + ",\"time\":1.5}");
    // An independent reader gets the name back.
    if (cases[i].valid_utf8) {
      // YAML's flow syntax accepts these JSON objects. Malformed names are left out because their
      // original bytes were replaced and cannot be read back.
      const YAML::Node event = YAML::Load(lines[i]);
      EXPECT_EQ(event["event"].as<std::string>(), cases[i].name);
      EXPECT_EQ(event["time"].as<double>(), 1.5);
    }
  }
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.name);
  // The names in memory are the raw ones, malformed bytes included.
  EXPECT_EQ(statistics.sent(), names);
}

TEST_F(StatisticsTest, TimeComesFromTheClockInSeconds) {
  struct Case {
    double seconds;
    const char* json;
  };
  // Whole seconds have no decimal point, and a third is written with 16 digits. NaN and infinity
  // have no JSON number, so they become null.
  const Case cases[] = {
      {0.0, "0"},
      {0.5, "0.5"},
      {12.0, "12"},
      {1.0 / 3.0, "0.3333333333333333"},
      {3600.25, "3600.25"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  ASSERT_TRUE(statistics.open(dir.path()));
  double now = 0;
  // Captured by reference, so each log_event() sees the value just assigned; now must outlive the
  // last of those calls.
  statistics.set_clock([&now] { return now; });
  for (const Case& c : cases) {
    now = c.seconds;
    statistics.log_event("Tick");
  }
  const std::vector<std::string> lines = lines_of(events_file());
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], std::string("{\"event\":\"Tick\",\"time\":") + cases[i].json + "}");
}

TEST_F(StatisticsTest, WithoutAClockTimeIsZero) {
  ASSERT_TRUE(statistics.open(dir.path()));
  statistics.log_event("Start");
  EXPECT_EQ(lines_of(events_file()), (std::vector<std::string>{R"({"event":"Start","time":0})"}));
}

TEST_F(StatisticsTest, LaterRunsAppendToTheFile) {
  // Does not exist yet, so open() has to create it.
  const fs::path data_dir = dir.path() / "new";
  ASSERT_TRUE(statistics.open(data_dir));
  statistics.log_event("First");
  statistics.close();
  // A second object stands for the next run: its sent() starts empty and does not take in the
  // lines already in the file.
  Statistics next_run(log);
  ASSERT_TRUE(next_run.open(data_dir));
  next_run.log_event("Second");
  EXPECT_EQ(lines_of(data_dir / "events.jsonl"),
            (std::vector<std::string>{R"({"event":"First","time":0})", R"({"event":"Second","time":0})"}));
  EXPECT_EQ(next_run.sent(), (std::vector<std::string>{"Second"}));
}

}  // namespace
