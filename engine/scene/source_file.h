#pragma once
// A content file as parsed for one load, and how content files are reached
// and read: every path goes through the content root's gate
// (engine/core/content_root.h).
#include <filesystem>
#include <string>

#include "engine/core/content_root.h"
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
// content root and must stay inside it. Returns the file's canonical path,
// or an empty path with the reason in `error` when the path is absolute,
// leaves the root (also through a link), is not a .yaml file, or is refused
// by the root (missing, a folder, not a regular file, too large).
std::filesystem::path resolve_content_file(const ContentRoot& root, const std::string& relative, std::string& error);

// "content path 'x' leads out of the content root" ("no content file 'x'"
// when it is missing): why the path `written` cannot be read.
std::string refused_content_path(const std::string& written, ContentRoot::Refusal why);

// Reads the file whole through `root`; false, with one problem at `label`
// (e.g. "content/scenes/a.yaml: is not a regular file"), when it is refused.
bool read_content_text(const ContentRoot& root, const std::filesystem::path& file, const std::string& label,
                       std::string& out, Problems& problems);
// A yaml-cpp exception met in content as one problem, at its line.
Problem yaml_problem(const YAML::Exception& e, const std::string& label);
// Parses content text; false, with one problem at `label` and the line of the
// fault, when it is not YAML the reader can take. Never throws.
bool parse_content_text(std::string text, const std::string& label, Document& out, Problems& problems);
// Both.
bool read_content_document(const ContentRoot& root, const std::filesystem::path& file, const std::string& label,
                           Document& out, Problems& problems);

}  // namespace engine
