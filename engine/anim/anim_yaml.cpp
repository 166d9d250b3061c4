/*
 * Wraps yaml-cpp for the animation file readers: parse_file() fetches the text and hands it to
 * parse(), and the typed helpers then check and convert single nodes of the tree. Helpers that
 * reject a node go through error(), which adds an entry with the reader's file name and the node's
 * line to the shared problem list. They return false then, and the caller decides whether to read
 * on. Results are built in locals or assigned last, so a failed conversion does not leave half a
 * value in `out`.
 */
#include "engine/anim/anim_yaml.h"

#include <charconv>

#include "engine/core/document.h"
#include "engine/scene/source_file.h"

namespace engine {

bool AnimYamlReader::parse(const std::string& text, YAML::Node& out) {
  try {
    out = load_yaml(text);
    return true;
  } catch (const YAML::Exception& e) {
    problems_.push_back(yaml_problem(e, file_));
  }
  return false;
}

// The && matters: text that could not be read is not parsed, so a refused file gives no second,
// misleading YAML problem.
bool AnimYamlReader::parse_file(const ContentRoot& root, const std::filesystem::path& path, YAML::Node& out) {
  std::string text;
  return read_content_text(root, path, file_, text, problems_) && parse(text, out);
}

void AnimYamlReader::error(const YAML::Node& at, const std::string& message) {
  problems_.push_back({file_, line_of(at), message});
}

bool AnimYamlReader::map(const YAML::Node& n, const char* what) {
  if (n.IsMap()) return true;
  error(n, std::string("expected ") + what + " (a map)");
  return false;
}

bool AnimYamlReader::list(const YAML::Node& n, const char* what) {
  if (n.IsSequence()) return true;
  error(n, std::string("expected ") + what + " (a list)");
  return false;
}

// Reports and carries on, so one pass over the map finds several misspelt keys. A key that is
// itself a list or map is compared, and shown, as an empty name.
void AnimYamlReader::known_keys(const YAML::Node& m, std::initializer_list<std::string_view> known, const char* where) {
  for (const auto& kv : m) {
    const std::string key = kv.first.IsScalar() ? kv.first.Scalar() : std::string();
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    if (ok) continue;
    std::string allowed;
    for (std::string_view k : known) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
    error(kv.first, "unknown key '" + key + "' in " + where + " (" + allowed + ")");
  }
}

bool AnimYamlReader::number(const YAML::Node& n, float& out) {
  if (n.IsScalar()) {
    const std::string& s = n.Scalar();
    const char* first = s.data();
    const char* last = first + s.size();
    // std::from_chars takes no leading plus, so it is stepped over here; a lone "+" then leaves an
    // empty range and is refused below.
    if (first != last && *first == '+') ++first;
    float v = 0.f;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && ptr == last && first != last) {
      out = v;
      return true;
    }
  }
  error(n, "expected a number" + (n.IsScalar() ? ", got '" + n.Scalar() + "'" : std::string()));
  return false;
}

bool AnimYamlReader::integer(const YAML::Node& n, int32_t& out) {
  if (n.IsScalar()) {
    const std::string& s = n.Scalar();
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole text must be used up: for "3.0" parsing stops at the dot, so ptr is not last and
    // the value is refused. Numbers beyond int32_t fail through ec.
    if (ec == std::errc() && ptr == last && first != last) {
      out = v;
      return true;
    }
  }
  error(n, "expected a whole number" + (n.IsScalar() ? ", got '" + n.Scalar() + "'" : std::string()));
  return false;
}

bool AnimYamlReader::flag(const YAML::Node& n, bool& out) {
  // Only these two exact spellings count; "yes" or "True" is a problem.
  if (n.IsScalar() && (n.Scalar() == "true" || n.Scalar() == "false")) {
    out = n.Scalar() == "true";
    return true;
  }
  error(n, "expected true or false" + (n.IsScalar() ? ", got '" + n.Scalar() + "'" : std::string()));
  return false;
}

bool AnimYamlReader::text(const YAML::Node& n, std::string& out) {
  if (n.IsNull()) {
    out.clear();
    return true;
  }
  if (n.IsScalar()) {
    out = n.Scalar();
    return true;
  }
  error(n, "expected a text");
  return false;
}

bool AnimYamlReader::vec3(const YAML::Node& n, Vec3& out) {
  if (!n.IsSequence() || n.size() != 3) {
    error(n, "expected a list of 3 numbers");
    return false;
  }
  // Filled apart from `out`, so a bad third number does not leave the first two behind.
  Vec3 v{0.f};
  for (int i = 0; i < 3; ++i)
    if (!number(n[i], v[i])) return false;
  out = v;
  return true;
}

}  // namespace engine
