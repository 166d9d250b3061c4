// The game's rule for usage-statistics events: sent only while the device is
// online and the service is ready, never queued; a number follows the name
// directly.
#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/progress/statistics_events.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::GameWorld;

// Sends events through game::send_statistics_event and checks the return value, the service's
// sent() list and, in some tests, the lines of the events file. Each test builds its own GameWorld
// and sets the device and the service before the first send, because the outcome is decided at the
// moment of the call. event_lines splits the file's text at newlines: an empty file gives an empty
// vector, and a newline at the very end adds no extra entry.
std::vector<std::string> event_lines(GameWorld& g) {
  std::vector<std::string> lines;
  std::istringstream in(g.events_file());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The four rows cover both flags in both states. The expected result is spelled out in each row
// and not computed from offline and ready, so the test does not repeat the rule it checks.
struct RuleCase {
  std::string name;
  bool offline;
  bool ready;
  bool sends;
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressStatisticsRule : public testing::TestWithParam<RuleCase> {};

TEST_P(ProgressStatisticsRule, SendsOnlyOnlineAndReady) {
  const RuleCase& c = GetParam();
  GameWorld g;
  g.services.device.set_offline(c.offline);
  if (c.ready) g.services.statistics.initialise(true);

  EXPECT_EQ(game::send_statistics_event(g.world, "Menu_Play"), c.sends);
  EXPECT_EQ(game::send_statistics_event(g.world, "Selected_Level", 13), c.sends);

  const std::vector<std::string> expected =
      c.sends ? std::vector<std::string>{"Menu_Play", "Selected_Level13"} : std::vector<std::string>{};
  EXPECT_EQ(g.services.statistics.sent(), expected);
  const std::vector<std::string> lines = event_lines(g);
  // This must stop the test on a mismatch: the loop below indexes expected by the position in
  // lines, so a longer file would read past its end.
  ASSERT_EQ(lines.size(), expected.size());
  // The quotes around the name make the match exact: a line carrying "Selected_Level" alone does
  // not pass for "Selected_Level13".
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find("\"event\":\"" + expected[i] + "\""), std::string::npos) << lines[i];
}

INSTANTIATE_TEST_SUITE_P(, ProgressStatisticsRule,
                         testing::Values(RuleCase{"OnlineAndReady", false, true, true},
                                         RuleCase{"Offline", true, true, false},
                                         RuleCase{"NotReady", false, false, false},
                                         RuleCase{"OfflineAndNotReady", true, false, false}),
                         rh_test::CaseName());

TEST(ProgressStatistics, NothingIsKeptForLater) {
  GameWorld g;
  g.services.device.set_offline(true);
  g.services.statistics.initialise(true);
  EXPECT_FALSE(game::send_statistics_event(g.world, "Exit"));
  g.services.device.set_offline(false);
  // The second event has another name, so a late delivery of "Exit" would show up as an extra
  // entry in sent() and as a second line in the file.
  EXPECT_TRUE(game::send_statistics_event(g.world, "Exit_No"));
  EXPECT_EQ(g.services.statistics.sent(), std::vector<std::string>{"Exit_No"});
  EXPECT_EQ(event_lines(g).size(), 1u);
}

// The rows include the number 0, which is still appended: "Start_JungleModeLevel" with 0 becomes
// "Start_JungleModeLevel0", so 0 cannot be used to mean "no number".
struct NumberCase {
  std::string name;
  std::string event;
  int number;
  std::string sent;
  friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressStatisticsNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ProgressStatisticsNumbers, FollowTheNameDirectly) {
  const NumberCase& c = GetParam();
  GameWorld g;
  g.services.statistics.initialise(true);
  EXPECT_TRUE(game::send_statistics_event(g.world, c.event, c.number));
  EXPECT_EQ(g.services.statistics.sent(), std::vector<std::string>{c.sent});
}

INSTANTIATE_TEST_SUITE_P(
    , ProgressStatisticsNumbers,
    testing::Values(NumberCase{"JungleLevel0", "Start_JungleModeLevel", 0, "Start_JungleModeLevel0"},
                    NumberCase{"StuntListIndex", "Selected_Level", 23, "Selected_Level23"},
                    NumberCase{"LastStuntLevel", "Next_StuntModeLevel", 14, "Next_StuntModeLevel14"},
                    NumberCase{"Mode", "Selected_Mode", 2, "Selected_Mode2"}),
    rh_test::CaseName());

}  // namespace
