#include "app/game_app.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/window_loop.h"

#include "engine/anim/clip_library.h"
#include "engine/audio/audio_output.h"
#include "engine/core/world.h"
#include "engine/engine_systems.h"
#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_types.h"
#include "engine/scene/content.h"
#include "engine/scene/content_watch.h"
#include "engine/scene/dump.h"
#include "engine/services/services.h"
#include "game/autoplay/autoplayer.h"
#include "game/register_types.h"

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessFrame = 1.f / 60.f;
constexpr double kAutoplayLimitS = 1200.0;  // simulated real seconds, without --seconds

int scene_index(const std::string& scene, const engine::SceneSource& source) {
  int index = -1;
  auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  if (ec == std::errc() && ptr == scene.data() + scene.size()) return index < source.scene_count() ? index : -1;
  return source.index_of(scene);
}

// Writes `text` to `file`; false with the reason (the system's message) when
// any part of it did not reach the file.
bool write_text_file(const std::string& file, const std::string& text, std::string& why) {
  errno = 0;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    why = std::strerror(errno);
    return false;
  }
  int reason = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) reason = errno;
  if (std::fflush(out) != 0 && reason == 0) reason = errno;
  if (std::fclose(out) != 0 && reason == 0) reason = errno;
  if (reason != 0) why = std::strerror(reason);
  return reason == 0;
}
}  // namespace

fs::path shipped_content_dir() {
#ifdef RH_CONTENT_DIR
  return fs::path(RH_CONTENT_DIR);
#else
  return fs::path("content");
#endif
}

void register_types() {
  engine::register_engine_types();
  game::register_types();
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  // The scene goes before the services it may still write to.
  watch_.reset();
  content_.reset();
  if (world_ && audio_) world_->remove_system(audio_.get());
  if (world_ && render_assets_) world_->remove_system(render_assets_.get());
  if (world_ && systems_) systems_->detach(*world_);
  world_.reset();
  systems_.reset();
  services_.reset();
}

int GameApp::start() {
  register_types();
  if (!options_.input_file.empty()) {
    std::string error;
    if (!timeline_.load(options_.input_file, error)) {
      std::fprintf(stderr, "rescuehero: %s\n", error.c_str());
      return 2;
    }
  }

  data_dir_ = options_.data_dir.empty() ? engine::default_data_dir() : fs::path(options_.data_dir);
  std::error_code ec;
  fs::create_directories(data_dir_, ec);
  if (ec) {
    std::fprintf(stderr, "rescuehero: cannot create the data directory '%s': %s\n", data_dir_.c_str(),
                 ec.message().c_str());
    return 2;
  }

  engine::WorldSettings settings;
  settings.seed = options_.seed;
  world_ = std::make_unique<engine::World>(settings);
  // Created when first written; one that cannot be is logged and the game goes on without.
  world_->set_disk_cache(
      engine::DiskCache(options_.cache_dir.empty() ? engine::default_cache_dir() : fs::path(options_.cache_dir)));
  engine::Log& log = world_->log();
  log.set_echo(true);
  log.open_file(data_dir_ / "log.txt");

  systems_ = std::make_unique<engine::EngineSystems>();
  systems_->attach(*world_);
  services_ = std::make_unique<engine::Services>(log);
  world_->set_services(services_.get());
  engine::ProgressStore& store = services_->store;
  store.open(data_dir_);
  for (const auto& [key, value] : options_.sets) {
    // One a lock holds back is kept and tried again (and reported at the end
    // if it never gets saved); one that cannot be saved at all ends the run.
    const engine::ProgressStore::Write result = store.write_int(key, value);
    if (result == engine::ProgressStore::Write::saved) continue;
    if (result == engine::ProgressStore::Write::kept && !store.read_only()) continue;
    const std::string why = store.trouble().empty() ? "the write failed (see the log)" : store.trouble();
    store.close();  // its own account of what is lost goes to the log first
    std::fprintf(stderr, "rescuehero: --set %s=%d cannot be saved: %s\n", key.c_str(), value, why.c_str());
    return 2;
  }
  services_->settings.load();
  services_->device.set_offline(options_.offline);
  services_->device.set_headless(options_.headless);

  const fs::path content_root = options_.content_dir.empty() ? shipped_content_dir() : fs::path(options_.content_dir);
  content_ = std::make_unique<engine::ContentLibrary>(*world_, content_root);
  systems_->animation().set_content_root(content_root);
  const engine::Problems opened = content_->open();
  render_assets_ = std::make_unique<engine::RenderAssets>();
  for (const engine::Problem& p : render_assets_->load(content_root)) log.error(p.to_string());
  world_->add_system(render_assets_.get());
  if (!options_.headless) {
    audio_ = std::make_unique<engine::AudioOutput>(log, &engine::Camera::active_object);
    if (audio_->open(content_root)) world_->add_system(audio_.get());
  }
  if (content_->scene_count() == 0) {
    // The scene list's own problem says why (it is in the log too).
    const std::string why = opened.empty() ? std::string() : ": " + opened.front().to_string();
    std::fprintf(stderr, "rescuehero: no scenes could be loaded from '%s'%s\n", content_root.c_str(), why.c_str());
    return 2;
  }
  const int first = options_.scene.empty() ? 0 : scene_index(options_.scene, *content_);
  if (first < 0) {
    std::fprintf(stderr, "rescuehero: unknown scene '%s'\n", options_.scene.c_str());
    return 2;
  }
  // The statistics service sets itself up (and becomes ready) before play starts.
  services_->statistics.open(data_dir_);
  engine::World* world = world_.get();
  services_->statistics.set_clock([world] { return world->time().game_time; });
  services_->statistics.initialise(true);
  if (!world_->load_scene_now(first)) {
    std::fprintf(stderr, "rescuehero: %s\n", scene_load_failure().c_str());
    return 2;
  }
  // The first scene's navigation mesh is part of loading it, not of its first frame.
  systems_->navigation().refresh(*world_);
  if (options_.watch) start_watch(content_root);
  write_due_dumps();
  return 0;
}

