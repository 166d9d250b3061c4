// The mouse wheel from SDL's own events: turned over a scroll content it
// scrolls it, elsewhere nothing moves.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/register_types.h"
#include "engine/ui/scroll_content.h"
#include "tests/engine/platform/sdl_events.h"
#include "tests/support/test_world.h"

namespace engine::sdl_test {
namespace {

// A 200 x 200 viewport at (100, 100) onto 200 x 600 of content, at its bottom.
const char* const kList = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: List
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 300]}
          - {type: ScrollContent, content: Canvas/List/Content, vertical: true, normalized_position: [0, 0]}
        children:
          - name: Content
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [0, 0], offset_max: [200, 600]}
)";

SDL_Event wheel(float notches, float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // SDL gives the turn both as a float and as whole notches. Both are filled so that they agree
  // for the whole numbers used here: 2.f gives 2.
  e.wheel.preciseY = notches;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = static_cast<Sint32>(x);  // window points from the top-left corner
  // The cases count y from the bottom, SDL from the top, hence the subtraction.
  e.wheel.mouseY = static_cast<Sint32>(kHeight - y);
  return e;
}

struct WheelCase {
  const char* name;
  float notches, x, y;
  // The content is 600 px in a 200 px viewport, which leaves the 400. Two notches away from the
  // user move 80 px, and 80 / 400 is 0.2.
  float position_after;  // normalized y: 400 px of travel, 40 px a notch
};
// Googletest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class SdlWheel : public ::testing::TestWithParam<WheelCase>, public SdlEvents {
 protected:
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }
  rh_test::TestWorld w;
};

TEST_P(SdlWheel, ScrollsTheContentUnderThePointer) {
  const WheelCase& c = GetParam();
  // The scene text names its components by type, so the types have to be registered before it is
  // loaded.
  register_engine_types();
  ASSERT_TRUE(w.load(kList).empty());
  w.frames(1);
  deliver(w.world, {wheel(c.notches, c.x, c.y)});
  // Checked before use, so a missing component fails this case and does not crash the run.
  auto* list = w.object("Canvas/List").get_component<ScrollContent>();
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(list->normalized_position().y, c.position_after, 1e-4f);
}

// The first case scrolls up from the bottom. The second would go to -0.1 and must stop at 0. The
// third has its pointer at x 600, right of the list's 100..300. The names become part of the test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(, SdlWheel,
                         testing::Values(WheelCase{"AwayOverTheList", 2.f, 200.f, 200.f, 0.2f},
                                         WheelCase{"TowardAtTheBottomStays", -1.f, 200.f, 200.f, 0.f},
                                         WheelCase{"OutsideTheList", 2.f, 600.f, 200.f, 0.f}),
                         [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::sdl_test
