// How long one scene takes to load into a fresh World with every engine and
// game component type registered and the engine systems attached, as the game
// loads it: reading the file, creating the objects, resolving references and
// running every wake and enable.
//
//   bench_scene_load [CONTENT_ROOT [SCENE_NAME]]   (default: the source tree's content/, KX_GamePlay)
//
// prints `scene_load file=<f> ms=<x>`, and on standard error what the load
// reported (problems, unknown component types). A scene that is not in the
// scene list is skipped with a message.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/register_types.h"
#include "engine/scene/content.h"
#include "engine/services/services.h"
#include "game/register_types.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path root = fs::weakly_canonical(argc > 1 ? fs::path(argv[1]) : fs::path(RH_CONTENT_DIR));
  const std::string scene = argc > 2 ? argv[2] : "KX_GamePlay";

  engine::register_engine_types();
  game::register_types();
  char data_dir[] = "/tmp/rh-bench-XXXXXX";
  if (!mkdtemp(data_dir)) return 2;
  engine::World world;
  engine::Services services(world.log());
  services.store.open(data_dir);
  world.set_services(&services);
  engine::EngineSystems systems;
  systems.attach(world);
  engine::ContentLibrary content(world, root);
  content.open();
  const int index = content.index_of(scene);
  const fs::path file = content.file_of(index);
  if (index < 0 || !fs::exists(file)) {
    std::printf("scene_load skipped: no scene '%s' in %s\n", scene.c_str(), (root / "scenes" / "scenes.yaml").c_str());
    return 0;
  }

  world.log().clear();
  const auto begin = std::chrono::steady_clock::now();
  const bool loaded = world.load_scene_now(index);
  const auto end = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(end - begin).count();
  std::printf("scene_load file=%s ms=%.2f\n", file.lexically_relative(root.parent_path()).c_str(), ms);
  std::fflush(stdout);

  const std::string unknown = "unknown component type '";
  std::set<std::string> types;
  size_t problems = 0;
  for (const std::string& line : world.log().lines()) {
    if (line.rfind("error: ", 0) != 0) continue;
    ++problems;
    const size_t at = line.find(unknown);
    if (at == std::string::npos) continue;
    const size_t from = at + unknown.size();
    types.insert(line.substr(from, line.find('\'', from) - from));
  }
  std::fprintf(stderr, "scene_load: %s, %zu objects, %zu problems", loaded ? "loaded" : "not loaded",
               world.object_count(), problems);
  if (!types.empty()) {
    std::fprintf(stderr, "; %zu component types are not registered:", types.size());
    for (const std::string& t : types) std::fprintf(stderr, " %s", t.c_str());
  }
  std::fprintf(stderr, "\n");
  systems.detach(world);
  fs::remove_all(data_dir);
  return loaded ? 0 : 2;
}
