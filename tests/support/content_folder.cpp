/*
 * Keeps test content in a temporary folder, writes files into it and loads a scene from them
 * through a library that lives until the next load or the end.
 */
#include "tests/support/content_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace rh_test {

namespace fs = std::filesystem;

ContentFolder::ContentFolder() {
  std::string pattern = (fs::temp_directory_path() / "rh_content_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  top_ = pattern;
  root_ = top_ / "content";
  fs::create_directories(root_);
}

ContentFolder::~ContentFolder() {
  // The library goes first, before the files it was opened on are deleted.
  library_.reset();
  std::error_code ec;
  fs::remove_all(top_, ec);
}

void ContentFolder::write(const std::string& relative, const std::string& text) {
  const fs::path file = root_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void ContentFolder::load_scene(engine::World& world, const std::string& text, const std::string& name) {
  write("scenes/scenes.yaml", "scenes: [{name: " + name + ", file: " + name + ".yaml}]\n");
  write("scenes/" + name + ".yaml", text);
  // Created after both files are written, so that open finds them; it replaces any earlier
  // library.
  library_ = std::make_unique<engine::ContentLibrary>(world, root_);
  library_->open();
  world.load_scene_now(0);
}

}  // namespace rh_test
