#include "engine/core/log.h"

namespace engine {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::open_file(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void Log::write(std::string_view prefix, std::string_view line) {
  std::string text;
  text.reserve(prefix.size() + line.size());
  text.append(prefix).append(line);
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  if (file_) {
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
  }
  lines_.push_back(std::move(text));
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::contains(std::string_view fragment) const { return count_containing(fragment) > 0; }

size_t Log::count_containing(std::string_view fragment) const {
  size_t n = 0;
  for (const std::string& line : lines_) n += line.find(fragment) != std::string::npos;
  return n;
}

}  // namespace engine
