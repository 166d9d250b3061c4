// The input timeline at scale: 300,000 key events within the first second,
// each held a quarter of a second, read from YAML and played through one
// second of headless frames. Prints one line:
//
//   input_timeline events=300000 read_ms=<x> play_ms=<y> frames=60
//
// Reading is linear in the events (yaml-cpp dominates); playing is linear in
// the events plus log(held) per hold, so play_ms stays a small part of read_ms.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/input_timeline.h"
#include "engine/core/world.h"

int main() {
  constexpr int kEvents = 300000;
  constexpr int kKeys = 50;
  constexpr int kFrames = 60;
  constexpr double kFrameS = 1.0 / 60.0;

  std::string yaml;
  yaml.reserve(static_cast<size_t>(kEvents) * 40);
  char line[96];
  for (int i = 0; i < kEvents; ++i) {
    std::snprintf(line, sizeof line, "- {at: %.7f, key: k%d, for: 0.25}\n", 0.75 * i / kEvents, i % kKeys);
    yaml += line;
  }

  using Clock = std::chrono::steady_clock;
  app::InputTimeline timeline;
  std::string error;
  const auto read_start = Clock::now();
  if (!timeline.parse(yaml, "bench", error)) {
    std::fprintf(stderr, "input_timeline: %s\n", error.c_str());
    return 1;
  }
  const auto read_end = Clock::now();

  engine::WorldSettings settings;
  engine::World world(settings);
  const auto play_start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    timeline.play_due(world, frame * kFrameS);
    world.step_frame(static_cast<float>(kFrameS));
  }
  const auto play_end = Clock::now();

  const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("input_timeline events=%zu read_ms=%.1f play_ms=%.1f frames=%d\n", timeline.events().size(),
              ms(read_start, read_end), ms(play_start, play_end), kFrames);
  return 0;
}
