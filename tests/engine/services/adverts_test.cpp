/*
 * Checks that each request for an interstitial adds one entry to the kept list and one line to the
 * log, in the order of the calls.
 */
#include "engine/services/adverts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Adverts;
using engine::Log;

TEST(Adverts, EachInterstitialRequestIsLoggedAndKeptInOrder) {
  struct Case {
    void (Adverts::*show)();
    const char* request;
  };
  // The pause request comes a second time at the end, so dropping repeated requests would fail.
  const Case cases[] = {
      {&Adverts::show_pause_interstitial, "pause interstitial"},
      {&Adverts::show_fail_or_success_interstitial, "fail or success interstitial"},
      {&Adverts::show_exit_interstitial, "exit interstitial"},
      {&Adverts::show_pause_interstitial, "pause interstitial"},
  };
  Log log;
  Adverts adverts(log);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    (adverts.*c.show)();
    expected.emplace_back(c.request);
    EXPECT_EQ(adverts.requests(), expected);
    // Must stop on failure, because the next line reads the last log entry.
    ASSERT_EQ(log.lines().size(), expected.size());
    EXPECT_EQ(log.lines().back(), std::string("advert: ") + c.request);
  }
}

}  // namespace
