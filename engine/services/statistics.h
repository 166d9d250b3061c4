#pragma once
// Usage statistics: named events appended as JSON lines to `events.jsonl` in
// the data directory, one object per line, flushed line by line:
//   {"event":"LevelStart","time":12.5}
// `time` is the frame time of the clock the app sets, in seconds. The
// service only sends; whether to send (reachability, ready) is the sender's
// rule.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class Statistics {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  explicit Statistics(Log& log);
  ~Statistics();
  Statistics(const Statistics&) = delete;
  Statistics& operator=(const Statistics&) = delete;

  // Appends to `data_dir/events.jsonl`, creating the directory if needed;
  // false, with a logged error, when the file cannot be opened.
  bool open(const std::filesystem::path& data_dir);
  void close();
  bool is_open() const { return file_ != nullptr; }

  // The time stamped on events, in seconds; 0 until a clock is set.
  void set_clock(std::function<double()> frame_time);

  // The service's own set-up: it becomes ready once collection is enabled.
  // A later call with collection disabled does not take readiness back.
  void initialise(bool collection_enabled);
  bool ready() const { return ready_; }

  void log_event(std::string_view name);
  // The names sent this run, in order.
  const std::vector<std::string>& sent() const { return sent_; }

 private:
  Log& log_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::function<double()> clock_;
  bool ready_ = false;
  std::vector<std::string> sent_;
  std::string line_;  // reused for every event
};

}  // namespace engine