void GameApp::start_watch(const fs::path& content_root) {
  watch_ = std::make_unique<engine::ContentWatch>(*world_, *content_);
  // The catalogue's materials and pictures are the render assets' part: a
  // changed catalogue is read into a scratch copy first, as a load would.
  watch_->add_check([content_root] { return engine::RenderAssets().load(content_root); });
  watch_->set_before_load([this, content_root] {
    for (const engine::Problem& p : render_assets_->reload(content_root)) world_->log().error(p.to_string());
  });
  world_->log().info("watch: watching " + std::to_string(watch_->watched().size()) + " content files");
}

bool GameApp::should_stop() const {
  if (services_->device.quit_requested() || !failure_.empty()) return true;
  return options_.seconds && world_->time().real_time + 1e-9 >= *options_.seconds;
}

std::string GameApp::scene_load_failure() const {
  const std::string why = content_->load_failure().empty() ? "see the log" : content_->load_failure();
  return "scene '" + world_->scene_name() + "' cannot be loaded: " + why;
}

void GameApp::frame(float real_seconds) {
  timeline_.play_due(*world_, world_->time().real_time);
  world_->step_frame(real_seconds);
  // A scene that could not be loaded left an empty world: nothing to play.
  if (!content_->load_failure().empty() && failure_.empty()) failure_ = scene_load_failure();
  write_due_dumps();
  services_->store.flush();  // writes a lock held back, once it is gone
}

int GameApp::finish(int status) {
  std::string lost;
  if (services_ && !services_->store.close(&lost)) {
    std::fprintf(stderr, "rescuehero: saved progress lost: %s\n", lost.c_str());
    return 2;
  }
  if (!failure_.empty()) {
    std::fprintf(stderr, "rescuehero: %s\n", failure_.c_str());
    return 2;
  }
  return status;
}

void GameApp::write_due_dumps() {
  // Each dump is written once, at the end of the first frame its time has come.
  for (DumpRequest& d : options_.dumps) {
    if (d.at_seconds < 0 || world_->time().real_time + 1e-9 < d.at_seconds) continue;
    d.at_seconds = -1;  // written, or failed: once only
    std::string why;
    if (!failure_.empty() || write_text_file(d.file, engine::dump_world(*world_), why)) continue;
    failure_ = "cannot write the dump '" + d.file + "': " + why;  // told once, by finish()
  }
}

void GameApp::write_remaining_dumps() {
  // Dumps asked for past the end are written with the final state.
  for (DumpRequest& d : options_.dumps)
    if (d.at_seconds >= 0) d.at_seconds = 0;
  write_due_dumps();
}

int GameApp::run_headless() {
  if (options_.autoplay) return run_autoplay();
  while (!should_stop()) frame(kHeadlessFrame);
  write_remaining_dumps();
  return 0;
}

int GameApp::run_autoplay() {
  if (!options_.seconds) options_.seconds = kAutoplayLimitS * options_.autoplay_levels;
  game::Autoplayer bot(*world_, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  bot.set_levels(options_.autoplay_levels);
  if (options_.autoplay_watch) bot.watch_cut_scenes();
  const double game_start = world_->time().game_time;
  const auto wall_start = std::chrono::steady_clock::now();
  while (!bot.finished() && !should_stop()) {
    bot.act();
    frame(kHeadlessFrame);
  }
  const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double game_s = world_->time().game_time - game_start;
  const char* how = bot.succeeded() ? "completed" : bot.finished() ? "failed" : "timed out";
  std::printf("autoplay: %s in %.1f game s, %.2f wall s, %.0fx real time", how, game_s, wall_s,
              game_s / std::max(wall_s, 1e-6));
  if (options_.autoplay_levels > 1) std::printf(", %d of %d levels", bot.levels_completed(), options_.autoplay_levels);
  std::printf("\n");
  std::fflush(stdout);
  write_remaining_dumps();
  return bot.succeeded() ? 0 : 1;
}

engine::Problems check_content(const fs::path& root) {
  // A catalogue file that is missing or refused is both the library's and
  // its reader's problem: each is kept once.
  engine::Problems problems;
  engine::ProblemSink once(problems);
  for (const engine::Problems& found :
       {engine::ContentLibrary::check_all(root), engine::check_animations(root), engine::check_sounds(root),
        engine::check_render_assets(root)})
    for (const engine::Problem& p : found) once.add(p);
  return problems;
}

int run_main(int argc, const char* const* argv) {
  Options options;
  std::string error;
  if (!parse_options(argc, argv, options, error)) {
    std::fprintf(stderr, "rescuehero: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  if (options.check_data) {
    register_types();
    const fs::path root = options.content_dir.empty() ? shipped_content_dir() : fs::path(options.content_dir);
    const engine::Problems problems = check_content(root);
    for (const engine::Problem& p : problems) std::printf("%s\n", p.to_string().c_str());
    std::fprintf(stderr, "check-data: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                 root.c_str());
    return problems.empty() ? 0 : 1;
  }
  if (!options.headless) return run_windowed(std::move(options));
  GameApp game(std::move(options));
  if (int status = game.start(); status != 0) return status;
  return game.finish(game.run_headless());
}

}  // namespace app
