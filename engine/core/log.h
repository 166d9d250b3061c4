#pragma once
// The debug log: lines to standard error and to a file, the recent ones kept
// in memory so tests and the inspector can read them.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view line) { write("", line); }
  void error(std::string_view line) { write("error: ", line); }

  void set_echo(bool to_stderr) { echo_ = to_stderr; }
  // Appends every later line to this file; false when it cannot be opened.
  bool open_file(const std::filesystem::path& path);

  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  size_t count_containing(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  void write(std::string_view prefix, std::string_view line);

  static constexpr size_t kKeptLines = 20000;
  std::deque<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = false;
};

}  // namespace engine
