// The stored object reader on any bytes as a file of content/stored/, read
// by name as a field names it: it never crashes, hangs or waits on a FIFO;
// the template it makes, if any, stays out of the scene and nests no deeper
// than kMaxObjectDepth.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/content.h"
#include "tests/fuzz/support/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzContent& content = fuzz::FuzzContent::get();
  content.write("stored/Fuzz.yaml", std::string(reinterpret_cast<const char*>(data), size));
  engine::World world;
  engine::ContentLibrary library(world, content.root());
  library.open();
  const engine::GameObject* made = library.stored("Fuzz");
  if (made && (!made->is_prototype() || fuzz::depth_below(*made) > engine::kMaxObjectDepth)) __builtin_trap();
  if (!world.roots().empty()) __builtin_trap();  // templates are never placed
  return 0;
}
