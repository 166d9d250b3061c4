#include "engine/services/statistics.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Length of the well-formed UTF-8 sequence starting at `i`, 0 when the bytes
// there are not one (overlong forms, surrogates and code points past U+10FFFF
// included).
size_t utf8_sequence_length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = byte(i + k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// `text` as a JSON string literal. Bytes that are not well-formed UTF-8 become
// U+FFFD so every line stays valid JSON.
void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = utf8_sequence_length(text, i);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

// The shortest text that reads back as the same double; JSON has no infinity
// or NaN, so those are written as null.
void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec == std::errc()) out.append(buffer, end);
  else out += "null";
}

}  // namespace

Statistics::Statistics(Log& log) : log_(log) {}

Statistics::~Statistics() { close(); }

bool Statistics::open(const fs::path& data_dir) {
  close();
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  path_ = data_dir / kFileName;
  if (!ec) file_ = std::fopen(path_.c_str(), "ae");  // append, close on exec
  if (!file_) {
    log_.error("statistics: cannot open " + path_.string() + (ec ? ": " + ec.message() : ""));
    return false;
  }
  return true;
}

void Statistics::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Statistics::set_clock(std::function<double()> frame_time) { clock_ = std::move(frame_time); }

void Statistics::initialise(bool collection_enabled) {
  if (!collection_enabled) {
    log_.info("statistics: collection disabled");
    return;
  }
  ready_ = true;
  log_.info("statistics: ready");
}

void Statistics::log_event(std::string_view name) {
  line_.clear();
  line_ += "{\"event\":";
  append_json_string(line_, name);
  line_ += ",\"time\":";
  append_json_number(line_, clock_ ? clock_() : 0.0);
  line_ += "}\n";

  sent_.emplace_back(name);
  log_.info("statistics: event " + std::string(name));
  if (!file_) return;
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() || std::fflush(file_) != 0)
    log_.error("statistics: writing event " + std::string(name) + " to " + path_.string() + " failed");
}

}  // namespace engine
