// How long one scene takes to load into a fresh World with every engine and
// game component type registered and the engine systems attached, as the game
// loads it: reading the file, creating the objects, resolving references and
// running every wake and enable. Then how long its navigation mesh takes,
// apart: built with Recast into an empty cache folder (a first start), then
// loaded from the file that build wrote (every later start).
//
//   bench_scene_load [CONTENT_ROOT [SCENE_NAME]]   (default: the source tree's content/, KX_GamePlay)
//
// prints
//   scene_load file=<f> ms=<x>
//   nav_mesh built ms=<x>
//   nav_mesh cached ms=<x>
// and on standard error what the load reported (problems, unknown component
// types) and the mesh's size. A scene that is not in the scene list is
// skipped with a message.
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

  // The navigation mesh: cold (nothing kept yet), then warm (the file just written).
  engine::NavigationSystem& nav = systems.navigation();
  if (nav.build_count() > 0)
    std::fprintf(stderr, "nav_mesh: the scene load itself built the mesh %u times (in scene_load's time)\n",
                 nav.build_count());
  world.set_disk_cache(engine::DiskCache(fs::path(data_dir) / "cache"));
  bool nav_ok = true;
  for (const char* kind : {"built", "cached"}) {
    const auto nav_begin = std::chrono::steady_clock::now();
    const bool built = nav.build(world);
    const double nav_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - nav_begin).count();
    const bool want_cached = std::string(kind) == "cached";
    if (!built || nav.last_build_from_cache() != want_cached) {
      std::fprintf(stderr, "nav_mesh %s: %s\n", kind, built ? "not what was expected of the cache" : "no mesh");
      nav_ok = false;
      break;
    }
    std::printf("nav_mesh %s ms=%.2f\n", kind, nav_ms);
    std::fflush(stdout);
  }
  const engine::NavBuildStats& stats = nav.last_build();
  std::fprintf(stderr, "nav_mesh: %d boxes, %d tiles, %d polygons\n", stats.boxes, stats.tiles, stats.polygons);
  systems.detach(world);
  fs::remove_all(data_dir);
  return loaded && nav_ok ? 0 : 2;
}
