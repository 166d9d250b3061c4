#include "game/menus/levels_scroll_position.h"

#include "engine/core/world.h"
#include "engine/ui/scroll_content.h"
#include "game/progress/store.h"

namespace game {

namespace {

// The ScrollContent that places `content`, or nullptr.
engine::ScrollContent* scroll_of(const engine::UiRect& content) {
  engine::GameObject* viewport = content.game_object().parent();
  engine::ScrollContent* scroll = viewport ? viewport->get_component<engine::ScrollContent>() : nullptr;
  return scroll && scroll->content.get() == &content ? scroll : nullptr;
}

// Moves `content` by `shift_px` reference pixels along x through the scroll
// position of its viewport. The layout is in reference pixels, so the move
// is measured on a screen of the canvas's reference size.
void move_content(const engine::Ref<engine::UiRect>& content, float shift_px) {
  engine::ScrollContent* scroll = scroll_of(*content);
  if (!scroll) throw engine::MissingReference(&content);
  const engine::GameObject& viewport = scroll->game_object();
  engine::Vec2 reference = engine::Canvas::kDefaultReferenceSize;
  for (const engine::GameObject* o = &viewport; o; o = o->parent())
    if (const auto* canvas = o->get_component<engine::Canvas>()) {
      reference = canvas->reference_size;
      break;
    }
  const engine::ScreenRect area = engine::screen_rect_of(viewport, reference);
  const float range_px = scroll->scroll_range_px(area, 1.f).x;
  if (range_px <= 0.f) return;
  engine::Vec2 position = scroll->normalized_position();
  position.x -= shift_px / range_px;  // a larger position shows more of the right
  scroll->set_normalized_position(position);
}

}  // namespace

void LevelsScrollPosition::reflect(engine::TypeBuilder<LevelsScrollPosition>& t) {
  t.field<&LevelsScrollPosition::content>("content")
      .field<&LevelsScrollPosition::content2>("content2")
      .validator<&LevelsScrollPosition::check_data>();
}

void LevelsScrollPosition::check_data(const LevelsScrollPosition& scroll, std::vector<std::string>& problems) {
  for (const auto& [name, content] : {std::pair{"content", &scroll.content}, std::pair{"content2", &scroll.content2}}) {
    const engine::UiRect* rect = content->get();
    if (!rect) continue;  // an unresolved reference is reported as such
    const engine::ScrollContent* viewport = scroll_of(*rect);
    if (!viewport || !viewport->horizontal)
      problems.push_back(std::string(name) + " '" + rect->game_object().path() +
                         "' is not the content of a horizontal ScrollContent on its parent: nothing scrolls");
  }
}

void LevelsScrollPosition::on_start() {
  engine::ProgressStore& store = store_of(*this);
  const bool city = store.read_int("Mode") == 1;
  const int level = store.read_int(city ? "CurrentLevel" : "CurrentLevel2");
  const engine::Ref<engine::UiRect>& list = city ? content : content2;
  if (level >= 4 && level <= 7) move_content(list, kNearShiftPx);
  else if (level == 8 || level == 9) move_content(list, kFarShiftPx);
}

}  // namespace game
