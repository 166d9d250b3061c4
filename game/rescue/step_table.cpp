/*
 * Holds the step lists of rescue levels 0 to 19 and looks them up by level and by step number.
 * Eleven levels come from one shape filled in by kShapeRows; the others have a function of their
 * own or, for 15 and 17, share jungle_on_foot. all_tables builds everything once, at the first
 * lookup, and table_for_level hands out pointers into that store. A number missing from a list is
 * one the counter passes over: a stand-up, a plus_one or a skip_to moves it on before the next
 * step begins.
 */
#include "game/rescue/step_table.h"

#include <algorithm>
#include <array>
#include <optional>

#include "game/rescue/kx_game_manager.h"

namespace game::steps {

namespace {

using G = KX_GameManager;

struct Angles {
  float h, v;
};

// The levels that share one five-step shape differ only in camera angles,
// a few hero turns and whether the check-up snaps the hero onto WP0.
struct ShapeRow {
  // Used unchecked as an index into the 20 slots of all_tables, so it must stay within 0 to 19.
  int level;
  // d serves twice, so step 6 begins at the very angles step 4's arrival set; changing it moves
  // both.
  Angles a, b, c, d;  // step 1 beginning, step 1 arrival, step 4 beginning, step 4 arrival + step 6 beginning
  // Left empty, no yaw effect is added and the step does not turn the hero.
  std::optional<float> yaw_at_step4;
  std::optional<float> yaw_at_step6;
  bool snap = true;
};

// The values fill ShapeRow by position. Level 4, for instance, begins step 1 at cam(83, -19),
// arrives to cam(12, -18), begins step 4 at cam(-54, -19) with the hero at yaw 278, and begins
// step 6 at cam(-182, -28) with yaw 83.
constexpr std::array kShapeRows{
    ShapeRow{4, {83, -19}, {12, -18}, {-54, -19}, {-182, -28}, 278.f, 83.f, true},
    ShapeRow{7, {90, -19}, {0, -18}, {-55, -20}, {93, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{8, {82, -20}, {-74, -18}, {-74, -18}, {88, -28}, -90.f, std::nullopt, true},
    ShapeRow{10, {-228, -18}, {-217, -30}, {-31, -21}, {-215, -26}, std::nullopt, std::nullopt, true},
    ShapeRow{11, {0, -18}, {-85, -10}, {140, -27}, {300, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{12, {255, -29}, {255, -30}, {116, -25}, {-84, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{13, {-55, -24}, {-168, -23}, {-230, -23}, {-16, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{14, {-45, -20}, {-50, -25}, {-211, -21}, {-53, -28}, std::nullopt, std::nullopt, false},
    ShapeRow{16, {-90, -22}, {-185, -20}, {86, -25}, {294, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{18, {141, -24}, {142, -21}, {-18, -21}, {140, -28}, std::nullopt, std::nullopt, true},
    ShapeRow{19, {254, -25}, {148, -20}, {72, -20}, {229, -28}, std::nullopt, std::nullopt, true},
};

// Turns one row into steps 1, 2, 4, 5 and 6. The optional parts are appended only when the row has
// them, so the lists differ in length between levels.
StepTable shape_table(const ShapeRow& row) {
  // The arrival starts empty because the optional snap has to come first in it, ahead of the
  // button and the camera.
  Step check_up{1, {point_at(Place::WP0), controls_on(), cam(row.a.h, row.a.v)}, {}};
  if (row.snap) check_up.arrival.push_back(snap());
  check_up.arrival.push_back(show(&G::StandtoSitButton));
  check_up.arrival.push_back(cam(row.b.h, row.b.v));

  Step doors{4, {point_at(Place::D1), controls_on(), cam(row.c.h, row.c.v)}, {show(&G::OpenVanDoor), cam(row.d.h, row.d.v)}};
  if (row.yaw_at_step4) doors.beginning.push_back(yaw(*row.yaw_at_step4));

  Step get_in{6, {point_at(Place::D2), controls_on(), cam(row.d.h, row.d.v)}, {show(&G::DoorButton)}};
  if (row.yaw_at_step6) get_in.beginning.push_back(yaw(*row.yaw_at_step6));

  return {
      check_up,
      Step{2, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1 itself: step 3 is never begun
      doors,
      Step{5, {show(&G::StraitcherButton), controls_off()}, {}},
      get_in,
  };
}

// The levels with step sequences of their own. Step 1 of the on-foot levels
// (1, 3, 6) is begun by GamePlay, so only its arrival is listed.
StepTable city0() {
  // The numbers run from 1 to 7 without a gap, since no stand-up is used here. instrument(0) comes
  // no later than the PickInstrument button, because pick_sequence uses InstrumentCount as its
  // index.
  return {
      Step{1, {point_at(Place::WP0), controls_on(), camera_yaw(168), cam(90, -20)}, {show(&G::Pullbutton), cam(45, -8)}},
      Step{2,
           {point_at(Place::D0), instrument(0), hide(&G::Pullbutton), controls_on(), yaw(276), shift(-2.5f),
            camera_yaw(-70.5f), cam(291, -20)},
           {show(&G::OpenVanDoor), camera_yaw(90), cam(188, -23)}},
      Step{3, {instrument(0), show(&G::PickInstrument)}, {}},
      Step{4, {hide(&G::PickInstrument), controls_on(), point_at(Place::WP0), cam(90, -27)},
           {show(&G::CuttingButton), cam(45, -8)}},
      Step{5, {controls_off(), show(&G::pickpatient)}, {}},
      Step{6, {controls_on(), point_at(Place::D1), yaw(276), camera_yaw(-70.5f), cam(291, -20), shift(-2.5f)},
           {show(&G::StraitcherButton), camera_yaw(90), cam(90, -28)}},
      Step{7, {controls_on(), point_at(Place::D2), cam(90, -28), yaw(90)}, {show(&G::DoorButton)}},
  };
}

// Step 3's stand-up moves the counter to 4, so the next beginning is 5. The level ends at the drop
// zone on foot, without stretcher or ambulance steps.
StepTable city1() {
  return {
      Step{1, {}, {snap(), show(&G::StandtoSitButton), cam(94, -20)}},
      Step{2, {show(&G::PumpHeartButton), controls_off()}, {}},
      Step{3, {debug_line("Enter1"), controls_off(), show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{5, {drop_zone(), route_to_hospital(), controls_on(), yaw(0), cam(-32, -22)}, {}},
  };
}

// Two jumps shape the numbering: step 6 sets the counter to 8, so 9 begins next and 7 and 8 are
// not listed; step 12's stand-up makes it 13, so 14 follows.
StepTable city2() {
  return {
      Step{1, {point_at(Place::D0), controls_on(), yaw(-90), cam(-50, -22)}, {show(&G::OpenVanDoor), yaw(90), cam(80, -22)}},
      Step{2, {instrument(2), show(&G::PickInstrument), controls_off()}, {}},
      Step{3, {controls_on(), point_at(Place::WP0)}, {panel()}},
      Step{4, {show(&G::SprayingButton), controls_off(), cam(77, -32)}, {}},
      Step{5, {point_at(Place::WP1), controls_on(), yaw(45), cam(42, -25)}, {panel(), cam(90, -25)}},
      Step{6, {show(&G::SprayingButton), cam(98, -23), skip_to(8)}, {}},
      Step{9, {drop_instrument(), controls_on(), point_at(Place::WP2), cam(-154, -28)}, {panel()}},
      Step{10, {show(&G::StandtoSitButton), cam(12, -33)}, {}},
      Step{11, {show(&G::PumpHeartButton)}, {}},
      Step{12, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{14, {point_at(Place::D1), controls_on(), yaw(-90), cam(-95, -20)}, {show(&G::StraitcherButton), cam(86, -27)}},
      Step{15, {point_at(Place::D2), controls_on(), yaw(90)}, {show(&G::DoorButton)}},
  };
}

// Step 2's stand-up makes the counter 3, so the walk to the drop zone is step 4.
StepTable city3() {
  return {
      Step{1, {}, {snap(), show(&G::StandtoSitButton), cam(0, -18)}},
      Step{2, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{4, {drop_zone(), route_to_hospital(), controls_on(), cam(15, -14), yaw(180), shift(-2.8f)}, {}},
  };
}

// Step 3's beginning already raises the counter to 4, so reaching WP1 runs step 4's arrival. That
// arrival raises it to 5, and the next beginning is 6. Step 7's stand-up then gives 8, followed by
// 9.
StepTable city5() {
  return {
      Step{1, {point_at(Place::D0), controls_on(), yaw(280), cam(-31, -22)}, {show(&G::OpenVanDoor), cam(90, -25)}},
      Step{2, {show(&G::PickInstrument), instrument(2)}, {}},
      // The hint line keeps step 3's text on the way; the arrival is step 4's.
      Step{3, {point_at(Place::WP1), controls_on(), cam(126, -28), plus_one()}, {}},
      Step{4, {}, {show(&G::SprayingButton), cam(176, -25), plus_one()}},
      Step{6, {drop_instrument(), point_at(Place::WP0), controls_on(), yaw(-44)},
           {snap(), show(&G::StandtoSitButton), cam(46, -24)}},
      Step{7, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{9, {point_at(Place::D1), controls_on(), yaw(138), cam(-9, -21)}, {show(&G::StraitcherButton), cam(99, -28)}},
      Step{10, {point_at(Place::D2), controls_on(), yaw(370), cam(99, -28)}, {show(&G::DoorButton)}},
  };
}

// The same sequence as city3 with other angles, and without the shift of the hero.
StepTable city6() {
  return {
      Step{1, {}, {snap(), show(&G::StandtoSitButton), cam(90, -19)}},
      Step{2, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{4, {drop_zone(), route_to_hospital(), controls_on(), cam(282, -24), yaw(-90)}, {}},
  };
}

// Two instruments are fetched in turn: number 2 for the spraying of step 4, number 3 for the Vlc
// items of step 6. Step 6 has no arrival; VlcPlayerFun ends it once the last place is served.
StepTable city9() {
  return {
      Step{1, {point_at(Place::D0), controls_on(), yaw(-301), cam(-49, -19)}, {show(&G::OpenVanDoor), cam(90, -26)}},
      Step{2, {show(&G::PickInstrument), instrument(2)}, {}},
      Step{3, {controls_on(), point_at(Place::WP1), cam(127, -24)}, {panel()}},
      Step{4, {show(&G::SprayingButton), cam(174, -25)}, {}},
      Step{5, {controls_on(), point_at(Place::D0), yaw(-30), cam(-36, -21)},
           {show(&G::PickInstrument), instrument(3), cam(90, -22)}},
      // The hero's contact with the Vlc volume shows the Vlc button.
      Step{6, {controls_on(), vlc_volume(), cam(148, -24)}, {}},
      Step{7, {point_at(Place::WP0), controls_on(), yaw(-318)}, {snap(), show(&G::StandtoSitButton), cam(90, -19)}},
      Step{8, {show(&G::StandUpButton)}, {}},  // the stand-up adds 1
      Step{10, {controls_on(), point_at(Place::D1), yaw(-38), cam(-30, -20)}, {show(&G::StraitcherButton), cam(90, -28)}},
      Step{11, {controls_on(), point_at(Place::D2), yaw(-122), cam(90, -28)}, {show(&G::DoorButton)}},
  };
}

// Jungle levels 5 and 7: the animal is carried to the drop zone on foot.
// Step 3's arrival is run by the drop zone's contact: the animal's family
// (Objects[0]) appears and the controls lock until the complete panel.
StepTable jungle_on_foot(Angles a, Angles b, Angles c) {
  // a is the camera at step 1's beginning, b at its arrival, c at step 3's beginning. The stand-up
  // button comes straight on arrival at step 1, making the counter 2, so 3 begins next.
  return {
      Step{1, {point_at(Place::WP0), controls_on(), minimap_follow_hero(), cam(a.h, a.v)},
           {snap(), show(&G::StandUpButton), cam(b.h, b.v)}},  // the stand-up adds 1
      Step{3, {drop_zone(), controls_on(), cam(c.h, c.v)}, {show_object(0), controls_off()}},
  };
}

// The static is filled by the first call and not changed afterwards, so pointers into it stay
// valid while the program runs.
const std::array<std::optional<StepTable>, 20>& all_tables() {
  static const std::array<std::optional<StepTable>, 20> tables = [] {
    std::array<std::optional<StepTable>, 20> made;
    // The shared rows go in first; an index that also had an assignment below would end up with
    // the later table.
    for (const ShapeRow& row : kShapeRows) made[static_cast<size_t>(row.level)] = shape_table(row);
    made[0] = city0();
    made[1] = city1();
    made[2] = city2();
    made[3] = city3();
    made[5] = city5();
    made[6] = city6();
    made[9] = city9();
    made[15] = jungle_on_foot({297, -41}, {216, -20}, {75, -2});
    made[17] = jungle_on_foot({208, -20}, {200, -13}, {0, -18});
    return made;
  }();
  return tables;
}

}  // namespace

// Gives nullptr both for an index outside 0 to 19 and for a slot left empty.
const StepTable* table_for_level(int level) {
  // The limit must match the array size in all_tables. A negative level has to be stopped before
  // the cast, which would turn it into a huge index.
  if (level < 0 || level >= 20) return nullptr;
  const auto& table = all_tables()[static_cast<size_t>(level)];
  return table ? &*table : nullptr;
}

// Searches from the front, so the list need not be sorted and the first of two equal numbers wins.
// The pointer is good only as long as the table lives unchanged.
const Step* find_step(const StepTable& table, int number) {
  for (const Step& s : table)
    if (s.number == number) return &s;
  return nullptr;
}

// Collects the starting hint's number and the listed step numbers. Level 1 on foot gives 1, 2, 3,
// 5; level 4 when driving gives 0, 1, 2, 4, 5, 6. Numbers passed over are not in the result.
std::vector<int> reached_step_numbers(int level, bool on_foot) {
  std::vector<int> numbers;
  // GamePlay shows hint 1 on an on-foot level (it begins step 1 itself), the driving hint 0 otherwise.
  numbers.push_back(on_foot ? 1 : 0);
  // A level without a table yields just the starting number.
  if (const StepTable* table = table_for_level(level))
    for (const Step& s : *table) numbers.push_back(s.number);
  // unique drops only neighbouring duplicates, so the sort must come first; on foot, 1 is usually
  // there twice.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace game::steps
