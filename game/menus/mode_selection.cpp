/*
 * Takes the player from choosing a mode to that mode's level list and keeps the choice in the
 * progress store under "Mode". Enabling the component clears the `pressed` latch that OnClick
 * sets, which limits a showing to one handled press. MissionsUnlocked works separately, from the
 * "ModeLock" count, and check_data reports beforehand the missing ClipPlayer that would make it
 * throw.
 */
#include "game/menus/mode_selection.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"

namespace game {

void ModeSelection::reflect(engine::TypeBuilder<ModeSelection>& t) {
  using M = ModeSelection;
  t.field<&M::locks>("locks", {.min_size = kModeCount})
      .field<&M::modesBt>("modesBt", {.min_size = kModeCount})
      .field<&M::modeSelection>("modeSelection")
      .field<&M::ambulanceLevels>("ambulanceLevels")
      .field<&M::levels>("levels", {.min_size = kModeCount})
      .field<&M::pressed>("pressed")
      .op<&M::OnClick>("OnClick")
      .op<&M::GotoMenu>("GotoMenu")
      .op<&M::MissionsUnlocked>("MissionsUnlocked")
      .validator<&M::check_data>();
}

void ModeSelection::check_data(const ModeSelection& selection, std::vector<std::string>& problems) {
  for (size_t i = 0; i < selection.modesBt.size(); ++i) {
    const engine::Button* button = selection.modesBt[static_cast<long>(i)].get();
    if (button && !button->game_object().get_component<engine::ClipPlayer>())
      problems.push_back("modesBt[" + std::to_string(i) + "] '" + button->game_object().path() +
                         "' has no ClipPlayer: its pulse animation");
  }
}

void ModeSelection::on_enable() {
  world().set_time_scale(1.f);
  engine::AudioSource::set_global_pause(false);
  pressed = false;
  engine::ProgressStore& store = store_of(*this);
  if (store.read_int("Mode") == 0) store.write_int("Mode", 1);
}

void ModeSelection::OnClick(int n) {
  // The number is checked before the latch is set, so a number out of range does not use up the
  // one press.
  if (pressed || n < 1 || n > kModeCount) return;
  pressed = true;
  store_of(*this).write_int("Mode", n);
  send_statistics_event(world(), "Selected_Mode", n);
  modeSelection->set_active(false);
  ambulanceLevels->set_active(true);
  // Modes count from 1 and the list from 0: mode 2 shows levels[1].
  levels[n - 1]->set_active(true);
}

void ModeSelection::GotoMenu() {
  send_statistics_event(world(), "ModeSelection_Back");
  world().load_scene(kMainMenuScene);
}

void ModeSelection::MissionsUnlocked() {
  // More than the three modes shows them all.
  const int k = std::min(store_of(*this).read_int("ModeLock"), kModeCount);
  // With "ModeLock" at 0 no mode is newly unlocked, and modesBt[k - 1] below would ask for index
  // -1.
  if (k <= 0) return;
  // A "ModeLock" of 2 hides locks[0] and locks[1], then starts the pulse of modesBt[1] alone, the
  // highest mode unlocked.
  for (int i = 0; i < k; ++i) locks[i]->set_active(false);
  const engine::Ref<engine::Button>& button = modesBt[k - 1];
  engine::ClipPlayer* pulse = button->game_object().get_component<engine::ClipPlayer>();
  if (!pulse) throw engine::MissingReference(&button);
  pulse->set_enabled(true);
}

}  // namespace game
