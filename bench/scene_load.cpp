// How long one scene takes to load into a fresh World with every engine and
// game component type registered and the engine systems attached, as the game
// loads it: reading the files (the scene, every part it instances, every
// stored object it names), creating the objects, resolving references and
// running every wake and enable. Twice over: cold, with an empty disk cache
// folder (a first start: every file parsed by yaml-cpp, the parse cache
// written), and warm, in a fresh World with the folder the cold load filled
// (every later start). Each is the median of kRounds rounds, each round its
// own folder; the two loads of a round must make the same world and the same
// problems. Then how long the scene's navigation mesh takes, apart: built
// with Recast into an empty cache folder, then loaded from the file that
// build wrote.
//
//   bench_scene_load [CONTENT_ROOT [SCENE_NAME]]   (default: the source tree's content/, KX_GamePlay)
//
// prints
//   scene_load cold ms=<x>
//   scene_load file=<f> ms=<x>        (warm)
//   nav_mesh built ms=<x>
//   nav_mesh cached ms=<x>
// and on standard error each round's figures, what the load reported
// (problems, unknown component types) and the mesh's size. A scene that is
// not in the scene list is skipped with a message.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/register_types.h"
#include "engine/scene/content.h"
#include "engine/scene/dump.h"
#include "engine/services/services.h"
#include "game/register_types.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

// A world set up as the game sets it up, its disk cache in `cache_dir`.
struct Game {
  Game(const fs::path& root, const fs::path& data_dir, const fs::path& cache_dir)
      : services(world.log()), content(world, root) {
    services.store.open(data_dir);
    world.set_services(&services);
    world.set_disk_cache(engine::DiskCache(cache_dir));
    systems.attach(world);
    content.open();
  }
  ~Game() { systems.detach(world); }

  // Loads the scene at `index`: its time in milliseconds.
  double load(int index) {
    world.log().clear();
    const auto begin = std::chrono::steady_clock::now();
    loaded = world.load_scene_now(index);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - begin).count();
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const std::string& line : world.log().lines())
      if (line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
  }

  engine::World world;
  engine::Services services;
  engine::EngineSystems systems;
  engine::ContentLibrary content;
  bool loaded = false;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::weakly_canonical(argc > 1 ? fs::path(argv[1]) : fs::path(RH_CONTENT_DIR));
  const std::string scene = argc > 2 ? argv[2] : "KX_GamePlay";

  engine::register_engine_types();
  game::register_types();
  char data_dir[] = "/tmp/rh-bench-XXXXXX";
  if (!mkdtemp(data_dir)) return 2;
  const fs::path data(data_dir);

  int index = -1;
  fs::path file;
  {
    Game probe(root, data, {});
    index = probe.content.index_of(scene);
    file = probe.content.file_of(index);
  }
  if (index < 0 || !fs::exists(file)) {
    std::printf("scene_load skipped: no scene '%s' in %s\n", scene.c_str(), (root / "scenes" / "scenes.yaml").c_str());
    fs::remove_all(data);
    return 0;
  }

  std::vector<double> cold_ms, warm_ms;
  std::unique_ptr<Game> warm;  // the last warm load, looked at below
  bool same = true;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path cache = data / ("cache" + std::to_string(round));
    std::string cold_dump;
    std::vector<std::string> cold_errors;
    {
      Game cold(root, data, cache);
      cold_ms.push_back(cold.load(index));
      cold_dump = engine::dump_world(cold.world);
      cold_errors = cold.errors();
    }
    warm.reset();
    warm = std::make_unique<Game>(root, data, cache);
    warm_ms.push_back(warm->load(index));
    if (engine::dump_world(warm->world) != cold_dump || warm->errors() != cold_errors) same = false;
    std::fprintf(stderr, "scene_load round %d: cold %.2f ms, warm %.2f ms\n", round, cold_ms.back(), warm_ms.back());
  }
  std::printf("scene_load cold ms=%.2f\n", median(cold_ms));
  std::printf("scene_load file=%s ms=%.2f\n", file.lexically_relative(root.parent_path()).c_str(), median(warm_ms));
  std::fflush(stdout);
  if (!same) std::fprintf(stderr, "scene_load: the load from the parse cache made another world or other problems\n");

  engine::World& world = warm->world;
  const std::string unknown = "unknown component type '";
  std::set<std::string> types;
  size_t problems = 0;
  for (const std::string& line : warm->errors()) {
    ++problems;
    const size_t at = line.find(unknown);
    if (at == std::string::npos) continue;
    const size_t from = at + unknown.size();
    types.insert(line.substr(from, line.find('\'', from) - from));
  }
  std::fprintf(stderr, "scene_load: %s, %zu objects, %zu problems", warm->loaded ? "loaded" : "not loaded",
               world.object_count(), problems);
  if (!types.empty()) {
    std::fprintf(stderr, "; %zu component types are not registered:", types.size());
    for (const std::string& t : types) std::fprintf(stderr, " %s", t.c_str());
  }
  std::fprintf(stderr, "\n");

  // The navigation mesh: cold (nothing kept yet), then warm (the file just written).
  engine::NavigationSystem& nav = warm->systems.navigation();
  if (nav.build_count() > 0)
    std::fprintf(stderr, "nav_mesh: the scene load itself built the mesh %u times (in scene_load's time)\n",
                 nav.build_count());
  world.set_disk_cache(engine::DiskCache(data / "navcache"));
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
  const bool loaded = warm->loaded;
  warm.reset();
  fs::remove_all(data);
  return loaded && nav_ok && same ? 0 : 2;
}
