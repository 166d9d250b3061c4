#include "engine/scene/source_file.h"

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {
// True when `inner` is `outer` or below it (both canonical).
bool inside(const fs::path& inner, const fs::path& outer) {
  auto [stop, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  (void)rest;
  return stop == outer.end();
}
}  // namespace

fs::path resolve_content_file(const fs::path& root, const fs::path& real_root, const std::string& relative,
                              std::string& error) {
  const std::string quoted = "'" + relative + "'";
  const fs::path written(relative);
  if (relative.empty()) {
    error = "empty content path";
    return {};
  }
  if (written.is_absolute() || written.has_root_name() || written.has_root_directory()) {
    error = "content path " + quoted + " is absolute: it must be relative to the content root";
    return {};
  }
  const fs::path normal = written.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") {
    error = "content path " + quoted + " leaves the content root";
    return {};
  }
  if (normal.extension() != ".yaml") {
    error = "content path " + quoted + " is not a .yaml file";
    return {};
  }
  const fs::path file = root / normal;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    error = "no content file " + quoted;
    return {};
  }
  if (fs::is_directory(status)) {
    error = "content path " + quoted + " is a folder, not a file";
    return {};
  }
  if (!fs::is_regular_file(status)) {
    error = "content path " + quoted + " is not a regular file";
    return {};
  }
  std::error_code file_ec;
  const fs::path real = fs::canonical(file, file_ec);
  if (file_ec || real_root.empty() || !inside(real, real_root)) {
    error = "content path " + quoted + " leads out of the content root";
    return {};
  }
  return real;
}

}  // namespace engine
