#pragma once
// Scrolls a level list, once, when the lists are first shown, so that a far
// current level is in view: in City mode ("Mode" 1) the City list by
// "CurrentLevel", in any other mode the Jungle list by "CurrentLevel2".
// Current level 4 to 7 moves the list's content 185 reference pixels to the
// left, 8 or 9 moves it 1000 (the scroll stops at the list's end); any other
// level leaves it.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace game {

class LevelsScrollPosition : public engine::Component {
 public:
  static constexpr float kNearShiftPx = -185.f;  // current level 4 to 7, reference pixels
  static constexpr float kFarShiftPx = -1000.f;  // current level 8 or 9, reference pixels

  // The contents of the City and of the Jungle list: each the content of the
  // horizontal ScrollContent on its parent.
  engine::Ref<engine::UiRect> content;
  engine::Ref<engine::UiRect> content2;

  void on_start() override;

  static void check_data(const LevelsScrollPosition& scroll, std::vector<std::string>& problems);
  static void reflect(engine::TypeBuilder<LevelsScrollPosition>& t);
};

}  // namespace game
