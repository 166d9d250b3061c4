#pragma once
// The game as a process: services, content, the world and the frame loop.
#include <filesystem>
#include <memory>
#include <string>

#include "app/input_timeline.h"
#include "app/options.h"
#include "engine/scene/problems.h"

namespace engine {
class World;
class ContentLibrary;
class Log;
class EngineSystems;
class RenderAssets;
class AudioOutput;
class ContentWatch;
struct Services;
}  // namespace engine

namespace app {

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();

  // Sets everything up and loads the first scene; returns 0, or the exit
  // status to end with (2: bad arguments or content that cannot be loaded).
  int start();
  // Runs headless frames of 1/60 s until --seconds or a quit request; with
  // --autoplay, until an outcome panel shows (see run_autoplay).
  int run_headless();
  // One frame of `real_seconds`, with the timeline and dumps around it.
  void frame(float real_seconds);
  // The end of a run that would exit with `status`: saves what the progress
  // store still holds and closes it. 2, with one line on stderr naming the
  // file and the reason, when saved progress was lost, a dump could not be
  // written or a scene could not be loaded; else `status`.
  int finish(int status);

  engine::World& world() { return *world_; }
  engine::Services& services() { return *services_; }
  // The catalogue's pictures and materials, plugged into the world.
  engine::RenderAssets& render_assets() { return *render_assets_; }
  // The sound output in a window; nullptr headless.
  engine::AudioOutput* audio() { return audio_.get(); }
  Options& options() { return options_; }
  // With --watch, what reloads the scene when its content changes; else nullptr.
  engine::ContentWatch* content_watch() { return watch_.get(); }
  bool should_stop() const;

 private:
  // "scene 'X' cannot be loaded: file:line: why", after a load that failed.
  std::string scene_load_failure() const;
  // --watch: the content watch over the running scene, the catalogue's part included.
  void start_watch(const std::filesystem::path& content_root);
  void write_due_dumps();
  void write_remaining_dumps();
  // The bot plays until an outcome panel shows or --seconds pass; prints its
  // progress and the speed; 0 on the complete panel, else 1.
  int run_autoplay();

  Options options_;
  std::filesystem::path data_dir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Services> services_;
  std::unique_ptr<engine::ContentLibrary> content_;
  std::unique_ptr<engine::EngineSystems> systems_;
  std::unique_ptr<engine::RenderAssets> render_assets_;
  std::unique_ptr<engine::AudioOutput> audio_;  // in a window only
  std::unique_ptr<engine::ContentWatch> watch_;  // with --watch
  InputTimeline timeline_;
  // A dump that could not be written, a scene that could not be loaded: the
  // run stops and exits 2.
  std::string failure_;
};

// What --check-data prints: every problem of the content at `root` (scenes,
// parts, stored objects, the catalogue and what it names, animations), each
// once. Component types must be registered.
engine::Problems check_content(const std::filesystem::path& root);

// The engine's and the game's component types, registered once.
void register_types();

// main(): parse, check data or run (headless, or in a window: window_loop.h);
// prints one-line errors to stderr.
int run_main(int argc, const char* const* argv);

// The content shipped with the game.
std::filesystem::path shipped_content_dir();

}  // namespace app
