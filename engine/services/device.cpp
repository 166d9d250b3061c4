#include "engine/services/device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxLinkLength = 4096;

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// A refused link as a log line can show it: control bytes and non-ASCII
// written as \xNN so the text cannot forge or break log lines.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

Device::Device(Log& log) : log_(log) {}

Device::~Device() { reap_openers(); }

bool Device::is_openable_link(std::string_view url) {
  if (url.size() > kMaxLinkLength) return false;
  size_t scheme_length = 0;
  if (starts_with_ignoring_case(url, "https://")) scheme_length = 8;
  else if (starts_with_ignoring_case(url, "http://")) scheme_length = 7;
  else return false;
  const bool printable_ascii =
      std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
  if (!printable_ascii) return false;
  // The host part runs up to the path, query or fragment and must not be empty.
  const std::string_view rest = url.substr(scheme_length);
  return !rest.empty() && rest.find_first_of("/?#") != 0;
}

bool Device::open_link(std::string_view url) {
  reap_openers();
  if (!is_openable_link(url)) {
    log_.error("open link refused: " + printable(url));
    return false;
  }
  const std::string link(url);
  log_.info("open link: " + link);
  if (headless_) return true;
  return spawn_opener(link);
}

bool Device::spawn_opener(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);

  // The opener reads nothing from the game's terminal, starts with default
  // signal handling and its own process group (a Ctrl-C meant for the game
  // does not close the browser).
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  char program[] = "xdg-open";
  std::string argument = url;
  char* const argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);

  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.error(std::string("open link: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void Device::reap_openers() {
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // Gone when collected, or when someone else already collected it (for
    // instance with SIGCHLD ignored).
    return done == pid || done < 0;
  });
}

void Device::request_quit() {
  if (!quit_requested_) log_.info("device: quit requested");
  quit_requested_ = true;
}

}  // namespace engine
