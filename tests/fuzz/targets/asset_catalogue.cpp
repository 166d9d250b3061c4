// The asset catalogue on any bytes as content/assets/assets.yaml, read by
// each of its readers as the game starts (the content library's names and
// files, the render assets' pictures, materials and models, the sound bank):
// none crashes, hangs or waits on a FIFO, and every picture the render
// assets would open is a file the content root lets be read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/sound_bank.h"
#include "engine/core/content_root.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "tests/fuzz/support/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzContent& content = fuzz::FuzzContent::get();
  content.write("assets/assets.yaml", std::string(reinterpret_cast<const char*>(data), size));
  engine::World world;
  engine::ContentLibrary library(world, content.root());
  library.open();
  engine::RenderAssets assets;
  assets.load(content.root());
  engine::SoundBank sounds;
  sounds.load(content.root());

  const engine::ContentRoot gate(content.root());
  for (const std::filesystem::path& file : assets.picture_files()) {
    engine::ContentRoot::Refusal why;
    // Missing files are drawn plain; anything else refused must never reach the renderer.
    if (gate.confine(file, why).empty() && why != engine::ContentRoot::Refusal::missing) __builtin_trap();
  }
  return 0;
}
