#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL
// ES 3.0 where desktop GL is not to be had), its events as PlatformEvents,
// buffer swaps paced by vsync, and a monotonic clock for frame times. Game
// controllers are opened with it and as they are plugged in, closed as they
// are pulled out; their sticks and buttons arrive as events too.
// SDL stays inside window.cpp; nothing here needs its headers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/events.h"
#include "engine/render/gl.h"

namespace engine {

struct WindowSettings {
  std::string title = "Rescue Hero";
  int width = 1280;   // window points, > 0
  int height = 720;   // window points, > 0
  bool resizable = true;
  bool high_dpi = true;  // a drawable of the display's real pixels
  bool vsync = true;
};

class Window {
 public:
  Window() = default;
  ~Window() { close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current. False, with a one-line
  // reason in `error`, when there is no display to open it on. SDL's
  // offscreen driver, which SDL falls back to without a display, counts as
  // none unless SDL_VIDEODRIVER=offscreen asks for it.
  bool open(const WindowSettings& settings, std::string& error);
  void close();
  bool is_open() const { return window_ != nullptr; }

  // Appends the events that arrived since the last call.
  void poll_events(std::vector<PlatformEvent>& out);

  Vec2 size() const;           // window points
  Vec2 drawable_size() const;  // framebuffer pixels (larger than size() on high-DPI screens)
  void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
  // Full screen at the desktop's size, or back to a window; stays as it was
  // when the display refuses.
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Lets the screensaver and display sleep in, or keeps them away.
  void keep_screen_awake(bool awake);

  // Shows the frame. With vsync this waits for the display; where the driver
  // ignores the swap interval, it sleeps out the rest of the display's frame.
  void present();
  // When the last present()'s buffer swap came back, before any pacing
  // sleep (monotonic seconds): a software renderer draws the frame in the swap.
  double swapped_at_seconds() const { return swapped_at_s_; }

  gl::ProcAddress proc_address() const;
  bool is_gles() const { return gles_; }
  // "OpenGL 4.5 (Core Profile) Mesa ..." and the like, for the log.
  const std::string& description() const { return description_; }

  // Seconds on a monotonic clock.
  double now_seconds() const;

 private:
  void open_controller(int device_index);
  void close_controller(int32_t id);

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool controllers_on_ = false;     // SDL's game controller system started
  std::vector<void*> controllers_;  // SDL_GameController*, the open ones
  bool gles_ = false;
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool screen_awake_ = false;
  double frame_period_s_ = 1.0 / 60.0;  // of the display, for pacing without vsync
  double last_present_s_ = 0.0;
  double swapped_at_s_ = 0.0;
  int fast_swaps_ = 0;         // swaps in a row that came back well inside a display frame
  bool sleep_pacing_ = false;  // the swap does not wait: sleep out each frame instead
  std::string description_;
};

}  // namespace engine
