// Answering the emergency call at the end of the City incidents of the
// shipped gameplay scene: from the press of the call button, the doctor and
// the police man go on the phone, the two lines show and go, they hang up
// and the doctor leaves, and the call ends in one of three ways, 29.4 game
// seconds after the press for AttendCall1 and 2, 31 for the others (half
// that in real seconds at the scene's time scale 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/text_label.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/cutscenes/scene_watch.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

enum class Ending { Skip, Briefing, BriefingAsItIs };

struct CallCase {
  std::string name;
  int level;
  std::string doctor, police;  // below the cut scene
  Ending ending;
  friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

class EmergencyCall : public testing::TestWithParam<CallCase> {};

TEST_P(EmergencyCall, PlaysTheCallAndHandsOverToTheBriefing) {
  const CallCase& c = GetParam();
  SceneWatch s(c.level);
  const std::string button = s.root + "/CallCanvas/CallPanel/CallButton";
  s.on("button", "CallCanvas/CallPanel/CallButton");
  while (!s.w.active(button) && s.now() < 120.0) s.run_until(s.now() + 0.01);
  ASSERT_TRUE(s.w.active(button)) << s.story();

  game::KX_GameManager& manager = s.w.manager();
  manager.InstructionText->set_text("");  // to see who writes the briefing, and when
  s.on("first", "CallCanvas/CallPanel/First");
  s.on("second", "CallCanvas/CallPanel/Second");
  s.on("doctor", c.doctor);
  s.on_object("scene", s.root);
  s.on_object("panel", "Canvas/InstructionPannel");
  for (const auto& [label, path] : {std::pair{std::string("doctorCall"), c.doctor}, {"policeCall", c.police}}) {
    engine::Ref<engine::Animator> a(s.w.object(s.root + "/" + path).get_component<engine::Animator>());
    s.probe(label, [a] { return std::to_string(a->get_integer("Call")); });
  }
  engine::TextLabel* text = manager.InstructionText.get();
  s.probe("briefing", [text] { return std::string(text->text().empty() ? "empty" : "set"); });

  const double pressed = s.now(), pressed_real = s.real_now();
  ASSERT_TRUE(s.w.click(button));
  s.run_until(pressed + 40.0);
  const std::string story = s.story();
  auto after = [&](const std::string& what) { return s.time_of(what).value_or(-1.0) - pressed; };
  constexpr double kLate = 0.05;
  auto expect_at = [&](const std::string& what, double at) {
    EXPECT_GE(after(what), at - 1e-6) << what << story;
    EXPECT_LE(after(what), at + kLate) << what << story;
  };

  // At the press both go on the phone, and the button goes.
  expect_at("doctorCall=2", 0.0);
  expect_at("policeCall=2", 0.0);
  expect_at("button=off", 0.0);
  expect_at("first=on", 2);
  expect_at("second=on", 12);
  expect_at("first=off", 22);
  expect_at("second=off", 22);
  expect_at("doctorCall=3", 22);
  expect_at("policeCall=3", 24);
  expect_at("doctor=off", 27);
  const double end = c.ending == Ending::Skip ? 29.4 : 31.0;
  expect_at("panel=on", end);
  for (const WatchEvent& e : s.events()) {
    if (e.what != "panel=on") continue;
    EXPECT_NEAR((e.real_s - pressed_real) * 2.0, e.game_s - pressed, 1.0 / 30.0) << "the call runs at time scale 2";
  }

  const std::string& instruction = manager.current_level().levelInstruction;
  switch (c.ending) {
    case Ending::Skip:  // the briefing's text at step 5, then the manager's skip
      expect_at("briefing=set", 27);
      expect_at("scene=off", 29.4);
      EXPECT_FLOAT_EQ(s.w.world.time_scale(), 1.f);
      EXPECT_FALSE(s.w.active("Canvas/skipbutton"));
      break;
    case Ending::Briefing:  // the text and the panel together; the scene plays on under it
      expect_at("briefing=set", 31);
      EXPECT_FALSE(s.time_of("scene=off")) << story;
      break;
    case Ending::BriefingAsItIs: {  // the panel with the text it had, and the log line
      EXPECT_FALSE(s.time_of("briefing=set")) << story;
      EXPECT_FALSE(s.time_of("scene=off")) << story;
      const auto& lines = s.w.world.log().lines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "working Typeing" + instruction), 1);
      break;
    }
  }
  if (c.ending != Ending::BriefingAsItIs) {
    EXPECT_EQ(text->text(), instruction);
  }
  EXPECT_EQ(s.w.errors(), std::vector<std::string>{});

  // Confirming the briefing starts play and takes the call panel away.
  ASSERT_TRUE(s.w.click("Canvas/InstructionPannel/ConfirmButton"));
  s.w.frames(2);
  EXPECT_FALSE(s.w.active(s.root));
  EXPECT_FALSE(s.w.object(button).active_self());
  // CutScene2 leaves its panel be (the manager hides the button); the others hide it.
  if (c.level != 4) {
    EXPECT_FALSE(s.w.object(s.root + "/CallCanvas/CallPanel").active_self());
  }
}

INSTANTIATE_TEST_SUITE_P(
    CityLevels, EmergencyCall,
    testing::Values(CallCase{"AttendCall1_Level2", 2, "DoctorMan", "Police/PoliceMan", Ending::Skip},
                    CallCase{"AttendCall2_Level4", 4, "DoctorMan", "PoliceMan", Ending::Skip},
                    CallCase{"AttendCall3_Level3", 3, "DoctorMan", "PoliceMan", Ending::Briefing},
                    CallCase{"AttendCall4_Level0", 0, "DoctorMan", "PoliceMan", Ending::BriefingAsItIs},
                    CallCase{"AttendCall5_Level1", 1, "DoctorMan", "PoliceMan", Ending::Briefing},
                    CallCase{"AttendCall6_Level6", 6, "DoctorMan", "PoliceMan", Ending::Briefing}),
    CaseName());

// The call lines type themselves out as they show.
TEST(EmergencyCall, TheLinesAreTypedOut) {
  SceneWatch s(3);
  const std::string button = s.root + "/CallCanvas/CallPanel/CallButton";
  while (!s.w.active(button) && s.now() < 80.0) s.run_until(s.now() + 0.05);
  ASSERT_TRUE(s.w.click(button));
  auto& line = *s.w.object(s.root + "/CallCanvas/CallPanel/First/Text").get_component<engine::TextLabel>();
  const std::string full = line.text();
  ASSERT_FALSE(full.empty());
  s.run_until(s.now() + 2.5);
  EXPECT_GT(line.text().size(), 0u);
  EXPECT_LT(line.text().size(), full.size());
  EXPECT_EQ(full.rfind(line.text(), 0), 0u) << "'" << line.text() << "' is not how '" << full << "' begins";
  s.run_until(s.now() + 6.0);
  EXPECT_EQ(line.text(), full);
}

}  // namespace
}  // namespace rh_test
