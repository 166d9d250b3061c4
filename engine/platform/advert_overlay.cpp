/*
 * Turns a growing log of requests into a timed card that covers the screen. notice compares the
 * log's size with seen_ and refills left_s_, the one value that decides whether the overlay is
 * shown. advance runs it down to zero and close empties it at once. While it is above zero, take
 * swallows the player's events and add_to draws the card from the strings that notice and
 * set_countdown prepared.
 */
#include "engine/platform/advert_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/keys.h"
#include "engine/services/adverts.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_label.h"

namespace engine {

namespace {
constexpr float kReferenceHeight = 720.f;
constexpr Vec2 kCardSize{560.f, 260.f};  // reference pixels
constexpr float kCloseSize = 44.f;       // reference pixels
}  // namespace

bool AdvertOverlay::notice(const Adverts& adverts) {
  const size_t count = adverts.requests().size();
  // Several new requests make one showing: with 1 seen and 3 logged, only the third appears. As
  // seen_ starts at 0, an empty log returns here, before back() is called on it.
  if (count <= seen_) return false;
  seen_ = count;
  kind_ = adverts.requests().back();
  // Only an ASCII first letter is raised, "pause" to "Pause"; other text stays as it came.
  if (!kind_.empty() && kind_[0] >= 'a' && kind_[0] <= 'z') kind_[0] = static_cast<char>(kind_[0] - 'a' + 'A');
  left_s_ = kShowSeconds;
  set_countdown();
  return true;
}

void AdvertOverlay::advance(float real_seconds) {
  if (!shown()) return;
  // A negative step counts as zero, so time never runs back up. With 0.3 s left, a step of 0.5 s
  // ends at exactly 0, which hides the card.
  left_s_ = std::max(left_s_ - std::max(real_seconds, 0.f), 0.f);
  set_countdown();
}

void AdvertOverlay::set_countdown() {
  // Rounding up makes 1.2 s read "2" and keeps "0" from showing before the time is over.
  const int whole = static_cast<int>(std::ceil(left_s_));
  if (whole == shown_whole_s_) return;  // the text changes once a second, not every frame
  shown_whole_s_ = whole;
  countdown_ = "Closes in " + std::to_string(whole) + " s  \u00b7  tap to close";
}

bool AdvertOverlay::take(const PlatformEvent& e) {
  using Type = PlatformEvent::Type;
  if (!shown() || e.type == Type::Quit || e.type == Type::FocusLost) return false;
  // Repeats do not count, so a key already held when the card appears cannot close it.
  const bool closing_key = e.type == Type::KeyDown && !e.repeat &&
                           (e.key == keys::kEscape || e.key == keys::kReturn || e.key == keys::kSpace);
  const bool press = (e.type == Type::MouseDown && e.button == 1) || e.type == Type::FingerDown;
  // The closing press is still reported as taken. Its lift comes when the overlay is hidden, so
  // take leaves that one to the caller.
  if (closing_key || press) close();
  return true;
}

void AdvertOverlay::add_to(UiDrawList& list, const Vec2& screen) const {
  if (!shown()) return;
  const float scale = screen.y / kReferenceHeight;
  list.add(UiDrawItem{.shape = UiDrawItem::Shape::Rect, .rect = ScreenRect{Vec2(0.f), screen},
                      .color = Vec4(0.f, 0.f, 0.f, 0.65f)});
  // Each side is capped separately: on a 360 x 720 screen the scale is 1 and the card is 360 wide
  // and 260 high.
  const Vec2 half = 0.5f * glm::min(kCardSize * scale, screen);
  const Vec2 centre = 0.5f * screen;
  const ScreenRect card{centre - half, centre + half};
  list.add(UiDrawItem{.shape = UiDrawItem::Shape::Rect, .rect = card, .color = Vec4(0.96f, 0.96f, 0.98f, 1.f)});
  const float line = card.size().y / 4.f;
  // Rows count down from the card's top in quarters of its height, with y growing upwards. On a
  // 260 pixel card, row 0.6 spans 39 to 104 pixels below the top. The item carries the string's
  // address, so pass members, not temporaries.
  auto text = [&](const std::string& what, float row, float font_px, const Vec4& color) {
    const ScreenRect band{Vec2(card.min.x, card.max.y - line * (row + 1.f)), Vec2(card.max.x, card.max.y - line * row)};
    list.add(UiDrawItem{.shape = UiDrawItem::Shape::Text, .rect = band, .color = color, .text = &what,
                        .font_px = font_px * scale, .alignment = TextLabel::kCentre});
  };
  text(title_, 0.6f, 40.f, Vec4(0.1f, 0.12f, 0.2f, 1.f));
  text(kind_, 1.7f, 24.f, Vec4(0.3f, 0.32f, 0.4f, 1.f));
  text(countdown_, 2.8f, 18.f, Vec4(0.45f, 0.47f, 0.55f, 1.f));

  // The button is only a picture: take closes on a press at any position.
  const float side = kCloseSize * scale, margin = 10.f * scale;
  const ScreenRect close{Vec2(card.max.x - margin - side, card.max.y - margin - side),
                         Vec2(card.max.x - margin, card.max.y - margin)};
  list.add(UiDrawItem{.shape = UiDrawItem::Shape::Disc, .rect = close, .color = Vec4(0.25f, 0.27f, 0.35f, 1.f)});
  list.add(UiDrawItem{.shape = UiDrawItem::Shape::Text, .rect = close, .color = Vec4(1.f), .text = &close_mark_,
                      .font_px = 30.f * scale, .alignment = TextLabel::kCentre});
}

}  // namespace engine
