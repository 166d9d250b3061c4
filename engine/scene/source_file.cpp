/*
 * Leads from a content path written in a file to its parsed Document. The path is checked as text
 * first and then by ContentRoot::confine; reading goes through the root too. Refusals and YAML
 * exceptions come back as an error text or a Problem, next to an empty path or false.
 */
#include "engine/scene/source_file.h"

namespace engine {

namespace fs = std::filesystem;

std::string refused_content_path(const std::string& written, ContentRoot::Refusal why) {
  const std::string quoted = "'" + written + "'";
  if (why == ContentRoot::Refusal::missing) return "no content file " + quoted;
  return "content path " + quoted + " " + ContentRoot::describe(why);
}

fs::path resolve_content_file(const ContentRoot& root, const std::string& relative, std::string& error) {
  const std::string quoted = "'" + relative + "'";
  const fs::path written(relative);
  if (relative.empty()) {
    error = "empty content path";
    return {};
  }
  // Must come before the join below: operator/ with an absolute right-hand side would replace the
  // root path instead of extending it.
  if (written.is_absolute() || written.has_root_name() || written.has_root_directory()) {
    error = "content path " + quoted + " is absolute: it must be relative to the content root";
    return {};
  }
  // Folds inner '..' steps: 'a/../b.yaml' becomes 'b.yaml' and passes, while 'a/../../b.yaml'
  // becomes '../b.yaml' and is refused. This works on the text alone; links are not followed here.
  const fs::path normal = written.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") {
    error = "content path " + quoted + " leaves the content root";
    return {};
  }
  // The match is exact, so 'a.yml' and 'a.YAML' are refused.
  if (normal.extension() != ".yaml") {
    error = "content path " + quoted + " is not a .yaml file";
    return {};
  }
  ContentRoot::Refusal why;
  fs::path real = root.confine(root.path() / normal, why);
  if (real.empty()) error = refused_content_path(relative, why);
  return real;
}

bool read_content_text(const ContentRoot& root, const fs::path& file, const std::string& label, std::string& out,
                       Problems& problems) {
  ContentRoot::Refusal why;
  if (root.read(file, out, why)) return true;
  problems.push_back({label, 0, ContentRoot::describe(why)});
  return false;
}

Problem yaml_problem(const YAML::Exception& e, const std::string& label) {
  return {label, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg};
}

bool parse_content_text(std::string text, const std::string& label, Document& out, Problems& problems) {
  try {
    out = Document::parse(std::move(text));
    return true;
  } catch (const YAML::Exception& e) {
    problems.push_back(yaml_problem(e, label));
  }
  return false;
}

bool read_content_document(const ContentRoot& root, const fs::path& file, const std::string& label, Document& out,
                           Problems& problems) {
  std::string text;
  // Parsing runs only after a successful read, so a refused file adds one problem, not a second
  // for empty text.
  return read_content_text(root, file, label, text, problems) && parse_content_text(std::move(text), label, out, problems);
}

}  // namespace engine
