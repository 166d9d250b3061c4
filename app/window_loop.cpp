#include "app/window_loop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/game_app.h"
#include "engine/core/world.h"
#include "engine/platform/advert_overlay.h"
#include "engine/platform/frame_stats.h"
#include "engine/platform/input_pump.h"
#include "engine/platform/keys.h"
#include "engine/platform/window.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/scene/content_watch.h"
#include "engine/services/services.h"
#include "engine/settings_follower.h"
#include "game/autoplay/autoplayer.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"

namespace app {

namespace {

constexpr double kMaxFrameSeconds = 0.1;      // a longer frame (a stall, a breakpoint) counts as this
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// --frame-stats counts the first seconds apart: shaders compile and pictures
// go up as they first show, which says nothing of the steady frame rate.
constexpr double kFrameStatsWarmUpSeconds = 2.0;
constexpr double kFixedFrameSeconds = 1.0 / 60.0;  // the headless frame
constexpr double kStoreNoticeSeconds = 6.0;  // how long a store that cannot save is told on screen

constexpr const char* kHelp =
    "Rescue Hero: keys and controller\n"
    "W A S D, arrows\twalk, steer\n"
    "Arrows, Enter\ton menus: go from button to button, press\n"
    "Escape\tback; pause\n"
    "Space\tjump; fly up; handbrake\n"
    "Left Shift\tsprint; fly down\n"
    "F\tfly on and off (on foot)\n"
    "Mouse, touch\tthe on-screen buttons and joystick; drag to turn the camera\n"
    "Controller\tleft stick walks, steers; right stick turns the camera\n"
    "\tA jump, B sprint; triggers accelerate, brake; X brakes\n"
    "\ton menus: d-pad, A presses, B back; Start pauses\n"
    "F11\tfull screen\n"
    "F1\tshow or hide these keys";

// True when `object` is part of what the running stunt level is about: its
// course, the car driven and the robot on foot.
bool belongs_to_stunt_level(const engine::GameObject& object) {
  const game::StuntGameManager* stunt = game::StuntGameManager::instance.get();
  if (!stunt || !stunt->is_live()) return false;
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (o == stunt->lvl.get() || o == stunt->mainCar.get() || o == stunt->robot.get()) return true;
  return false;
}

// True when `object` is part of what the running level is about. A rescue
// level: the hero, the ambulance it drives or flies, the level's own place
// (markers, casualty, props), and the zones of its steps; a stunt level:
// belongs_to_stunt_level. What a screenshot of a level must show some of.
bool belongs_to_level(const engine::GameObject& object) {
  if (belongs_to_stunt_level(object)) return true;
  const game::KX_GameManager* manager = game::KX_GameManager::instance.get();
  if (!manager) return false;
  const engine::GameObject* place = nullptr;
  if (manager->LevelCount >= 0 && static_cast<size_t>(manager->LevelCount) < manager->_ambulanceLevels.size())
    if (const game::AmbulanceLevels* record = manager->_ambulanceLevels[manager->LevelCount].get())
      place = &record->game_object();  // the level's root
  const game::KX_FlyingCarController* switcher = manager->flyController.get();
  const engine::GameObject* flying = switcher ? switcher->MianFlyingAmbulance.get() : nullptr;
  static constexpr std::string_view kZoneTags[] = {"WorkingCollider", "PickCollider", "DropCollider", "VlcCollider"};
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o == place || o == manager->Player.get() || o == manager->Ambulance.get() || o == flying) return true;
    for (std::string_view tag : kZoneTags)
      if (o->tag() == tag) return true;
  }
  return false;
}

