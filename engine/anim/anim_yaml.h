#pragma once
// Reading animation files (clips, controllers): small helpers over yaml-cpp
// that turn every mistake into a `file:line: message` problem and leave the
// value untouched, so a reader can go on and report everything at once.
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/content_root.h"
#include "engine/core/math.h"
#include "engine/scene/problems.h"

namespace engine {

class AnimYamlReader {
 public:
  AnimYamlReader(std::string file, Problems& problems) : file_(std::move(file)), problems_(problems) {}

  const std::string& file() const { return file_; }
  Problems& problems() { return problems_; }

  // Parses a whole document; false (with a problem) when it is not YAML.
  bool parse(const std::string& text, YAML::Node& out);
  // The same for a file of the content root; false (with a problem) when the
  // root refuses it (content_root.h) too.
  bool parse_file(const ContentRoot& root, const std::filesystem::path& path, YAML::Node& out);

  void error(const YAML::Node& at, const std::string& message);

  bool map(const YAML::Node& n, const char* what);
  bool list(const YAML::Node& n, const char* what);
  // Reports every key of `map` not among `known`.
  void known_keys(const YAML::Node& map, std::initializer_list<std::string_view> known, const char* where);

  bool number(const YAML::Node& n, float& out);
  bool integer(const YAML::Node& n, int32_t& out);
  bool flag(const YAML::Node& n, bool& out);
  bool text(const YAML::Node& n, std::string& out);
  bool vec3(const YAML::Node& n, Vec3& out);

  static int line_of(const YAML::Node& n) { return n.Mark().is_null() ? 0 : n.Mark().line + 1; }

 private:
  std::string file_;
  Problems& problems_;
};

}  // namespace engine
