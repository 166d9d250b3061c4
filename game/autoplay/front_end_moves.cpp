/*
 * Taps at most one menu button per call, picking it by the component and operation its on_click
 * bindings name. Each call notes a scene change, waits out the two delays, reads the saved mode
 * and level afresh, then tries a fixed list of moves against the buttons on show. A move that
 * clicks is remembered by its text until the scene index changes, so it is not repeated there.
 */
#include "game/autoplay/front_end_moves.h"

#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/progress/store.h"

namespace game {

namespace {

// A shown, tappable button whose tap calls `component`.`operation`, with
// `arg` when given.
engine::Button* button_calling(const engine::World& world, std::string_view component, std::string_view operation,
                               std::optional<int> arg) {
  engine::Button* found = nullptr;
  world.for_each_object([&](engine::GameObject& o) {
    // Returning only ends the visit to this object, so once a button is found the remaining
    // objects are passed over and the first match stands.
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      auto* button = dynamic_cast<engine::Button*>(c.get());
      if (!button || !button->can_act()) continue;
      for (const engine::Binding& b : button->on_click) {
        if (b.component != component || b.operation != operation) continue;
        // The type is tested first because std::get throws when the variant holds something else.
        if (arg && !(std::holds_alternative<int32_t>(b.arg) && std::get<int32_t>(b.arg) == *arg)) continue;
        found = button;
        return;
      }
    }
  });
  return found;
}

// The mode to play and its level, from the saved progress (a fresh store: City).
struct Choice {
  int mode;
  int level;
};

Choice saved_choice(engine::World& world) {
  engine::ProgressStore& store = world.services().store;
  const int mode = store.read_int("Mode");
  static constexpr std::array<const char*, 3> kLevelKeys{"CurrentLevel", "CurrentLevel2", "CurrentLevel3"};
  // Keeps the index below inside the array: a stored 0 or 7 becomes mode 1 and reads
  // "CurrentLevel", while 3 reads "CurrentLevel3".
  const int m = mode >= 1 && mode <= 3 ? mode : 1;
  return {m, store.read_int(kLevelKeys[static_cast<size_t>(m - 1)])};
}

}  // namespace

std::string FrontEndMoves::act(engine::World& world) {
  const double now = world.time().real_time;
  if (world.scene_index() != scene_) {
    scene_ = world.scene_index();
    scene_since_ = now;
    done_.clear();
  }
  if (now - scene_since_ < kSettleS || now - last_tap_ < kBetweenS) return "";

  const Choice choice = saved_choice(world);
  struct Move {
    std::string what;
    const char* component;
    const char* operation;
    std::optional<int> arg;
  };
  const std::array<Move, 6> moves{
      Move{"continue", "LoadSplash", "MainMenu", std::nullopt},
      Move{"Play", "KX_MainMenuHandler", "MenuPlayBt", std::nullopt},
      Move{"mode " + std::to_string(choice.mode), "ModeSelection", "OnClick", choice.mode},
      Move{"level " + std::to_string(choice.level), "KX_LevelSelection", "Level_Selection", choice.level},
      Move{"the ambulance", "KX_Cars_Selection", "Cars_Selected", std::nullopt},
      Move{"the car", "KX_Stunts_CarSelection", "Cars_Selected", std::nullopt},
  };
  for (const Move& m : moves) {
    if (done_.count(m.what)) continue;
    engine::Button* button = button_calling(world, m.component, m.operation, m.arg);
    // A refused click is not recorded, so the move is tried again on a later call and the next one
    // gets its turn now.
    if (!button || !button->click()) continue;
    done_.insert(m.what);
    last_tap_ = now;
    return m.what;
  }
  return "";
}

}  // namespace game
