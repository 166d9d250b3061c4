/*
 * Compares file stamps between polls and tells of a change once two polls in a row agree. Each
 * file has two stamps: the one last looked at, renewed at every poll, and the one last told,
 * renewed only on a report. One file still changing holds back the report for all.
 */
#include "engine/core/file_watch.h"

#include <chrono>
#include <limits>
#include <map>
#include <set>

namespace engine {

namespace fs = std::filesystem;

// If only the time or the size cannot be read, that field stays 0 and the file still counts as
// existing.
FileStamp stamp_of(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return {};
  FileStamp stamp;
  stamp.exists = true;
  const fs::file_time_type modified = fs::last_write_time(file, ec);
  if (!ec)
    stamp.modified_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
  if (fs::is_regular_file(status)) {
    const uintmax_t size = fs::file_size(file, ec);
    if (!ec) stamp.size = size;
  }
  return stamp;
}

// Minus infinity lets the first poll look whatever the clock says.
FileWatch::FileWatch(double interval_s)
    : interval_s_(interval_s > 0.0 ? interval_s : kDefaultIntervalS),
      next_poll_s_(-std::numeric_limits<double>::infinity()) {}

void FileWatch::watch(std::vector<fs::path> files) {
  std::map<fs::path, Watched> known;
  for (size_t i = 0; i < files_.size(); ++i) known.emplace(files_[i], stamps_[i]);
  std::set<fs::path> listed;
  files_.clear();
  stamps_.clear();
  for (fs::path& file : files) {
    if (!listed.insert(file).second) continue;
    auto it = known.find(file);
    if (it != known.end()) {
      stamps_.push_back(it->second);
    } else {
      const FileStamp now = stamp_of(file);
      stamps_.push_back({now, now});
    }
    files_.push_back(std::move(file));
  }
}

bool FileWatch::poll(double now_s) {
  if (now_s < next_poll_s_) return false;
  // Counted from now, so a late call is not followed by catch-up polls.
  next_poll_s_ = now_s + interval_s_;
  bool moving = false, differs = false;
  for (size_t i = 0; i < files_.size(); ++i) {
    const FileStamp now = stamp_of(files_[i]);
    Watched& w = stamps_[i];
    // A file saved once is moving at the next poll and told at the one after.
    if (now != w.seen) moving = true;
    w.seen = now;
    if (now != w.settled) differs = true;
  }
  // Anything still moving waits for the next poll, the whole change with it.
  if (moving || !differs) return false;
  changed_.clear();
  for (size_t i = 0; i < files_.size(); ++i) {
    Watched& w = stamps_[i];
    if (w.seen == w.settled) continue;
    changed_.push_back(files_[i]);
    w.settled = w.seen;
  }
  return true;
}

}  // namespace engine
