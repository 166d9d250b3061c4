#pragma once
// FileWatch: notices when files on disk change, cheaply enough to ask every
// frame. It looks only at polls spaced `interval_s` apart (a steady clock's
// seconds, given by the caller), and at a poll only at each file's stamp:
// whether it exists, its modification time and its size. A change is told
// once its stamps have stayed the same for one whole poll, so a file an
// editor writes in two steps (cut to nothing, then filled) is one change,
// told after the second step.
//
//   FileWatch watch;
//   watch.watch({scene, part});
//   if (watch.poll(clock_s)) reload(watch.changed());
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct FileStamp {
  bool exists = false;
  int64_t modified_ns = 0;  // the file's modification time, ns since the file clock's epoch
  uintmax_t size = 0;       // bytes (a folder's: 0)
  bool operator==(const FileStamp&) const = default;
};

// The stamp of `file` now; a file that cannot be read counts as absent.
FileStamp stamp_of(const std::filesystem::path& file);

class FileWatch {
 public:
  static constexpr double kDefaultIntervalS = 0.25;

  explicit FileWatch(double interval_s = kDefaultIntervalS);

  // Watches exactly `files` (each once) from now on. A file watched before
  // keeps what is known of it, a change under way included; a new one is
  // taken as it is now.
  void watch(std::vector<std::filesystem::path> files);
  const std::vector<std::filesystem::path>& files() const { return files_; }

  // True when a poll at `now_s` would look at the files.
  bool due(double now_s) const { return now_s >= next_poll_s_; }
  // True once for each change that has settled: at a poll `now_s` at least
  // the interval after the last one, the stamps are those of the poll before
  // and differ from the ones last told. Between polls it reads nothing.
  bool poll(double now_s);
  // The files of the change the last true poll told of, in watch order.
  const std::vector<std::filesystem::path>& changed() const { return changed_; }

 private:
  struct Watched {
    FileStamp seen;     // at the last poll
    FileStamp settled;  // as last told (or as first watched)
  };

  double interval_s_;
  double next_poll_s_;
  std::vector<std::filesystem::path> files_;
  std::vector<Watched> stamps_;  // by index in files_
  std::vector<std::filesystem::path> changed_;
};

}  // namespace engine
