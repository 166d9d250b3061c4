#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/frame_stats.h"

namespace engine {
namespace {

TEST(FrameStats, PercentilesAreNearestRank) {
  // 1..100 in a shuffled order: the p-th percentile is p itself.
  std::vector<double> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back((i * 37) % 100 + 1);
  struct Case {
    const char* name;
    std::vector<double> samples;
    double percent;
    double expected;
  };
  const Case cases[] = {
      {"median of a hundred", hundred, 50, 50},
      {"p90 of a hundred", hundred, 90, 90},
      {"p99 of a hundred", hundred, 99, 99},
      {"p100 is the largest", hundred, 100, 100},
      {"p0 is the smallest", hundred, 0, 1},
      {"one sample is every percentile", {7.5}, 99, 7.5},
      {"p50 of two is the lower", {4, 2}, 50, 2},
      {"p51 of two is the higher", {4, 2}, 51, 4},
      {"none reads zero", {}, 50, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(FrameStats::percentile(c.samples, c.percent), c.expected) << c.name;
}

TEST(FrameStats, SummariesKeepFrameAndWorkApartInMilliseconds) {
  FrameStats stats(8);
  // Nine frames of 16 ms (4 ms of work) and one stall of 100 ms (90 ms of work).
  for (int i = 0; i < 9; ++i) stats.add(0.016, 0.004);
  stats.add(0.100, 0.090);
  const FrameStats::Summary frames = stats.frames();
  EXPECT_EQ(frames.frames, 10u);
  EXPECT_NEAR(frames.p50_ms, 16.0, 1e-9);
  EXPECT_NEAR(frames.p90_ms, 16.0, 1e-9);
  EXPECT_NEAR(frames.p99_ms, 100.0, 1e-9);
  EXPECT_NEAR(frames.max_ms, 100.0, 1e-9);
  EXPECT_NEAR(frames.mean_ms, 24.4, 1e-9);
  const FrameStats::Summary work = stats.work();
  EXPECT_NEAR(work.p50_ms, 4.0, 1e-9);
  EXPECT_NEAR(work.max_ms, 90.0, 1e-9);

  const std::string line = stats.report(12345);
  EXPECT_EQ(line.rfind("frame-stats: 10 frames; frame ms p50 16.00 p90 16.00 p99 100.00 max 100.00", 0), 0u) << line;
  EXPECT_NE(line.find("work ms p50 4.00"), std::string::npos) << line;
  EXPECT_NE(line.find("VmHWM 12345 kB"), std::string::npos) << line;
}

TEST(FrameStats, TheWarmUpIsCountedApartFromTheSteadyFrames) {
  FrameStats stats(8, 1.0);
  // A 400 ms start and twenty frames of 20 ms (0.8 s), then 16 ms frames:
  // the twelfth of those ends at 0.992 s, in the warm-up; the rest count.
  stats.add(0.400, 0.390);
  for (int i = 0; i < 20; ++i) stats.add(0.020, 0.018);
  for (int i = 0; i < 20; ++i) stats.add(0.016, 0.010);
  EXPECT_EQ(stats.warm_up_frames(), 33u);
  EXPECT_EQ(stats.size(), 8u);
  EXPECT_NEAR(stats.frames().max_ms, 16.0, 1e-9);
  EXPECT_NEAR(stats.work().max_ms, 10.0, 1e-9);
  const std::string line = stats.report(1);
  EXPECT_EQ(line.rfind("frame-stats: 8 frames after a 1.0 s warm-up (33 frames, slowest 400.00 ms); frame ms p50 16.00", 0),
            0u)
      << line;
}

TEST(FrameStats, ThePeakResidentMemoryIsReadFromTheSystem) {
  // This process holds at least its own code and the test framework.
  EXPECT_GT(peak_resident_kb(), 1000);
}

}  // namespace
}  // namespace engine
