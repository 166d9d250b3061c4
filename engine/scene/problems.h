#pragma once
// A problem in content, reported as `file:line: message`.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Problem {
  std::string file;
  int line = 0;  // 1-based; 0 when the problem has no line
  std::string message;

  // One line whatever the content quoted in it: control characters (a key
  // with a newline in it) are written as \xNN.
  std::string to_string() const {
    const std::string text =
        file.empty() ? message
                     : (line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message);
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
      if (c >= 0x20 && c != 0x7f) {
        out += static_cast<char>(c);
        continue;
      }
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    return out;
  }
};

using Problems = std::vector<Problem>;

// Adds problems to a list, each once: the same fault met again (in a file
// instanced many times) is not repeated.
class ProblemSink {
 public:
  explicit ProblemSink(Problems& out) : out_(out) {}
  void add(Problem problem) {
    if (seen_.insert(problem.to_string()).second) out_.push_back(std::move(problem));
  }
  void add(const std::string& file, int line, std::string message) { add(Problem{file, line, std::move(message)}); }

 private:
  Problems& out_;
  std::set<std::string> seen_;
};

}  // namespace engine
