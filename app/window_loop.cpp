#include "app/window_loop.h"

#include <algorithm>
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
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/services/services.h"
#include "game/autoplay/autoplayer.h"

namespace app {

namespace {

constexpr double kMaxFrameSeconds = 0.1;      // a longer frame (a stall, a breakpoint) counts as this
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// --frame-stats counts the first seconds apart: shaders compile and pictures
// go up as they first show, which says nothing of the steady frame rate.
constexpr double kFrameStatsWarmUpSeconds = 2.0;
constexpr double kAutoplayFrameSeconds = 1.0 / 60.0;  // the headless frame

constexpr const char* kHelp =
    "Rescue Hero: keys and controller\n"
    "W A S D, arrows\twalk, steer\n"
    "Space\tjump; fly up; handbrake\n"
    "Left Shift\tsprint; fly down\n"
    "F\tfly on and off (on foot)\n"
    "Mouse, touch\tthe on-screen buttons and joystick; drag to turn the camera\n"
    "Controller\tleft stick walks, steers; right stick turns the camera\n"
    "\tA jump, B sprint; triggers accelerate, brake; X brakes\n"
    "F11\tfull screen\n"
    "F1\tshow or hide these keys";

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
    if (error.empty()) log.info("screenshot: " + shot.file + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    else log.error("screenshot: " + shot.file + ": " + error);
  }
}

}  // namespace

int run_windowed(Options options) {
  engine::Window window;
  std::string error;
  if (!window.open(engine::WindowSettings{}, error)) {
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
  // The bot plays in fixed frames, so what a screenshot at a time shows does
  // not depend on how fast this machine draws.
  std::optional<game::Autoplayer> bot;
  if (game.options().autoplay)
    bot.emplace(world, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  std::vector<engine::PlatformEvent> events;
  events.reserve(256);
  bool help = false;
  bool closed = false;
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
        if (!e.repeat) window.toggle_fullscreen();
        continue;
      }
      pump.handle(world, e);
    }
    if (closed) break;
    pump.end_events(world);
    window.keep_screen_awake(game.services().device.screen_kept_awake());
    renderer.set_screen(window.drawable_size());

    // The frame, drawn in its render step; screenshots read it before it is shown.
    if (bot && bot->outcome() == game::Outcome::Playing) bot->act();
    game.frame(static_cast<float>(bot ? kAutoplayFrameSeconds : frame_seconds));
    take_due_screenshots(game.options(), world, renderer, game.should_stop());
    window.present();

    const double now = window.now_seconds();
    if (stats) stats->add(now - last, window.swapped_at_seconds() - last);
    frame_seconds = std::clamp(now - last, 0.0, kMaxFrameSeconds);
    last = now;
    advert.advance(static_cast<float>(frame_seconds));
  }
  world.remove_system(&renderer);
  renderer.end_gpu();
  if (stats) {
    const std::string report = stats->report(engine::peak_resident_kb());
    std::printf("%s\n", report.c_str());
    world.log().info(report);
  }
  return 0;
}

}  // namespace app
