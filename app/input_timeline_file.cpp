// Reading an input timeline: the file, its YAML and its events. Needs only
// yaml-cpp (tests/fuzz builds it on its own).
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/input_timeline.h"

namespace app {

namespace {

std::string where(const std::string& label, const YAML::Node& n) {
  return label + ":" + std::to_string(n.Mark().line + 1);
}

// A time or a length of time as the timeline takes it: finite, >= 0.
double seconds(const YAML::Node& n, const char* field) {
  const double value = n.as<double>();
  if (!std::isfinite(value) || value < 0)
    throw std::runtime_error(std::string("'") + field + "' must be a finite number of seconds >= 0, got '" +
                             n.Scalar() + "'");
  return value;
}

float stick_axis(float value) {
  if (!std::isfinite(value)) throw std::runtime_error("'joystick' needs finite numbers [x, y]");
  return std::clamp(value, -1.f, 1.f);
}

// The line (1-based) at which the text nests deeper than `limit`, or 0.
// Counts block levels by indentation (and "- - x" on one line) and flow
// levels by brackets outside quotes and comments; a flow bracket or a quote
// opens only where a value starts, so a plain "a[1" is text. Rough on purpose:
// the point is that a file no timeline resembles is refused with its line,
// in one pass, before any reader recurses on it.
int too_deep_at(std::string_view text, int limit) {
  std::vector<int> indents;  // block levels open, by indentation
  int flow = 0;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    // A new line: its indentation, in block context.
    int indent = 0;
    while (i < text.size() && text[i] == ' ') ++indent, ++i;
    if (i >= text.size()) break;
    const bool blank = text[i] == '\n' || text[i] == '#' || text[i] == '\r';
    int compact = 0;
    if (!blank && flow == 0) {
      while (!indents.empty() && indents.back() > indent) indents.pop_back();
      if (indents.empty() || indents.back() < indent) indents.push_back(indent);
    }
    bool value_starts = true;  // at the start of a line, of a value or of a flow item
    char quote = 0;
    for (; i < text.size() && text[i] != '\n'; ++i) {
      const char c = text[i];
      if (quote) {
        if (quote == '"' && c == '\\') ++i;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
        while (i < text.size() && text[i] != '\n') ++i;
        break;
      }
      if (c == ' ' || c == '\t') continue;
      if (value_starts && flow == 0 && (c == '-' || c == '?') &&
          (i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\n')) {
        ++compact;
        continue;
      }
      if (value_starts && (c == '\'' || c == '"')) {
        quote = c;
        value_starts = false;
        continue;
      }
      if ((c == '[' || c == '{') && (value_starts || flow > 0)) {
        ++flow;
        value_starts = true;
      } else if ((c == ']' || c == '}') && flow > 0) {
        --flow;
        value_starts = false;
      } else if (c == ':' || (c == ',' && flow > 0)) {
        value_starts = true;
      } else {
        value_starts = false;
      }
      if (static_cast<int>(indents.size()) + compact + flow > limit) return line;
    }
    if (static_cast<int>(indents.size()) + compact + flow > limit) return line;
    if (i < text.size()) ++i;  // the newline
    ++line;
    // A quoted scalar may go on over lines: the rest of it is read as text
    // of the next line, which at worst counts a level too many or too few.
  }
  return 0;
}

// yaml-cpp's message as one line: it may quote the character at fault, a
// newline or another control character among them.
std::string one_line(const std::string& message) {
  std::string out;
  for (const unsigned char c : message) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out;
}

}  // namespace

bool InputTimeline::load(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    error = "the input file '" + file + "' is a directory";
    return false;
  }
  errno = 0;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    error = "cannot read the input file '" + file + "': " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(in) != 0;
  const int reason = errno;
  std::fclose(in);
  if (failed) {
    error = "cannot read the input file '" + file + "': " + std::strerror(reason);
    return false;
  }
  return parse(text, file, error);
}

bool InputTimeline::parse(const std::string& yaml, const std::string& label, std::string& error) {
  events_.clear();
  holds_.clear();
  next_ = 0;
  if (const int line = too_deep_at(yaml, kMaxNesting)) {
    error = label + ":" + std::to_string(line) + ": too deeply nested (more than " + std::to_string(kMaxNesting) +
            " levels); an input timeline is a list of events";
    return false;
  }
  YAML::Node doc;
  try {
    doc = YAML::Load(yaml);
  } catch (const YAML::DeepRecursion& e) {
    error = label + ":" + std::to_string(std::max(e.mark.line, 0) + 1) + ": too deeply nested";
    return false;
  } catch (const YAML::Exception& e) {
    error = label + ":" + std::to_string(std::max(e.mark.line, 0) + 1) + ": " + one_line(e.msg);
    return false;
  }
  if (doc.IsNull()) return true;
  if (!doc.IsSequence()) {
    error = label + ": an input timeline is a list of events";
    return false;
  }
  events_.reserve(doc.size());
  for (const auto& n : doc) {
    InputEvent e;
    e.line = n.Mark().line + 1;
    try {
      if (!n.IsMap()) throw std::runtime_error("an event needs 'at'");
      // One pass over the event's fields: a keyed lookup in yaml-cpp walks
      // the map and copies every key it compares.
      // Copies of yaml-cpp nodes share them; assigning into a node would write into it.
      std::optional<YAML::Node> at, duration, stick;
      int actions = 0;
      for (const auto& field : n) {
        const std::string& name = field.first.Scalar();
        const YAML::Node& value = field.second;
        using Kind = InputEvent::Kind;
        const auto action = [&](Kind kind) {
          e.kind = kind;
          e.target = value.as<std::string>();
          ++actions;
        };
        if (name == "at") at.emplace(value);
        else if (name == "for") duration.emplace(value);
        else if (name == "tap") action(Kind::Tap);
        else if (name == "press") action(Kind::Press);
        else if (name == "release") action(Kind::Release);
        else if (name == "key") action(Kind::Key);
        else if (name == "joystick") stick.emplace(value), e.kind = Kind::Joystick, ++actions;
      }
      if (!at) throw std::runtime_error("an event needs 'at'");
      e.at = seconds(*at, "at");
      if (stick) {
        const auto xy = stick->as<std::vector<float>>();
        if (xy.size() != 2) throw std::runtime_error("'joystick' needs [x, y]");
        e.stick = engine::Vec2(stick_axis(xy[0]), stick_axis(xy[1]));
      }
      if (actions != 1) throw std::runtime_error("an event needs exactly one of tap, press, release, joystick, key");
      if (duration) e.duration = seconds(*duration, "for");
      const bool holds = e.kind == InputEvent::Kind::Joystick || e.kind == InputEvent::Kind::Key;
      if (holds && !duration) throw std::runtime_error("joystick and key events need 'for'");
      if (!std::isfinite(e.at + e.duration)) throw std::runtime_error("'at' plus 'for' must be a finite time");
    } catch (const YAML::Exception&) {
      error = where(label, n) + ": malformed event";
      return false;
    } catch (const std::runtime_error& problem) {
      error = where(label, n) + ": " + problem.what();
      return false;
    }
    events_.push_back(std::move(e));
  }
  std::stable_sort(events_.begin(), events_.end(), [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
  return true;
}

}  // namespace app
