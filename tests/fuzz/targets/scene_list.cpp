// The scene list on any bytes as content/scenes/scenes.yaml, then a load of
// every scene it lists, as the game starts and moves between scenes: it
// never crashes, hangs or waits on a FIFO; an entry whose file cannot be read
// as a scene fails its load with a reason, and keeps its place in the list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/content.h"
#include "tests/fuzz/support/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzContent& content = fuzz::FuzzContent::get();
  content.write("scenes/scenes.yaml", std::string(reinterpret_cast<const char*>(data), size));
  engine::World world;
  engine::ContentLibrary library(world, content.root());
  library.open();
  for (int index = 0; index < library.scene_count() && index < 16; ++index) {
    const bool loaded = world.load_scene_now(index);
    if (loaded != library.load_failure().empty()) __builtin_trap();
  }
  return 0;
}
