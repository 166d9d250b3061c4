#pragma once
// What the content readers' fuzz targets share: a content root of this
// process's own, made once, that a fuzzed file can name things in (a part,
// a stored object, a model, a sound, catalogue entries), with the traps a
// hostile file may point at: a FIFO, a link out of the root, a folder. And a
// component type whose fields take every kind of value content writes.
//
//   const FuzzContent& content = FuzzContent::get();
//   content.root()      // <tmp>/content
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace fuzz {

// Fields of every kind the content reader loads.
class Probe : public engine::Component {
 public:
  int32_t count = 0;
  float speed = 0.f;
  bool on = false;
  std::string label;
  engine::Vec3 place{0.f};
  engine::Quat turn{1.f, 0.f, 0.f, 0.f};
  std::optional<float> maybe;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> peer;
  engine::List<engine::Ref<engine::GameObject>> lights;
  engine::List<float> steps;
  std::map<std::string, std::string> names;
  engine::StoredObject stored;
  engine::Binding on_press;

  void Ping() {}
  void Say(std::string) {}

  static void reflect(engine::TypeBuilder<Probe>& t) {
    t.field<&Probe::count>("count")
        .field<&Probe::speed>("speed")
        .field<&Probe::on>("on")
        .field<&Probe::label>("label")
        .field<&Probe::place>("place")
        .field<&Probe::turn>("turn")
        .field<&Probe::maybe>("maybe")
        .field<&Probe::target>("target")
        .field<&Probe::peer>("peer")
        .field<&Probe::lights>("lights", {.min_size = 1})
        .field<&Probe::steps>("steps")
        .field<&Probe::names>("names")
        .field<&Probe::stored>("stored")
        .field<&Probe::on_press>("on_press")
        .op<&Probe::Ping>("Ping")
        .op<&Probe::Say>("Say");
  }
};

class FuzzContent {
 public:
  static const FuzzContent& get() {
    static const FuzzContent made;
    return made;
  }
  const std::filesystem::path& root() const { return root_; }

  // Writes `text` to the file at `relative` (to the root), with its folders.
  void write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  FuzzContent() {
    namespace fs = std::filesystem;
    // On a memory file system when there is one: the asset target writes a file per input.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "rh-fuzz-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    top_ = pattern;
    root_ = top_ / "content";
    engine::register_component<Probe>("Probe");

    write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: level.yaml}\n");
    write("scenes/level.yaml", "objects:\n  - {instance: parts/lamp.yaml}\n");
    write("parts/lamp.yaml",
          "object:\n  name: Lamp\n  children: [{name: Bulb, components: [{type: Probe, count: 2}]}]\n"
          "  components: [{type: Probe, target: Bulb, peer: Bulb, lights: [Bulb]}]\n");
    write("parts/nested.yaml", "object:\n  name: Nest\n  children: [{instance: parts/lamp.yaml}]\n");
    write("parts/loop.yaml", "object: {instance: parts/loop.yaml}\n");
    write("stored/Box.yaml", "object:\n  name: Box\n  components: [{type: Probe, speed: 1.5}]\n");
    write("assets/assets.yaml",
          "sprite:\n  dot: {file: ../sprites/dot.png}\nsound:\n  click: {file: ../sounds/click.wav}\n"
          "model:\n  Cone: {file: ../models/cone.gltf}\nmaterial:\n  Flat: {color: [1, 1, 1, 1]}\n");
    copy(RH_ROOT "/content/models/traffic_cone.gltf", "models/cone.gltf");
    copy(RH_ROOT "/content/sounds/click.wav", "sounds/click.wav");
    copy(RH_ROOT "/content/sprites/soundOn.png", "sprites/dot.png");
    // What a hostile file points at: none of it may be opened or waited on.
    for (const char* fifo : {"parts/fifo.yaml", "stored/Fifo.yaml", "sprites/fifo.png", "sounds/fifo.wav",
                             "models/fifo.bin"})
      if (mkfifo((root_ / fifo).c_str(), 0600) != 0) abort();
    // Models whose buffer is out of the root, or a FIFO.
    for (const auto& [model, uri] : {std::pair{"models/out.gltf", "../../../../../../../../etc/passwd"},
                                     std::pair{"models/fifo.gltf", "fifo.bin"}})
      write(model, R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" + std::string(uri) +
                       R"(", "byteLength": 12}], "bufferViews": [{"buffer": 0, "byteLength": 12}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}],
          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})");
    std::error_code ec;
    fs::create_symlink("/etc/hostname", root_ / "parts" / "out.yaml", ec);
    fs::create_symlink("/etc/hostname", root_ / "stored" / "Out.yaml", ec);
    fs::create_directories(root_ / "parts" / "folder.yaml");
  }
  ~FuzzContent() {
    std::error_code ec;
    std::filesystem::remove_all(top_, ec);
  }

  void copy(const std::filesystem::path& from, const std::string& to) const {
    std::filesystem::create_directories((root_ / to).parent_path());
    std::filesystem::copy_file(from, root_ / to, std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path top_, root_;
};

// How deep the hierarchy under `o` goes, `o` counting as one.
inline int depth_below(const engine::GameObject& o) {
  int deepest = 0;
  for (const engine::GameObject* child : o.children()) deepest = std::max(deepest, depth_below(*child));
  return deepest + 1;
}

}  // namespace fuzz
