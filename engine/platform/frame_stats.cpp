/*
 * Gathers frame durations and condenses them into percentiles for a one-line report. add keeps a
 * running clock that sends each frame either to the warm-up counters or to the two sample lists,
 * which grow together, so one index means the same frame in both. Summaries are worked out afresh
 * from those lists on request. The peak memory figure is read separately and handed to report by
 * its caller.
 */
#include "engine/platform/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>

namespace engine {

FrameStats::FrameStats(size_t expected_frames, double warm_up_seconds) : warm_up_s_(warm_up_seconds) {
  // A longer run still works, but the lists then reallocate while recording.
  frame_s_.reserve(expected_frames);
  work_s_.reserve(expected_frames);
}

void FrameStats::add(double frame_seconds, double work_seconds) {
  elapsed_s_ += frame_seconds;
  // The clock already includes this frame, so one that crosses the limit is a steady sample: with
  // a 2.0 s warm-up, 1.99 s plus a 0.02 s frame gives 2.01 s and is kept.
  if (elapsed_s_ <= warm_up_s_) {
    ++warm_up_frames_;
    warm_up_slowest_s_ = std::max(warm_up_slowest_s_, frame_seconds);
    return;
  }
  frame_s_.push_back(frame_seconds);
  work_s_.push_back(work_seconds);
}

// Takes a copy because the selection below reorders the samples.
double FrameStats::percentile(std::vector<double> samples, double percent) {
  if (samples.empty()) return 0.0;
  const double p = std::clamp(percent, 0.0, 100.0);
  // Nearest rank: the smallest sample with at least p % of them at or below it.
  const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
  // For 50 % of 5 samples the rank is ceil(2.5) = 3, so index 2. At 0 % the rank is 0 and the
  // smallest sample is used.
  const size_t index = rank == 0 ? 0 : rank - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

FrameStats::Summary FrameStats::summarise(const std::vector<double>& seconds) {
  Summary s;
  s.frames = seconds.size();
  // Leaves all figures at zero; the maximum and the mean below need at least one sample.
  if (seconds.empty()) return s;
  s.p50_ms = percentile(seconds, 50) * 1000.0;
  s.p90_ms = percentile(seconds, 90) * 1000.0;
  s.p99_ms = percentile(seconds, 99) * 1000.0;
  s.max_ms = *std::max_element(seconds.begin(), seconds.end()) * 1000.0;
  s.mean_ms = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size()) * 1000.0;
  return s;
}

std::string FrameStats::report(int64_t peak_resident_kb) const {
  // The rate comes from the mean, so 20 ms gives 50.0 fps; a zero mean prints 0.0 instead of
  // dividing.
  auto part = [](const char* name, const Summary& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%s ms p50 %.2f p90 %.2f p99 %.2f max %.2f (mean %.2f, %.1f fps)", name,
                  s.p50_ms, s.p90_ms, s.p99_ms, s.max_ms, s.mean_ms, s.mean_ms > 0 ? 1000.0 / s.mean_ms : 0.0);
    return std::string(text);
  };
  std::string warm_up;
  if (warm_up_s_ > 0.0) {
    char text[120];
    std::snprintf(text, sizeof text, " after a %.1f s warm-up (%zu frames, slowest %.2f ms)", warm_up_s_,
                  warm_up_frames_, warm_up_slowest_s_ * 1000.0);
    warm_up = text;
  }
  return "frame-stats: " + std::to_string(size()) + " frames" + warm_up + "; " + part("frame", frames()) + "; " +
         part("work", work()) + "; VmHWM " + std::to_string(peak_resident_kb) + " kB";
}

int64_t peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Searching backwards from position 0 tests only the line's start.
    if (line.rfind("VmHWM:", 0) != 0) continue;
    // Skips the 6 characters of "VmHWM:"; strtoll passes over the blanks and stops at the unit.
    return std::strtoll(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace engine