// Writes every screenshot whose time has come, or all that are left when
// this is the last frame.
void take_due_screenshots(Options& options, engine::World& world, const engine::RenderSystem& renderer,
                          bool last_frame) {
  std::vector<uint8_t> pixels;
  for (ScreenshotRequest& shot : options.screenshots) {
    if (shot.at_seconds < 0 || (!last_frame && world.time().real_time + 1e-9 < shot.at_seconds)) continue;
    shot.at_seconds = -1;  // taken (or failed): once only
    int width = 0, height = 0;
    std::string error;
    if (!renderer.read_pixels(pixels, width, height)) error = "the frame could not be read back";
    else if (engine::write_png(shot.file, width, height, pixels, error)) error.clear();
    engine::Log& log = world.log();
    if (error.empty())
      log.info("screenshot: " + shot.file + " (" + std::to_string(width) + "x" + std::to_string(height) + "), " +
               std::to_string(renderer.draws_in_view(belongs_to_level)) + " draws of the level in view");
    else log.error("screenshot: " + shot.file + ": " + error);
  }
}

// True when a screenshot falls due by the end of the frame that ends at `frame_end_s`.
bool screenshot_due(const Options& options, double frame_end_s) {
  for (const ScreenshotRequest& shot : options.screenshots)
    if (shot.at_seconds >= 0 && shot.at_seconds <= frame_end_s + 1e-9) return true;
  return false;
}

// True while the rescue manager's hand-over fade is up.
bool fade_showing() {
  const game::KX_GameManager* manager = game::KX_GameManager::instance.get();
  const engine::GameObject* fade = manager ? manager->fadingPanel.get() : nullptr;
  return fade && fade->active_in_hierarchy();
}

// Moves every screenshot due by `frame_end_s` one frame later, as long as it may wait.
void postpone_due_screenshots(Options& options, double frame_end_s, double frame_s) {
  for (ScreenshotRequest& shot : options.screenshots)
    if (shot.at_seconds >= 0 && shot.at_seconds <= frame_end_s + 1e-9 && frame_end_s + frame_s <= shot.wait_until_seconds)
      shot.at_seconds = frame_end_s + frame_s;
}

// --screenshot-steps: after each step the bot begins, and at the outcome,
// a screenshot a moment later (a hand-over's fade has cleared by then).
class StepShots {
 public:
  static constexpr double kAfterStepS = 0.8;
  static constexpr double kAfterOutcomeS = 2.4;  // past the interstitial the outcome asks for
  static constexpr double kMaxWaitS = 3.0;       // a fade lasts under a second: a longer one is a fault to see

  explicit StepShots(std::string dir) : dir_(std::move(dir)) {}

  // A progress line of the bot ("autoplay: t=28.6 step 2: tap StandUpButton").
  void on_line(const std::string& line, Options& options, double now_s) {
    const size_t at = line.find(" step ");
    if (at == std::string::npos) return;
    const int step = std::atoi(line.c_str() + at + 6);
    if (step == last_step_) return;
    last_step_ = step;
    add(options, "step" + std::to_string(step), now_s + kAfterStepS);
  }
  // Once the outcome panel shows: its picture, then the run ends.
  void on_outcome(Options& options, double now_s) {
    if (outcome_taken_) return;
    outcome_taken_ = true;
    add(options, "outcome", now_s + kAfterOutcomeS);
    options.seconds = now_s + kAfterOutcomeS + 0.05;
  }

 private:
  void add(Options& options, const std::string& what, double at_s) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", count_++);
    options.screenshots.push_back({dir_ + "/" + number + "-" + what + ".png", at_s, at_s + kMaxWaitS});
  }

  std::string dir_;
  int last_step_ = -1;
  int count_ = 0;
  bool outcome_taken_ = false;
};

// --watch in a window: the content watch's outcomes on screen (the
// problems' panel, pictures read again), pictures the catalogue names
// watched apart (a changed picture shows without a reload), and with
// --screenshot-on-reload a screenshot a moment after each outcome and each
// change of pictures.
class LiveEditing {
 public:
  static constexpr double kShotAfterS = 0.5;  // simulated real seconds: the new world has drawn a few frames

