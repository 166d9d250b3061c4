// The input timeline reader on any bytes: it never crashes, hangs or
// recurses on the input's depth, and what it accepts can be played: finite
// times >= 0, in order, joystick values in -1..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/input_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::InputTimeline timeline;
  std::string error;
  if (!timeline.parse(text, "fuzz.yaml", error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
  }
  double last = 0.0;
  for (const app::InputEvent& e : timeline.events()) {
    if (!std::isfinite(e.at) || e.at < 0 || !std::isfinite(e.duration) || e.duration < 0) __builtin_trap();
    if (!std::isfinite(e.at + e.duration) || e.at < last) __builtin_trap();
    if (!(std::fabs(e.stick.x) <= 1.f) || !(std::fabs(e.stick.y) <= 1.f)) __builtin_trap();
    last = e.at;
  }
  return 0;
}
