#pragma once
// A content root in a temporary folder, `<tmp>/content`, removed with it:
// files written by the test, and a library over them.
//
//   ContentFolder folder;
//   folder.write("parts/lamp.yaml", "object: {name: Lamp}\n");
//   folder.load_scene(w.world, "objects: [{instance: parts/lamp.yaml}]\n");
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/content.h"

namespace rh_test {

class ContentFolder {
 public:
  ContentFolder();
  ~ContentFolder();
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes `text` to the file at `relative` (to the root), with its folders.
  void write(const std::string& relative, const std::string& text);
  // How problems name the file at `relative`: "content/<relative>".
  static std::string label(const std::string& relative) { return "content/" + relative; }

  // Writes `text` as scenes/<name>.yaml, the one scene of the scene list, and
  // loads it into `world` through a library over this folder, as the game
  // does; the problems go to the world's log.
  void load_scene(engine::World& world, const std::string& text, const std::string& name = "level");
  // The library of the last load_scene.
  engine::ContentLibrary& library() { return *library_; }

 private:
  std::filesystem::path top_;   // the temporary folder
  std::filesystem::path root_;  // top_/content
  std::unique_ptr<engine::ContentLibrary> library_;
};

}  // namespace rh_test
