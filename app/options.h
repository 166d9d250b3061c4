#pragma once
// The command line of rescuehero.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct DumpRequest {
  std::string file;
  double at_seconds = 0.0;  // simulated real time
};

// A PNG of the window's picture at the end of the first frame at or past
// `at_seconds` (in a window only).
struct ScreenshotRequest {
  std::string file;
  double at_seconds = 0.0;  // simulated real time
  // A moment may wait out a passing fade, up to this time (< 0: never waits).
  double wait_until_seconds = -1.0;
};

struct Options {
  bool headless = false;
  std::string data_dir;             // empty: the default data directory
  std::string cache_dir;            // empty: the default cache folder (engine::default_cache_dir)
  std::string scene;                // index or name; empty: the splash screen
  std::vector<std::pair<std::string, int32_t>> sets;
  std::optional<double> seconds;    // stop after this much simulated real time
  bool offline = false;
  uint64_t seed = 0;
  std::string content_dir;          // empty: the shipped content
  bool check_data = false;
  std::string input_file;
  bool autoplay = false;            // headless: a bot plays the rescue level; exit 0 on the complete panel
  bool autoplay_watch = false;      // the bot watches the cut scenes and answers the call instead of skipping
  int autoplay_levels = 1;          // levels the bot plays in a row, pressing Next on each complete panel
  std::vector<DumpRequest> dumps;
  std::vector<ScreenshotRequest> screenshots;
  bool fixed_frames = false;        // in a window: fixed 1/60 s frames, as the bot plays
  bool draw_shots_only = false;     // with fixed frames: draw only the frames a screenshot keeps
  bool frame_stats = false;         // in a window: print frame time percentiles and peak memory at the end
  double frame_stats_from = 0.0;    // simulated real seconds: frames before are not counted
  // In a window with --autoplay: a screenshot into this folder after each
  // step the bot begins and at the outcome panel; the frames between are
  // neither drawn nor paced, so a whole level takes about its headless time.
  std::string screenshot_steps_dir;
  // In a window: when a content file the running scene read changes, the
  // scene is checked and loads again, or its problems are shown (content_watch.h).
  bool watch = false;
  // With --watch: a screenshot into this folder a moment after each reload,
  // refused change or change of pictures (NN-reloaded.png, NN-refused.png,
  // NN-pictures.png).
  std::string screenshot_on_reload_dir;
  int window_width = 1280;          // window points, > 0
  int window_height = 720;
  bool help = false;
};

// Parses argv; on a bad argument returns false and a one-line `error`.
bool parse_options(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

}  // namespace app
