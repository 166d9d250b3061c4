/*
 * Drives the advert overlay by hand, with no window: requests go into Adverts, notice() picks them
 * up and shows the card, and advance() runs its time down. While the card is up, take() says which
 * platform events it keeps from the game, and add_to() draws it into a draw list. A request has to
 * be made and then noticed before there is anything to close, time or draw, so the tests keep to
 * that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/advert_overlay.h"
#include "engine/platform/keys.h"
#include "engine/services/adverts.h"
#include "engine/ui/draw_list.h"

namespace engine {
namespace {

using Type = PlatformEvent::Type;

// Sets key and button whatever the type is, so a case names just the one that matters to it.
// Button 1 is the left one, 3 the right.
PlatformEvent event(Type type, int32_t key = 0, uint8_t button = 1) {
  PlatformEvent e;
  e.type = type;
  e.key = key;
  e.button = button;
  return e;
}

class AdvertOverlayTest : public ::testing::Test {
 protected:
  // Declared before adverts, which is built from it; members are constructed in the order they are
  // declared.
  Log log;
  Adverts adverts{log};
  AdvertOverlay overlay;
};

TEST_F(AdvertOverlayTest, ARequestShowsTheLatestForTwoSecondsOfRealTime) {
  EXPECT_FALSE(overlay.notice(adverts)) << "no request, nothing shown";
  EXPECT_FALSE(overlay.shown());
  // Two requests before one notice: the later one, the exit interstitial, is the one shown.
  adverts.show_pause_interstitial();
  adverts.show_exit_interstitial();
  EXPECT_TRUE(overlay.notice(adverts));
  EXPECT_FALSE(overlay.notice(adverts)) << "the same requests are noticed once";
  EXPECT_TRUE(overlay.shown());
  EXPECT_EQ(overlay.title(), "Advertisement");
  EXPECT_EQ(overlay.kind(), "Exit interstitial");
  // A search from position 0 backwards can match at the front alone, so this checks the start of
  // the text and leaves its ending free.
  EXPECT_EQ(overlay.countdown().rfind("Closes in 2 s", 0), 0u) << overlay.countdown();

  overlay.advance(1.5f);
  EXPECT_TRUE(overlay.shown());
  // 0.5 s remain of the 2 s and the text says 1, so part seconds are rounded up.
  EXPECT_EQ(overlay.countdown().rfind("Closes in 1 s", 0), 0u) << overlay.countdown();
  adverts.show_fail_or_success_interstitial();  // a new one starts the time again
  EXPECT_TRUE(overlay.notice(adverts));
  EXPECT_EQ(overlay.kind(), "Fail or success interstitial");
  // Without the restart 1.5 + 1.9 = 3.4 s would have closed it already. Counted from the new
  // request, 1.9 s leaves it up and 2.1 s does not.
  overlay.advance(1.9f);
  EXPECT_TRUE(overlay.shown());
  overlay.advance(0.2f);
  EXPECT_FALSE(overlay.shown());
}

TEST_F(AdvertOverlayTest, WhileShownItTakesEveryPlayerEventAndAPressClosesIt) {
  struct Case {
    const char* name;
    PlatformEvent event;
    // Whether the event also hides the overlay; it is taken from the game in either case.
    bool closes;
  };
  const Case cases[] = {
      {"a finger down", event(Type::FingerDown), true},
      {"a left click", event(Type::MouseDown, 0, 1), true},
      {"Escape", event(Type::KeyDown, keys::kEscape), true},
      {"Return", event(Type::KeyDown, keys::kReturn), true},
      {"Space", event(Type::KeyDown, keys::kSpace), true},
      {"W", event(Type::KeyDown, keys::kW), false},
      {"a right click", event(Type::MouseDown, 0, 3), false},
      {"a finger moving", event(Type::FingerMove), false},
      {"the mouse moving", event(Type::MouseMove), false},
      {"a finger lifting", event(Type::FingerUp), false},
      {"a key lifting", event(Type::KeyUp, keys::kEscape), false},
  };
  for (const Case& c : cases) {
    // Cases that do not close the overlay leave it shown, so each one starts by hiding it.
    overlay.close();
    EXPECT_FALSE(overlay.take(c.event)) << c.name << ": hidden, it takes nothing";
    adverts.show_pause_interstitial();
    // A fresh request is needed each time round, since one already noticed does not show the
    // overlay again.
    ASSERT_TRUE(overlay.notice(adverts));
    EXPECT_TRUE(overlay.take(c.event)) << c.name << ": shown, nothing reaches the game";
    EXPECT_EQ(overlay.shown(), !c.closes) << c.name;
  }
}

TEST_F(AdvertOverlayTest, TheWindowsOwnEventsPassThrough) {
  adverts.show_pause_interstitial();
  overlay.notice(adverts);
  // False hands the event on to the rest of the program, and neither of the two closes the
  // overlay.
  EXPECT_FALSE(overlay.take(event(Type::Quit)));
  EXPECT_FALSE(overlay.take(event(Type::FocusLost)));
  EXPECT_TRUE(overlay.shown());
}

TEST_F(AdvertOverlayTest, DrawsADimmedScreenAndACardWithTheTexts) {
  UiDrawList list;
  overlay.add_to(list, {1280.f, 720.f});
  EXPECT_TRUE(list.items().empty()) << "hidden, it draws nothing";

  adverts.show_pause_interstitial();
  overlay.notice(adverts);
  const Vec2 screen(2560.f, 1440.f);
  // The list is reused, which works because the hidden overlay added nothing to it: the dimming is
  // item 0 and the card item 1.
  overlay.add_to(list, screen);
  const auto& items = list.items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].rect.min, Vec2(0.f));
  EXPECT_EQ(items[0].rect.max, screen) << "the dimming covers the screen";
  EXPECT_LT(items[0].color.a, 1.f);
  EXPECT_GT(items[0].color.a, 0.f);
  const ScreenRect card = items[1].rect;
  EXPECT_EQ(card.center(), screen * 0.5f);
  EXPECT_LT(card.size().x, screen.x);
  std::vector<std::string> texts;
  for (const UiDrawItem& item : items) {
    if (item.shape != UiDrawItem::Shape::Text) continue;
    texts.push_back(*item.text);
    EXPECT_TRUE(card.contains(item.rect.center())) << *item.text << " is on the card";
  }
  // Guards the indexing below. The order matters too: title, kind, countdown, close button.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Advertisement");
  EXPECT_EQ(texts[1], "Pause interstitial");
  EXPECT_EQ(texts[2], overlay.countdown());
  EXPECT_EQ(texts[3], "\u00d7") << "the close button";
}

}  // namespace
}  // namespace engine
