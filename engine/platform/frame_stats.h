#pragma once
// FrameStats: how long the window's frames took, for --frame-stats and the
// frame-rate benchmark (bench/window_fps.sh).
//
// Each frame gives two times: `frame` from one shown frame to the next (what
// the player sees, pacing included) and `work` the part spent simulating and
// drawing, up to the end of the buffer swap but without any pacing sleep (a
// software renderer draws in the swap), which tells what frame rate the
// machine could reach. Where the swap itself waits for the display (vsync
// honoured), that wait is in `work` too: measure without vsync, as under Xvfb.
//
// The frames of a warm-up (the first seconds, while shaders are compiled and
// pictures uploaded as they first show) are counted apart: the percentiles
// are the steady play's, and the report names the warm-up's slowest frame.
// Samples go into storage reserved up front, so recording allocates nothing
// in a steady frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  struct Summary {
    size_t frames = 0;
    double p50_ms = 0, p90_ms = 0, p99_ms = 0, max_ms = 0, mean_ms = 0;
  };

  explicit FrameStats(size_t expected_frames = 4096, double warm_up_seconds = 0.0);

  // One frame; those that end within the warm-up are only counted.
  void add(double frame_seconds, double work_seconds);
  size_t size() const { return frame_s_.size(); }  // after the warm-up
  size_t warm_up_frames() const { return warm_up_frames_; }

  Summary frames() const { return summarise(frame_s_); }
  Summary work() const { return summarise(work_s_); }

  // Nearest-rank percentile (`percent` in 0..100) of `samples`, in the
  // samples' unit; 0 for none.
  static double percentile(std::vector<double> samples, double percent);
  static Summary summarise(const std::vector<double>& seconds);

  // One line for the log and the benchmark:
  // "frame-stats: 600 frames; frame ms p50 16.7 p90 ... max ...; work ms ...; VmHWM 123456 kB", with
  // a warm-up "frame-stats: 600 frames after a 2.0 s warm-up (118 frames, slowest 220.30 ms); frame ms ..."
  std::string report(int64_t peak_resident_kb) const;

 private:
  std::vector<double> frame_s_;
  std::vector<double> work_s_;
  double warm_up_s_ = 0.0;
  double elapsed_s_ = 0.0;
  size_t warm_up_frames_ = 0;
  double warm_up_slowest_s_ = 0.0;
};

// The process's peak resident memory (VmHWM of /proc/self/status) in kB; -1
// where there is no such file.
int64_t peak_resident_kb();

}  // namespace engine
