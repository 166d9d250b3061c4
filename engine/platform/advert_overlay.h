#pragma once
// AdvertOverlay: the window's stand-in for an interstitial advert. When the
// game asks for one (engine/services/adverts.h), a full-screen overlay shows
// the latest request for kShowSeconds of real time: the screen dimmed, a card
// reading "Advertisement" with the kind of interstitial, a close button and
// the seconds left. A tap or click anywhere, Escape, Return or Space closes
// it early. While it is shown it takes every event of the player, so nothing
// reaches the game underneath. Headless runs have no overlay: requests stay
// logged only. It lives with the window, whose events it takes; the renderer
// draws it as any ScreenOverlay (engine/ui/screen_overlay.h).
#include <cstddef>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/events.h"
#include "engine/ui/screen_overlay.h"

namespace engine {

class Adverts;
class UiDrawList;

class AdvertOverlay final : public ScreenOverlay {
 public:
  static constexpr float kShowSeconds = 2.f;  // real seconds, > 0

  // Picks up the requests made since the last call: the latest one shows
  // (or shows again, for the full time). True when one just appeared, so
  // the caller lets go of whatever the player was holding.
  bool notice(const Adverts& adverts);
  // Counts the shown time down by `real_seconds`; hides at the end.
  void advance(float real_seconds);
  bool shown() const override { return left_s_ > 0.f; }
  float seconds_left() const { return left_s_; }
  // What the card says: "Advertisement", the kind ("Pause interstitial"),
  // the countdown ("Closes in 2 s").
  const std::string& title() const { return title_; }
  const std::string& kind() const { return kind_; }
  const std::string& countdown() const { return countdown_; }

  // While shown: takes the event (true) and closes on a press. Hidden, and
  // for the window's own events (Quit, FocusLost), it takes nothing.
  bool take(const PlatformEvent& event);
  void close() { left_s_ = 0.f; }

  // Appends the overlay to `list` for a screen of `screen` pixels, the
  // card laid out at the 1280 x 720 reference and scaled with the height.
  void add_to(UiDrawList& list, const Vec2& screen) const override;

 private:
  void set_countdown();

  size_t seen_ = 0;  // requests already noticed
  float left_s_ = 0.f;
  int shown_whole_s_ = -1;  // the number the countdown text shows
  std::string title_ = "Advertisement";
  std::string kind_;
  std::string countdown_;
  std::string close_mark_ = "\u00d7";
};

}  // namespace engine
