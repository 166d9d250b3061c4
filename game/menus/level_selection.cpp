/*
 * Unlocks, marks and launches levels for the mode saved under "Mode". The operations that depend
 * on the mode look it up afresh through level_list_mode, whose row gives the offset into the
 * shared button list and the progress keys to use. Level_Selection saves the choice, then hands
 * over to Gameplay, whose delayed call to ChalChalain loads the next scene.
 */
#include "game/menus/level_selection.h"

#include <algorithm>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "game/progress/progress_keys.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;

// The child `name` of the button `button` names; a missing one is a missing
// reference of that entry.
GameObject& child_of(const Ref<GameObject>& button, const char* name) {
  GameObject* child = button->find_child(name);
  if (!child) throw engine::MissingReference(&button);
  return *child;
}

}  // namespace

// Mode 2 takes row 1 with offset 10, so Jungle level 4 is button 14. The table is static, so the
// returned pointer stays valid.
const LevelListMode* level_list_mode(int mode) {
  static constexpr LevelListMode kModes[] = {
      {0, "LevelLock", "CurrentLevel", kLastCityLevel},
      {10, "LevelLock2", "CurrentLevel2", kLastJungleLevel},
      {20, "LevelLock3", "CurrentLevel3", kLastStuntLevel},
  };
  return mode >= 1 && mode <= 3 ? &kModes[mode - 1] : nullptr;
}

void KX_LevelSelection::reflect(engine::TypeBuilder<KX_LevelSelection>& t) {
  using S = KX_LevelSelection;
  // The minimum sizes cover the highest indices used: Stunt level 14 is button 20 + 14 = 34, and
  // the last Stunt highlight is 20 + 9 = 29.
  t.field<&S::Levels>("Levels", {.min_size = kLevelButtonCount})
      .field<&S::buttonHighlights>("buttonHighlights", {.min_size = kHighlightCount})
      .field<&S::loading>("loading")
      .field<&S::coinsText>("coinsText")
      .op<&S::LevelsUnlocked>("LevelsUnlocked")
      .op<&S::Level_Selection>("Level_Selection")
      .op<&S::Gameplay>("Gameplay")
      .op<&S::ChalChalain>("ChalChalain")
      .op<&S::ButtonHighlighters>("ButtonHighlighters")
      .op<&S::LevelsBack>("LevelsBack")
      .validator<&S::check_data>();
}

// Problems are collected instead of thrown, so one pass reports every faulty button.
void KX_LevelSelection::check_data(const KX_LevelSelection& selection, std::vector<std::string>& problems) {
  for (size_t i = 0; i < selection.Levels.size(); ++i) {
    const GameObject* button = selection.Levels[static_cast<long>(i)].get();
    if (!button) continue;  // an unresolved reference is reported as such
    const std::string entry = "Levels[" + std::to_string(i) + "] '" + button->path() + "'";
    for (const char* child : {kLockChild, kChosenChild})
      if (!button->find_child(child)) problems.push_back(entry + " has no child '" + child + "'");
    if (!button->get_component<engine::ClipPlayer>())
      problems.push_back(entry + " has no ClipPlayer: its pulse animation");
  }
}

void KX_LevelSelection::on_start() {
  // The delay before the vehicle scene runs in game seconds, so it depends on the time scale set
  // here.
  world().set_time_scale(1.f);
  coinsText->set_text(std::to_string(store_of(*this).read_int("Coins")));
}

void KX_LevelSelection::LevelsUnlocked() {
  engine::ProgressStore& store = store_of(*this);
  const LevelListMode* mode = level_list_mode(store.read_int("Mode"));
  if (!mode) return;
  // A counter past the mode's last level opens no button of the next mode.
  const int counter = std::min(store.read_int(mode->lock_key), mode->last_level);
  // The counter is itself an open level, hence the inclusive bound: Jungle with counter 3 opens
  // buttons 10 to 13.
  for (int i = 0; i <= counter; ++i) {
    const Ref<GameObject>& button = Levels[mode->offset + i];
    child_of(button, kLockChild).set_active(false);
    child_of(button, kChosenChild).set_active(false);
  }
  const int current = store.read_int(mode->level_key);
  // A saved level outside the mode's range would index another mode's button or none, so nothing
  // pulses then.
  if (current < 0 || current > mode->last_level) return;
  engine::require_component<engine::ClipPlayer>(Levels[mode->offset + current]).set_enabled(true);
}

void KX_LevelSelection::Level_Selection(int n) {
  engine::ProgressStore& store = store_of(*this);
  const LevelListMode* mode = level_list_mode(store.read_int("Mode"));
  // The range check is needed besides the lock check: a counter above last_level would otherwise
  // let n reach the next mode's buttons.
  if (!mode || n < 0 || n > mode->last_level) return;
  if (n > store.read_int(mode->lock_key)) return;  // locked
  store.write_int(mode->level_key, n);
  // Markers are cleared across all modes, not just this one, so a single button ends up marked.
  for (const Ref<GameObject>& button : Levels) child_of(button, kChosenChild).set_active(false);
  child_of(Levels[mode->offset + n], kChosenChild).set_active(true);
  loading->set_active(true);
  Gameplay();
  // The event carries the level list index, not n: Stunt level 3 is sent as 23.
  send_statistics_event(world(), "Selected_Level", mode->offset + n);
}

void KX_LevelSelection::Gameplay() { call_later(&KX_LevelSelection::ChalChalain, kVehicleSceneDelay); }

void KX_LevelSelection::ChalChalain() { world().load_scene(kVehicleSelectionScene); }

void KX_LevelSelection::ButtonHighlighters(int n) {
  const LevelListMode* mode = level_list_mode(store_of(*this).read_int("Mode"));
  if (!mode) return;
  // An n outside 0 to 9 matches no entry and hides all ten, as Stunt level 12 does.
  for (int i = 0; i < kHighlightsPerMode; ++i) buttonHighlights[mode->offset + i]->set_active(i == n);
}

void KX_LevelSelection::LevelsBack() { send_statistics_event(world(), "LevelSelection_Back"); }

}  // namespace game
