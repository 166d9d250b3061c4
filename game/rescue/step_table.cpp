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
  int level;
  Angles a, b, c, d;  // step 1 beginning, step 1 arrival, step 4 beginning, step 4 arrival + step 6 beginning
  std::optional<float> yaw_at_step4;
  std::optional<float> yaw_at_step6;
  bool snap = true;
};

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

StepTable shape_table(const ShapeRow& row) {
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

const std::array<std::optional<StepTable>, 20>& all_tables() {
  static const std::array<std::optional<StepTable>, 20> tables = [] {
    std::array<std::optional<StepTable>, 20> made;
    for (const ShapeRow& row : kShapeRows) made[static_cast<size_t>(row.level)] = shape_table(row);
    return made;
  }();
  return tables;
}

}  // namespace

const StepTable* table_for_level(int level) {
  if (level < 0 || level >= 20) return nullptr;
  const auto& table = all_tables()[static_cast<size_t>(level)];
  return table ? &*table : nullptr;
}

const Step* find_step(const StepTable& table, int number) {
  for (const Step& s : table)
    if (s.number == number) return &s;
  return nullptr;
}

std::vector<int> reached_step_numbers(int level, bool on_foot) {
  std::vector<int> numbers;
  // GamePlay shows hint 1 on an on-foot level (it begins step 1 itself), the driving hint 0 otherwise.
  numbers.push_back(on_foot ? 1 : 0);
  if (const StepTable* table = table_for_level(level))
    for (const Step& s : *table) numbers.push_back(s.number);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace game::steps
