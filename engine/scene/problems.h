#pragma once
// A problem in content, reported as `file:line: message`.
#include <string>
#include <vector>

namespace engine {

struct Problem {
  std::string file;
  int line = 0;  // 1-based; 0 when the problem has no line
  std::string message;

  std::string to_string() const {
    if (file.empty()) return message;
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
  }
};

using Problems = std::vector<Problem>;

}  // namespace engine
