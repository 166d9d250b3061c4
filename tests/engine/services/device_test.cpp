/*
 * Checks how a device treats links and its network state. A link first has to pass a check of its
 * text; an accepted one is logged and, unless the device is headless, handed to the `xdg-open`
 * found on PATH. The tests put a script in the place of that program and change PATH for the whole
 * process, so they restore it at their end.
 */
#include "engine/services/device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Device;
using engine::Log;
using test_support::TempDir;
using test_support::write_file;

TEST(Device, OnlyHttpAndHttpsLinksAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  // Schemes match in any case, but a host must follow `//`, and blanks, control bytes and bytes
  // outside ASCII are refused anywhere. The last entry needs its length spelled out: 19
  // characters, the zero byte and 5 more make 25, where a plain literal would end at the zero byte
  // and look like a good link.
  const Case cases[] = {
      {"http://example.com", true},
      {"https://example.com", true},
      {"https://example.com/path?q=1&x=%20#top", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"https://user@example.com:8443/a", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"", false},
      {"https://x y", false},
      {"; rm -rf ~", false},
      {"https://", false},
      {"https:///path", false},
      {"http:/example.com", false},
      {"https:example.com", false},
      {"httpx://example.com", false},
      {" https://example.com", false},
      {"https://example.com\n", false},
      {"https://exa\tmple.com", false},
      {"https://example.com/\x7f", false},
      {"https://ex\xc3\xa4mple.com", false},
      {std::string("https://example.com\0.evil", 25), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("url '" + c.url + "'");
    Log log;
    Device device(log);
    EXPECT_EQ(device.open_link(c.url), c.opened);
    EXPECT_EQ(Device::is_openable_link(c.url), c.opened);
    ASSERT_EQ(log.lines().size(), 1u);
    if (c.opened) {
      EXPECT_EQ(log.lines().front(), "open link: " + c.url);
    } else {
      // `rfind` with position 0 tests only the start of the line, so 0 means that the prefix is
      // there.
      EXPECT_EQ(log.lines().front().rfind("error: open link refused: ", 0), 0u) << log.lines().front();
      // The refused text cannot break the log into several lines.
      EXPECT_EQ(log.lines().front().find_first_of(std::string("\n\r\0", 3)), std::string::npos);
    }
  }
}

// Links in a window go to the `xdg-open` found on PATH; a stand-in writes
// the arguments it got to a pipe the test reads until the stand-in exits.
TEST(Device, WindowedLinksStartTheOpenerWithoutAShell) {
  TempDir bin;
  const fs::path opener = bin.path() / "xdg-open";
  // Prints the number of arguments and then each on a line of its own. A link split or changed on
  // the way would show as another count or text.
  write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >&\"$RH_TEST_OPENER_FD\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  const char* old_path = getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", (bin.path().string() + ":" + saved_path).c_str(), 1);

  struct Case {
    bool headless;
    std::string url;
    std::string opener_saw;
  };
  const std::string tricky = "https://example.com/?q=$(touch${IFS}pwned)&b=`id`;x|y'\"*";
  const Case cases[] = {
      {false, "https://example.com/a?b=c", "1\nhttps://example.com/a?b=c\n"},
      {false, tricky, "1\n" + tricky + "\n"},
      {false, "file:///etc/passwd", ""},
      {true, "https://example.com/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.headless ? "headless " : "windowed ") + c.url);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // The script inherits the write end of the pipe and learns its number from the environment.
    // `pipe` leaves descriptors open across `exec`, which this depends on.
    setenv("RH_TEST_OPENER_FD", std::to_string(channel[1]).c_str(), 1);
    Log log;
    Device device(log);
    device.set_headless(c.headless);
    EXPECT_EQ(device.open_link(c.url), Device::is_openable_link(c.url));
    // The test has to give up its own write end, or the loop below would never see the end of the
    // pipe.
    close(channel[1]);
    std::string saw;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;) {
      // A negative result, such as from an interrupted call, is simply tried again; only 0 ends
      // the loop.
      if (n > 0) saw.append(buffer, static_cast<size_t>(n));
    }
    close(channel[0]);
    EXPECT_EQ(saw, c.opener_saw);
    EXPECT_EQ(log.count_containing("open link: " + c.url), Device::is_openable_link(c.url) ? 1u : 0u);
  }
  // A shell would have run the `touch` inside the tricky link and left this file in the working
  // directory.
  EXPECT_FALSE(fs::exists("pwned"));
  setenv("PATH", saved_path.c_str(), 1);
  unsetenv("RH_TEST_OPENER_FD");
}

TEST(Device, MissingOpenerIsAnErrorNotACrash) {
  TempDir empty;
  const char* old_path = getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  // PATH now holds nothing but an empty folder, so no opener of the machine can be found.
  setenv("PATH", empty.path().c_str(), 1);
  Log log;
  Device device(log);
  device.set_headless(false);
  EXPECT_FALSE(device.open_link("https://example.com/"));
  EXPECT_TRUE(log.contains("cannot start xdg-open"));
  setenv("PATH", saved_path.c_str(), 1);
}

TEST(Device, OfflineDeviceReportsNoNetwork) {
  Log log;
  Device device(log);
  EXPECT_TRUE(device.network_reachable());
  device.set_offline(true);
  EXPECT_FALSE(device.network_reachable());
  device.set_offline(false);
  EXPECT_TRUE(device.network_reachable());
}

}  // namespace