  LiveEditing(engine::ContentWatch& watch, GameApp& game, engine::RenderSystem& renderer)
      : watch_(watch), game_(game), renderer_(renderer), shots_dir_(game.options().screenshot_on_reload_dir) {
    if (!shots_dir_.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(shots_dir_, ec);
    }
    pictures_.watch(game.render_assets().picture_files());
  }

  // Between frames, `now_s` of the window's clock.
  void poll(double now_s) {
    engine::World& world = game_.world();
    switch (watch_.poll(now_s)) {
      case engine::ContentWatch::Outcome::Reloaded:
        renderer_.set_problems("");
        renderer_.reload_pictures();
        pictures_.watch(game_.render_assets().picture_files());
        shoot("reloaded", world.time().real_time);
        return;
      case engine::ContentWatch::Outcome::Refused:
        renderer_.set_problems(watch_.problems_text());
        shoot("refused", world.time().real_time);
        return;
      case engine::ContentWatch::Outcome::None:
        break;
    }
    if (!pictures_.poll(now_s)) return;
    std::string files;
    for (const std::filesystem::path& file : pictures_.changed()) files += " " + file.filename().string();
    const size_t read = renderer_.reload_pictures();
    world.log().info("watch: pictures changed:" + files + "; " + std::to_string(read) + " read again");
    shoot("pictures", world.time().real_time);
  }

 private:
  void shoot(const char* what, double now_s) {
    if (shots_dir_.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "/%02d-%s.png", ++shots_, what);
    game_.options().screenshots.push_back({shots_dir_ + name, now_s + kShotAfterS});
  }

  engine::ContentWatch& watch_;
  GameApp& game_;
  engine::RenderSystem& renderer_;
  engine::FileWatch pictures_;
  std::string shots_dir_;
  int shots_ = 0;
};

}  // namespace

