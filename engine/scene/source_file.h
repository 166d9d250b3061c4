#pragma once
// A content file as parsed for one load.
#include <filesystem>
#include <string>

#include "engine/core/document.h"
#include "engine/scene/problems.h"

namespace engine {

struct SourceFile {
  std::filesystem::path path;  // absolute
  std::string label;           // its name in problems, e.g. "content/parts/city/block.yaml"
  Document document;           // one null node when it did not parse
  Problems problems;           // why it did not parse
};

// Where a content path written in a file leads: `relative` is relative to the
// content root `root` and must stay inside it; `real_root` is the root's
// canonical path (empty when it has none). Returns the file's canonical path,
// or an empty path with the reason in `error` when the path is absolute,
// leaves the root (also through a link), is not a .yaml file, is missing, or
// is not a regular file.
std::filesystem::path resolve_content_file(const std::filesystem::path& root, const std::filesystem::path& real_root,
                                           const std::string& relative, std::string& error);

}  // namespace engine
