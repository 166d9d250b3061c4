// CheckForSelection on a screen of its own: the version of the mode shown,
// the other hidden, and what both lists hold ends shown, as each mode hides
// its other version before it shows its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/game/menus/shop_world.h"
#include "tests/support/test_world.h"

namespace {

struct ModeCase {
  std::string name;
  int mode;  // -1: no "Mode" written
  bool stunt;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CheckForSelectionModes : public testing::TestWithParam<ModeCase> {};

TEST_P(CheckForSelectionModes, ShowsOneVersionWhenFirstActivated) {
  const ModeCase& c = GetParam();
  rh_test::ShopWorld w;
  if (c.mode >= 0) w.set("Mode", c.mode);
  const engine::Problems problems = w.content.load_scene_text(R"(
objects:
  - name: Selection
    components:
      - {type: CheckForSelection, ambulanceThings: [Ambulances, Shared], carsThings: [Cars, Shared]}
  - {name: Ambulances, active: false}
  - {name: Cars}
  - {name: Shared, active: false}
)");
  ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  EXPECT_FALSE(w.active("Ambulances")) << "nothing changes before the first frame";
  EXPECT_TRUE(w.active("Cars"));
  w.frames(1);
  EXPECT_EQ(w.active("Ambulances"), !c.stunt);
  EXPECT_EQ(w.active("Cars"), c.stunt);
  EXPECT_TRUE(w.active("Shared"));

  // Only when first activated: a later change of mode shows nothing else.
  w.set("Mode", c.stunt ? 1 : 3);
  w.object("Selection").set_active(false);
  w.object("Selection").set_active(true);
  w.frames(1);
  EXPECT_EQ(w.active("Ambulances"), !c.stunt);
  EXPECT_EQ(w.active("Cars"), c.stunt);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckForSelectionModes,
                         testing::Values(ModeCase{"Absent", -1, false}, ModeCase{"Zero", 0, false},
                                         ModeCase{"City", 1, false}, ModeCase{"Jungle", 2, false},
                                         ModeCase{"Stunt", 3, true}),
                         rh_test::CaseName());

}  // namespace
