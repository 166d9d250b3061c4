/*
 * Turns the command line into an Options value, or into a one-line error for the caller to print.
 * One loop reads the arguments from left to right, with small helpers that fetch a flag's value
 * and convert numbers strictly. Combinations that contradict each other are refused only after the
 * loop, so the order of the flags doesn't matter there. A repeated plain option overwrites the
 * earlier one, while sets, dumps and screenshots add up. After a failure the result may be half
 * filled and must not be used.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

// The whole text must be the number: "5s" stops from_chars at the "s" and is refused. from_chars
// also reads "inf" and "nan", which the finite test keeps out, so the callers need only check the
// range.
bool parse_double(std::string_view text, double& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// from_chars takes no leading plus, so one is dropped first and "+5" gives 5. Trailing text, an
// empty string or a number too large for Int fails. For an unsigned Int a minus sign fails too.
template <class Int>
bool parse_int(std::string_view text, Int& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// This text and the chain of comparisons in parse_options are kept in step by hand, so a new
// option needs both. The defaults named here are only text: the autoplay limit is applied in
// run_autoplay as 1200 s times the number of levels, so 3 levels get 3600 s.
const char* usage() {
  return "usage: rescuehero [options]\n"
         "  --headless            no window, no audio device; fixed 1/60 s frames, as fast as possible\n"
         "  --data-dir DIR        saved progress, statistics events and log\n"
         "  --cache-dir DIR       data kept to start faster, made again when missing (navigation meshes)\n"
         "  --scene INDEX|NAME    start in this scene instead of the splash screen\n"
         "  --set KEY=VALUE       write an integer into the saved progress before starting (repeatable)\n"
         "  --seconds S           stop after S seconds of simulated real time\n"
         "  --offline             the device reports no network\n"
         "  --seed N              seed of the engine's random generator\n"
         "  --content DIR         the content root to load\n"
         "  --check-data          validate all content and exit\n"
         "  --input FILE          play a scripted timeline of player inputs (YAML)\n"
         "  --autoplay            a bot plays with the player's inputs: from the splash through the menus into\n"
         "                        the saved level (or in the --scene given) and through it; headless, exit 0 on\n"
         "                        the complete panel, 1 on the fail panel or a time-out (--seconds, default 1200\n"
         "                        a level)\n"
         "  --autoplay-levels N   the bot plays N levels in a row, pressing Next on each complete panel\n"
         "  --autoplay-watch      the bot watches each level's cut scene instead of skipping it, answers\n"
         "                        the call when the phone rings, then plays on\n"
         "  --dump FILE --at S    write the live world at S seconds as YAML (repeatable)\n"
         "  --screenshot FILE --at S\n"
         "                        in a window, save the picture at S seconds as a PNG (repeatable)\n"
         "  --fixed-frames        in a window, fixed 1/60 s frames however fast this machine draws, so a\n"
         "                        screenshot at a time shows the same moment on any machine\n"
         "  --draw-shots-only     with --fixed-frames and --screenshot, draw only the frames a screenshot\n"
         "                        keeps: the game plays every frame the same, sooner\n"
         "  --frame-stats         in a window, print frame time percentiles and peak memory at the end\n"
         "  --frame-stats-from S  count only the frames from S seconds on (a stretch late in a level)\n"
         "  --screenshot-steps DIR\n"
         "                        in a window with --autoplay, a screenshot after each step and at the outcome\n"
         "                        panel; the frames between are not drawn\n"
         "  --window-size WxH     the window's size in points (default 1280x720)\n"
         "  --watch               in a window, load the scene again when a content file it read changes; show\n"
         "                        the problems instead while the changed content has any\n"
         "  --screenshot-on-reload DIR\n"
         "                        with --watch, a screenshot into DIR a moment after each reload, refusal or\n"
         "                        change of pictures\n"
         "\n"
         "In a window: F1 shows the keys, F11 switches full screen.\n";
}

bool parse_options(int argc, const char* const* argv, Options& out, std::string& error) {
  // Moves `i` onto the value, so the loop's own step then lands on the next flag. The next
  // argument is taken whatever it looks like: "--scene --headless" asks for a scene called
  // "--headless".
  auto value = [&](int& i, std::string_view flag, std::string& dst) {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return false;
    }
    dst = argv[++i];
    return true;
  };
  // The --dump or --screenshot that the next --at belongs to.
  double* waiting_for_at = nullptr;
  // Holds the flag with its file, such as "--dump a.yaml", so the error can name the request that
  // lacks its time.
  std::string waiting_flag;
  auto needs_at = [&] {
    error = waiting_flag + " needs --at SECONDS";
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--offline") {
      out.offline = true;
    } else if (arg == "--frame-stats") {
      out.frame_stats = true;
    } else if (arg == "--fixed-frames") {
      out.fixed_frames = true;
    } else if (arg == "--draw-shots-only") {
      out.draw_shots_only = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
    } else if (arg == "--autoplay-watch") {
      // Watching and the level count each turn autoplay on, so neither needs --autoplay beside it.
      out.autoplay = true;
      out.autoplay_watch = true;
    } else if (arg == "--autoplay-levels") {
      if (!value(i, arg, v)) return false;
      if (!parse_int(v, out.autoplay_levels) || out.autoplay_levels < 1 || out.autoplay_levels > 1000) {
        error = "--autoplay-levels needs a number of levels from 1 to 1000, got '" + v + "'";
        return false;
      }
      out.autoplay = true;
    } else if (arg == "--watch") {
      out.watch = true;
    } else if (arg == "--check-data") {
      out.check_data = true;
    } else if (arg == "--help" || arg == "-h") {
      // Only noted here: the remaining arguments are still parsed, and a bad one is reported
      // instead of the help.
      out.help = true;
    } else if (arg == "--data-dir") {
      if (!value(i, arg, out.data_dir)) return false;
    } else if (arg == "--cache-dir") {
      if (!value(i, arg, out.cache_dir)) return false;
    } else if (arg == "--scene") {
      if (!value(i, arg, out.scene)) return false;
    } else if (arg == "--content") {
      if (!value(i, arg, out.content_dir)) return false;
    } else if (arg == "--input") {
      if (!value(i, arg, out.input_file)) return false;
    } else if (arg == "--set") {
      if (!value(i, arg, v)) return false;
      const size_t eq = v.find('=');
      int32_t number = 0;
      // The missing "=" is tested first, since npos + 1 wraps to 0 and the whole text would be
      // read as the number. An empty key is refused. The split is at the first "=", so "a=b=3"
      // fails because "b=3" is no integer.
      if (eq == std::string::npos || eq == 0 || !parse_int(std::string_view(v).substr(eq + 1), number)) {
        error = "--set needs KEY=INTEGER, got '" + v + "'";
        return false;
      }
      out.sets.emplace_back(v.substr(0, eq), number);
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(i, arg, v)) return false;
      if (!parse_double(v, s) || s < 0) {
        error = "--seconds needs a number of seconds >= 0, got '" + v + "'";
        return false;
      }
      // Set only when given, so a later default can tell "not given" from 0. A headless run with 0
      // plays no frame at all but still writes its dumps.
      out.seconds = s;
    } else if (arg == "--seed") {
      if (!value(i, arg, v)) return false;
      if (!parse_int(v, out.seed)) {
        error = "--seed needs a non-negative integer, got '" + v + "'";
        return false;
      }
    } else if (arg == "--frame-stats-from") {
      if (!value(i, arg, v)) return false;
      if (!parse_double(v, out.frame_stats_from) || out.frame_stats_from < 0) {
        error = "--frame-stats-from needs a number of seconds >= 0, got '" + v + "'";
        return false;
      }
      // Asking where counting starts implies the statistics, so the check against --headless below
      // covers this option as well.
      out.frame_stats = true;
    } else if (arg == "--screenshot-steps") {
      if (!value(i, arg, out.screenshot_steps_dir)) return false;
    } else if (arg == "--screenshot-on-reload") {
      if (!value(i, arg, out.screenshot_on_reload_dir)) return false;
    } else if (arg == "--window-size") {
      if (!value(i, arg, v)) return false;
      const size_t x = v.find('x');
      // "1280x720" splits at the first "x" into 1280 and 720. Both sides must be whole integers
      // from 1 to 16384, and a second "x" fails the height.
      if (x == std::string::npos || !parse_int(std::string_view(v).substr(0, x), out.window_width) ||
          !parse_int(std::string_view(v).substr(x + 1), out.window_height) || out.window_width <= 0 ||
          out.window_height <= 0 || out.window_width > 16384 || out.window_height > 16384) {
        error = "--window-size needs WIDTHxHEIGHT in points, got '" + v + "'";
        return false;
      }
    } else if (arg == "--dump" || arg == "--screenshot") {
      // An earlier request must have its time before another begins. This also keeps the pointer
      // valid: it points into a vector's last element, and another push_back could move the
      // elements. Other options may stand between the file and its --at, since they don't add to
      // these two vectors.
      if (waiting_for_at) return needs_at();
      if (!value(i, arg, v)) return false;
      waiting_flag = std::string(arg) + " " + v;
      if (arg == "--dump") {
        // The 0.0 is a placeholder until --at overwrites it; parsing can't succeed while it still
        // waits.
        out.dumps.push_back({v, 0.0});
        waiting_for_at = &out.dumps.back().at_seconds;
      } else {
        out.screenshots.push_back({v, 0.0});
        waiting_for_at = &out.screenshots.back().at_seconds;
      }
    } else if (arg == "--at") {
      double s = 0;
      if (!waiting_for_at) {
        error = "--at must follow --dump FILE or --screenshot FILE";
        return false;
      }
      if (!value(i, arg, v)) return false;
      if (!parse_double(v, s) || s < 0) {
        error = "--at needs a number of seconds >= 0, got '" + v + "'";
        return false;
      }
      *waiting_for_at = s;
      // Each request takes one time, so a second --at in a row is refused.
      waiting_for_at = nullptr;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return false;
    }
  }
  // Catches a last --dump or --screenshot with no --at after it, which the check inside the loop
  // never meets.
  if (waiting_for_at) return needs_at();
  if (out.headless && out.fixed_frames) {
    error = "--fixed-frames is for a window: headless frames are always fixed";
    return false;
  }
  // The two options required here are each refused with --headless, so this one needs no window
  // check of its own.
  if (out.draw_shots_only && (!out.fixed_frames || out.screenshots.empty())) {
    error = "--draw-shots-only needs --fixed-frames and a --screenshot";
    return false;
  }
  if (out.headless && out.frame_stats) {
    error = "--frame-stats needs a window: leave out --headless";
    return false;
  }
  // Autoplay may also have been turned on by --autoplay-levels or --autoplay-watch, which is why
  // the field is tested after the loop.
  if (!out.screenshot_steps_dir.empty() && (out.headless || !out.autoplay)) {
    error = "--screenshot-steps needs --autoplay in a window";
    return false;
  }
  if (out.headless && out.watch) {
    error = "--watch needs a window: leave out --headless";
    return false;
  }
  // Needing --watch is enough to need a window, because --watch with --headless was refused just
  // above.
  if (!out.screenshot_on_reload_dir.empty() && !out.watch) {
    error = "--screenshot-on-reload needs --watch";
    return false;
  }
  if (out.headless && !out.screenshots.empty()) {
    error = "--screenshot needs a window: leave out --headless";
    return false;
  }
  return true;
}

}  // namespace app
