// The rescue manager's small button operations: the siren (AmbulanceSound),
// the music (ShuffleSound) and the drop zone (Hospital).
#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::RescueWorld;

// Starts a level, triggers one operation of the manager and compares the resulting scene state
// with the row. The siren and the music are driven by clicks on their buttons, the drop zone by
// calling the operation by name. The siren test also has to leave the cut scene and confirm the
// instructions first, while the other two act directly after the start.
struct SirenCase {
  std::string name;
  bool playing;  // the siren's, its button's and the lights' first state
  friend void PrintTo(const SirenCase& c, std::ostream* os) { *os << c.name; }
};

class RescueSiren : public testing::TestWithParam<SirenCase> {};

// Running two presses from both first states covers switching on and switching off, each as a
// first and as a second press.
TEST_P(RescueSiren, PressedTwiceIsBackToItsFirstState) {
  const bool first = GetParam().playing;
  RescueWorld w;
  w.choose_level(1, 2);
  w.start({.siren_playing = first});
  w.click("Hud/SkipButton");
  // Confirm starts play, which creates the ambulance on a vehicle level such as City level 2. The
  // lights below are its child, so they can be looked up only after this click; on an on-foot
  // level Ambulance would still be null here.
  w.click("Hud/InstructionPannel/Confirm");
  engine::GameObject& lights = *w.manager().Ambulance->find_child("lights");
  const auto& siren = *w.object("Siren").get_component<engine::AudioSource>();
  const auto& button = *w.object("Hud/SirenButton").get_component<engine::Image>();
  // The later checks compare against the first state, so the test stops here if the start did not
  // produce it.
  ASSERT_EQ(siren.is_playing(), first);
  ASSERT_EQ(lights.active_self(), first);

  w.click("Hud/SirenButton");
  EXPECT_EQ(siren.is_playing(), !first);
  // The image follows the new state: a siren that was playing is now silent and its button shows
  // "SoundOff".
  EXPECT_EQ(button.sprite.name, first ? "SoundOff" : "SoundOn");
  EXPECT_EQ(lights.active_self(), !first);

  w.click("Hud/SirenButton");
  EXPECT_EQ(siren.is_playing(), first);
  EXPECT_EQ(button.sprite.name, first ? "SoundOn" : "SoundOff");
  EXPECT_EQ(lights.active_self(), first);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueSiren, testing::Values(SirenCase{"StartsOn", true}, SirenCase{"StartsOff", false}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------

struct MusicCase {
  std::string name;
  int mode, level;
  int next;         // the track after one press
  int first_track;  // the mode's ten tracks start here
  friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }
};

// The rows start at the last track of each mode, where the next press has to wrap, and at earlier
// ones, where it moves on by one.
class RescueMusic : public testing::TestWithParam<MusicCase> {};

TEST_P(RescueMusic, TheMusicButtonCyclesThroughTheModesTracks) {
  const MusicCase& c = GetParam();
  RescueWorld w;
  w.choose_level(c.mode, c.level);
  w.start();
  game::KX_GameManager& m = w.manager();
  // The level's index is also its track number: mode 2 with level 9 gives 19.
  const int own = m.LevelCount;
  // Collects the active tracks out of all 20, so two tracks at once, or none, fail the comparison
  // with a set of one.
  auto playing = [&] {
    std::set<int> active;
    for (int n = 0; n < 20; ++n)
      if (w.object("Music/Track" + std::to_string(n)).active_self()) active.insert(n);
    return active;
  };

  // Counting goes on from the level's own index, even on City level 0, whose track is still
  // silent: the first press there starts track 1, not track 0.
  w.click("Hud/MusicButton");
  EXPECT_EQ(m.soundCounter, c.next);
  EXPECT_EQ(playing(), std::set<int>{c.next});

  std::set<int> heard{c.next};
  // Nine presses follow the one above, ten in all. From City level 4 the tracks are 5 to 9 and
  // then 0 to 4. Ten presses must yield ten different tracks, so a skipped or repeated one leaves
  // the set short.
  for (int press = 0; press < 9; ++press) {
    w.click("Hud/MusicButton");
    EXPECT_EQ(playing(), std::set<int>{m.soundCounter});
    heard.insert(m.soundCounter);
  }
  std::set<int> tracks;
  for (int n = c.first_track; n < c.first_track + 10; ++n) tracks.insert(n);
  EXPECT_EQ(heard, tracks);
  EXPECT_EQ(m.soundCounter, own) << "ten presses come back to the level's own track";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueMusic,
                         testing::Values(MusicCase{"City9WrapsToTrack0", 1, 9, 0, 0},
                                         MusicCase{"City4", 1, 4, 5, 0},
                                         MusicCase{"City0StartsSilent", 1, 0, 1, 0},
                                         MusicCase{"Jungle9WrapsToTrack10", 2, 9, 10, 10},
                                         MusicCase{"Jungle0", 2, 0, 11, 10}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------

struct HospitalCase {
  // The index selects the level's record and is not the level within the mode: Jungle level 7 has
  // record 17.
  std::string name;
  int mode, level, index;
  friend void PrintTo(const HospitalCase& c, std::ostream* os) { *os << c.name; }
};

class RescueHospital : public testing::TestWithParam<HospitalCase> {};

TEST_P(RescueHospital, CreatesTheDropZoneAtTheLevelsHospital) {
  const HospitalCase& c = GetParam();
  RescueWorld w;
  w.choose_level(c.mode, c.level);
  w.start();
  // With no zone present beforehand, the one found below must come from the Hospital call.
  ASSERT_EQ(w.world.find_with_tag("DropCollider"), nullptr);
  w.call("Hospital");
  // Looks up all zones, so a second one created by the same call would fail the count.
  const auto zones = w.world.find_all_with_tag("DropCollider");
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_TRUE(rh_test::same_place(*zones.front(), w.record_part(c.index, "HospitalPoint")));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueHospital,
                         testing::Values(HospitalCase{"City5", 1, 5, 5}, HospitalCase{"Jungle7", 2, 7, 17}),
                         rh_test::CaseName());

}  // namespace
