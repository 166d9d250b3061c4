// The scene reader on any bytes as a scene file, through the content
// library as the game loads a scene (instances, stored objects, the content
// root's gate): it never crashes, hangs or waits on a FIFO, and what it
// makes nests no deeper than kMaxObjectDepth.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/content.h"
#include "tests/fuzz/support/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzContent& content = fuzz::FuzzContent::get();
  engine::World world;
  engine::ContentLibrary library(world, content.root());
  library.open();
  library.load_scene_text(std::string(reinterpret_cast<const char*>(data), size), "content/scenes/fuzz.yaml");
  for (const engine::GameObject* root : world.roots())
    if (fuzz::depth_below(*root) > engine::kMaxObjectDepth) __builtin_trap();
  return 0;
}