int run_windowed(Options options) {
  engine::Window window;
  std::string error;
  const bool step_shots = !options.screenshot_steps_dir.empty();
  // Step screenshots do not wait for the display between the frames they keep.
  const engine::WindowSettings settings{
      .width = options.window_width, .height = options.window_height, .vsync = !step_shots};
  if (!window.open(settings, error)) {
    std::fprintf(stderr, "rescuehero: no window could be opened (%s); run with --headless to play without one\n",
                 error.c_str());
    return 2;
  }
  GameApp game(std::move(options));
  if (int status = game.start(); status != 0) return status;
  engine::World& world = game.world();
  world.log().info("window: " + window.description());

  engine::RenderSystem renderer(game.render_assets(), world.log());
  if (!renderer.begin_gpu(window.proc_address(), window.is_gles(), error)) {
    std::fprintf(stderr, "rescuehero: the renderer could not start: %s\n", error.c_str());
    return 2;
  }
  world.add_system(&renderer);

  engine::InputPump pump;
  engine::AdvertOverlay advert;
  renderer.set_advert(&advert);
  std::optional<engine::FrameStats> stats;
  if (game.options().frame_stats) stats.emplace(4096, kFrameStatsWarmUpSeconds);
  // The bot plays in fixed frames (and --fixed-frames asks for them), so what
  // a screenshot at a time shows does not depend on how fast this machine draws.
  std::optional<game::Autoplayer> bot;
  std::optional<StepShots> shots;
  if (step_shots) {
    std::error_code ec;
    std::filesystem::create_directories(game.options().screenshot_steps_dir, ec);
    shots.emplace(game.options().screenshot_steps_dir);
  }
  std::optional<LiveEditing> live;
  if (engine::ContentWatch* watch = game.content_watch()) live.emplace(*watch, game, renderer);
  if (game.options().autoplay)
    bot.emplace(world, [&](const std::string& line) {
      std::printf("%s\n", line.c_str());
      if (shots) shots->on_line(line, game.options(), world.time().real_time);
    });
  if (bot) {
    bot->set_levels(game.options().autoplay_levels);
    if (game.options().autoplay_watch) bot->watch_cut_scenes();
  }
  // The player's settings, read at start, applied now and whenever they change.
  engine::SettingsFollower follower;
  std::vector<engine::PlatformEvent> events;
  events.reserve(256);
  bool help = false;
  // Saved progress that cannot be written right now is told on screen for a while.
  std::string store_notice = game.services().store.trouble();
  if (!store_notice.empty()) renderer.set_overlay("Warning: " + store_notice);
  bool closed = false;
  bool outcome_told = false;
  double frame_seconds = kFirstFrameSeconds;
  double last = window.now_seconds();
  while (!closed && !game.should_stop()) {
    // An advert asked for last frame covers the game: what the player held lets go.
    if (advert.notice(game.services().adverts)) pump.release_all(world);

    // Input: the window's events since the last frame.
    events.clear();
    window.poll_events(events);
    pump.set_screen(window.size(), window.drawable_size());
    for (const engine::PlatformEvent& e : events) {
      using Type = engine::PlatformEvent::Type;
      if (e.type == Type::Quit) closed = true;
      if (advert.take(e)) continue;
      if (e.type == Type::KeyDown && e.key == engine::keys::kF1) {
        if (!e.repeat) renderer.set_overlay((help = !help) ? kHelp : "");
        continue;
      }
      if (e.type == Type::KeyDown && e.key == engine::keys::kF11) {
        // A setting like the settings panel's: kept for the next launch.
        engine::Settings& chosen = game.services().settings;
        if (!e.repeat) chosen.set_full_screen(!chosen.values().full_screen);
        continue;
      }
      pump.handle(world, e);
    }
    if (closed) break;
    pump.end_events(world);
    if (follower.follow(game.services().settings, game.audio(), &renderer, &window))
      world.log().info("settings: " + engine::describe(game.services().settings.values()));
    window.keep_screen_awake(game.services().device.screen_kept_awake());
    renderer.set_screen(window.drawable_size());

    // The frame, drawn in its render step; screenshots read it before it is shown.
    if (bot && !bot->finished()) bot->act();
    if (bot && bot->finished() && !outcome_told) {
      outcome_told = true;
      std::printf("autoplay: %s in %.1f game s\n", bot->succeeded() ? "completed" : "failed", world.time().game_time);
      if (shots) shots->on_outcome(game.options(), world.time().real_time);
    }
    const bool fixed = bot || game.options().fixed_frames;
    const double dt = fixed ? kFixedFrameSeconds : frame_seconds;
    // A hand-over's fade covers the view for a moment: a step's picture waits for it.
    if (shots && fade_showing()) postpone_due_screenshots(game.options(), world.time().real_time + dt, dt);
    if (shots || game.options().draw_shots_only)
      renderer.set_drawing(screenshot_due(game.options(), world.time().real_time + dt));
    game.frame(static_cast<float>(dt));
    take_due_screenshots(game.options(), world, renderer, game.should_stop());
    if (!store_notice.empty() && !help && world.time().real_time >= kStoreNoticeSeconds) {
      renderer.set_overlay("");
      store_notice.clear();
    }
    if (renderer.drawing()) window.present();

    // Live editing reloads between frames, as an end-of-frame load would.
    if (live) live->poll(window.now_seconds());

    const double now = window.now_seconds();
    if (stats && world.time().real_time + 1e-9 >= game.options().frame_stats_from)
      stats->add(now - last, window.swapped_at_seconds() - last);
    frame_seconds = std::clamp(now - last, 0.0, kMaxFrameSeconds);
    last = now;
    // The advert lasts its time in the frames the game plays.
    advert.advance(static_cast<float>(fixed ? kFixedFrameSeconds : frame_seconds));
  }
  world.remove_system(&renderer);
  renderer.end_gpu();
  if (stats) {
    const std::string report = stats->report(engine::peak_resident_kb());
    std::printf("%s\n", report.c_str());
    world.log().info(report);
  }
  return game.finish(0);
}

}  // namespace app
