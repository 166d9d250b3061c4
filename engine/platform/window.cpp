/*
 * Runs the SDL window, its GL context, input and frame pacing behind handles the header keeps as
 * void pointers. Window::open() has to succeed first: it builds window and context, opens the
 * controllers already plugged in and chooses how present() will wait. From then on a frame loop
 * drains SDL's queue through poll_events(), which also opens and closes controllers, and ends each
 * frame with present(). The vsync flag, the display's period and the time of the last present
 * carry the pacing from frame to frame. close() takes it all down and does nothing without a
 * window.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/pad.h"

namespace engine {

// These tie the plain numbers of pad.h to SDL's enums; poll_events() passes SDL's axis and button
// numbers on unconverted, so a mismatch would mix up the controls.
static_assert(pad::kLeftX == SDL_CONTROLLER_AXIS_LEFTX && pad::kLeftY == SDL_CONTROLLER_AXIS_LEFTY);
static_assert(pad::kRightX == SDL_CONTROLLER_AXIS_RIGHTX && pad::kRightY == SDL_CONTROLLER_AXIS_RIGHTY);
static_assert(pad::kTriggerLeft == SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              pad::kTriggerRight == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(pad::kButtonA == SDL_CONTROLLER_BUTTON_A && pad::kButtonB == SDL_CONTROLLER_BUTTON_B &&
              pad::kButtonX == SDL_CONTROLLER_BUTTON_X && pad::kButtonY == SDL_CONTROLLER_BUTTON_Y &&
              pad::kButtonStart == SDL_CONTROLLER_BUTTON_START);
static_assert(pad::kDpadUp == SDL_CONTROLLER_BUTTON_DPAD_UP && pad::kDpadDown == SDL_CONTROLLER_BUTTON_DPAD_DOWN &&
              pad::kDpadLeft == SDL_CONTROLLER_BUTTON_DPAD_LEFT && pad::kDpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

namespace {

SDL_Window* sdl(void* window) { return static_cast<SDL_Window*>(window); }
SDL_GameController* sdl_controller(void* c) { return static_cast<SDL_GameController*>(c); }
// The instance id, which SDL keeps for a controller as long as it is plugged in, unlike the device
// index, which shifts as others come and go.
SDL_JoystickID id_of(void* c) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(sdl_controller(c))); }

// Has to run before SDL_CreateWindow, since SDL picks the window's pixel format from these. They
// are global and persist, hence the reset: the second try must not inherit the first one's.
void request_context(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with a stencil; without one the depth test writes less
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

PlatformEvent key_event(const SDL_KeyboardEvent& k) {
  PlatformEvent e;
  e.type = k.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
  e.key = k.keysym.sym;
  e.repeat = k.repeat != 0;
  return e;
}

}  // namespace

bool Window::open(const WindowSettings& settings, std::string& error) {
  close();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the video system did not start: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "offscreen") == 0 && !(asked && std::strcmp(asked, "offscreen") == 0)) {
    error = "no display: SDL found only its offscreen driver";
    // close() returns early while window_ is null, so a failed open() has to give the subsystems
    // back itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // Touches arrive as touches; the mouse events SDL makes up from them are dropped below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  // Desktop GL first, then ES. Each try needs a new window because the attributes apply at
  // creation, and a window without a context is destroyed before the next. If both fail, `error`
  // holds the ES try's reason.
  for (bool gles : {false, true}) {
    request_context(gles);
    SDL_Window* w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!w) {
      error = std::string("the window could not be created: ") + SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(w);
    if (!context) {
      error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
      SDL_DestroyWindow(w);
      continue;
    }
    window_ = w;
    context_ = context;
    gles_ = gles;
    break;
  }
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // A failed desktop try may have left its reason here although the ES one worked.
  error.clear();
  // Without controllers the game plays on: they are extra.
  controllers_on_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (controllers_on_)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_controller(i);
  // SDL keeps the screensaver away from the start; keep_screen_awake() takes it from here.
  screen_awake_ = SDL_IsScreenSaverEnabled() == SDL_FALSE;
  // The swap interval applies to the current context, and SDL_GL_CreateContext made this one
  // current. If SDL refuses it, vsync_ is false and present() sleeps from the first frame.
  vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  sleep_pacing_ = !vsync_;
  fast_swaps_ = 0;
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it doesn't know it; the period then stays as it was, 1/60 s by
  // default.
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl(window_)), &mode) == 0 && mode.refresh_rate > 0)
    frame_period_s_ = 1.0 / mode.refresh_rate;
  using GetString = const unsigned char* (*)(unsigned);
  if (auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
    const unsigned char* version = get_string(GL_VERSION);
    const unsigned char* renderer = get_string(GL_RENDERER);
    description_ = std::string(gles_ ? "OpenGL ES " : "OpenGL ") + (version ? reinterpret_cast<const char*>(version) : "?") +
                   " on " + (renderer ? reinterpret_cast<const char*>(renderer) : "?") + " (" + driver + ")";
  }
  last_present_s_ = now_seconds();
  return true;
}

void Window::open_controller(int device_index) {
  if (!controllers_on_ || !SDL_IsGameController(device_index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(device_index);
  if (!c) return;
  // Opening one twice (at start, then its added event) only counts it up.
  const bool known = std::any_of(controllers_.begin(), controllers_.end(), [c](void* o) { return o == c; });
  // Gives back the extra count, so that the single close per entry in controllers_ really lets the
  // device go.
  if (known) SDL_GameControllerClose(c);
  else controllers_.push_back(c);
}

void Window::close_controller(int32_t id) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [id](void* c) { return id_of(c) == id; });
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(sdl_controller(*it));
  controllers_.erase(it);
}

void Window::close() {
  if (!window_) return;
  // Order matters: controllers before their subsystem, the context before its window, and the
  // screensaver call while the video system still runs.
  for (void* c : controllers_) SDL_GameControllerClose(sdl_controller(c));
  controllers_.clear();
  if (controllers_on_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllers_on_ = false;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(sdl(window_));
  window_ = nullptr;
  context_ = nullptr;
  SDL_EnableScreenSaver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::poll_events(std::vector<PlatformEvent>& out) {
  using Type = PlatformEvent::Type;
  SDL_Event event;
  // In the switch below, break leads to the push_back at the end, while continue drops the event
  // and fetches the next.
  while (SDL_PollEvent(&event)) {
    PlatformEvent e;
    switch (event.type) {
      case SDL_QUIT:
        e.type = Type::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.type = Type::FocusLost;
        else if (event.window.event == SDL_WINDOWEVENT_LEAVE) e.type = Type::MouseLeft;
        else continue;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        e = key_event(event.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) continue;  // a touch, seen as a finger
        e.type = event.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
        e.button = event.button.button;
        e.x = static_cast<float>(event.button.x);
        e.y = static_cast<float>(event.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) continue;
        e.type = Type::MouseMove;
        e.x = static_cast<float>(event.motion.x);
        e.y = static_cast<float>(event.motion.y);
        e.dx = static_cast<float>(event.motion.xrel);
        e.dy = static_cast<float>(event.motion.yrel);
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) continue;
        e.type = Type::MouseWheel;
        e.x = static_cast<float>(event.wheel.mouseX);
        e.y = static_cast<float>(event.wheel.mouseY);
        // A flipped wheel reports the opposite sign, so -1 becomes 1 and the sign means the same
        // with either setting.
        e.value = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) continue;  // the mouse, seen as the mouse
        e.type = event.type == SDL_FINGERDOWN ? Type::FingerDown
                 : event.type == SDL_FINGERUP ? Type::FingerUp
                                              : Type::FingerMove;
        e.finger = event.tfinger.fingerId;
        // Fractions of the window, 0..1, whereas mouse positions are window points.
        e.x = event.tfinger.x;
        e.y = event.tfinger.y;
        e.dx = event.tfinger.dx;
        e.dy = event.tfinger.dy;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        open_controller(event.cdevice.which);  // a device index
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        close_controller(event.cdevice.which);  // an instance id
        e.type = Type::ControllerRemoved;
        e.controller = event.cdevice.which;
        break;
      case SDL_CONTROLLERAXISMOTION:
        e.type = Type::ControllerAxis;
        e.controller = event.caxis.which;
        e.control = event.caxis.axis;
        // The raw range is -32768..32767: the positive end gives exactly 1, and -32768 would give
        // slightly less than -1 without the max.
        e.value = std::max(static_cast<float>(event.caxis.value) / 32767.f, -1.f);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? Type::ControllerButtonDown : Type::ControllerButtonUp;
        e.controller = event.cbutton.which;
        e.control = event.cbutton.button;
        break;
      default:
        continue;
    }
    out.push_back(e);
  }
}

Vec2 Window::size() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(sdl(window_), &w, &h);
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Window::drawable_size() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void Window::set_fullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  // fullscreen_ follows only a change SDL accepted, so after a refusal toggle_fullscreen() asks
  // for the same mode again.
  if (SDL_SetWindowFullscreen(sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::keep_screen_awake(bool awake) {
  if (awake == screen_awake_) return;
  screen_awake_ = awake;
  if (awake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void Window::present() {
  if (!window_) return;
  SDL_GL_SwapWindow(sdl(window_));
  // A driver may accept the swap interval and still not wait (virtual
  // displays do): then, and without vsync, sleep out the display's frame.
  const double now = now_seconds();
  swapped_at_s_ = now;
  const double spent = now - last_present_s_;
  if (!sleep_pacing_) {
    // At 60 Hz half a period is 8.3 ms. A swap that returns sooner after the last present counts
    // as fast, a slower one restarts the count, and the 31st in a row turns sleeping on until the
    // next open().
    fast_swaps_ = spent < frame_period_s_ * 0.5 ? fast_swaps_ + 1 : 0;
    sleep_pacing_ = !vsync_ || fast_swaps_ > 30;
  }
  if (sleep_pacing_) {
    const double rest = frame_period_s_ - spent;
    // At 60 Hz with 6 ms spent, 10.7 ms remain and SDL_Delay gets 10; rests up to a millisecond
    // are skipped, as the delay counts whole milliseconds.
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
  }
  // Read again so that the sleep isn't counted as the next frame's time. With `now` instead, 10 ms
  // of sleep plus 6 ms of work would look like 16 ms and the next frame would not sleep at all.
  last_present_s_ = now_seconds();
}

gl::ProcAddress Window::proc_address() const { return &SDL_GL_GetProcAddress; }

double Window::now_seconds() const {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace engine
