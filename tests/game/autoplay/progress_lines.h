#pragma once
// The bot's progress lines in the autoplay tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rh_test {

// The lines one after another, indented, to show in a failure.
inline std::string played(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Each phase is a part of some line, in this order.
inline void expect_phases_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& phases) {
  auto at = lines.begin();
  for (const std::string& phase : phases) {
    at = std::find_if(at, lines.end(), [&](const std::string& l) { return l.find(phase) != std::string::npos; });
    EXPECT_NE(at, lines.end()) << "no '" << phase << "' in order:" << played(lines);
    if (at == lines.end()) break;
  }
}

}  // namespace rh_test
