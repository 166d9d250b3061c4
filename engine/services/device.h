#pragma once
// Device services: network reachability, keeping the screen awake, opening
// links in the system's browser, and the request to quit.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class Device {
 public:
  explicit Device(Log& log);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // `--offline`: the device then reports no network.
  void set_offline(bool offline) { offline_ = offline; }
  bool network_reachable() const { return !offline_; }

  // Read by the window layer, which turns the screensaver off while set.
  void keep_screen_awake(bool awake) { screen_awake_ = awake; }
  bool screen_kept_awake() const { return screen_awake_; }

  // Headless (the default), links are only logged; in a window they are
  // handed to `xdg-open`.
  void set_headless(bool headless) { headless_ = headless; }
  bool headless() const { return headless_; }

  // Opens an http or https link; anything else is refused and logged. The
  // browser is started directly (no shell) and not waited for. True when the
  // link was accepted and, in a window, its opener started.
  bool open_link(std::string_view url);
  // The rule open_link applies: an http:// or https:// URL with a host, made
  // only of printable ASCII (no spaces or control characters).
  static bool is_openable_link(std::string_view url);

  void request_quit();
  bool quit_requested() const { return quit_requested_; }

 private:
  bool spawn_opener(const std::string& url);
  // Collects openers that have exited, so none is left a zombie; never
  // waits and never touches other children of the process.
  void reap_openers();

  Log& log_;
  bool offline_ = false;
  bool screen_awake_ = false;
  bool headless_ = true;
  bool quit_requested_ = false;
  std::vector<pid_t> openers_;
};

}  // namespace engine
