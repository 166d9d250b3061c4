/*
 * Runs the end, pause and exit of a level by switching panels and canvases, and records progress
 * in the store. The saved mode number selects a ModeKeys row, which names the store keys, the
 * event name and the last level; with no row, the unlock and the events are skipped. The level
 * number comes from the manager of that mode, read under a guard, while Next works from the saved
 * current level instead. GamePause and Resume share paused_, which one fills and the other
 * empties.
 */
#include "game/hud/kx_ui_handler.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/progress/progress_keys.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

namespace {

constexpr int kLevelSelectionScene = 2;
constexpr int kGameplayScene = 4;
constexpr int kStuntMode = 3;

// What each mode keeps in the saved progress store.
struct ModeKeys {
  const char* events;     // event name after the family: "Success_CityModeLevel3"
  const char* lock_key;   // the unlock counter
  const char* level_key;  // the current level
  int last_level;         // also the unlock counter's cap
};

// Modes count from 1 and the table from 0, so mode 2 reads kModes[1], while 0 or 4 gives null. The
// table is static, so the returned pointer stays valid.
const ModeKeys* keys_of(int mode) {
  static constexpr ModeKeys kModes[] = {
      {"CityModeLevel", "LevelLock", "CurrentLevel", kLastCityLevel},
      {"JungleModeLevel", "LevelLock2", "CurrentLevel2", kLastJungleLevel},
      {"StuntModeLevel", "LevelLock3", "CurrentLevel3", kLastStuntLevel},
  };
  return mode >= 1 && mode <= 3 ? &kModes[mode - 1] : nullptr;
}

void send_mode_event(engine::World& world, std::string_view family, const ModeKeys& keys, int number) {
  std::string name(family);
  name += '_';
  name += keys.events;
  send_statistics_event(world, name, number);
}

}  // namespace

void KX_Ui_Handler::reflect(engine::TypeBuilder<KX_Ui_Handler>& t) {
  using H = KX_Ui_Handler;
  t.field<&H::Complete_Pannel>("Complete_Pannel")
      .field<&H::Fail_Pannel>("Fail_Pannel")
      .field<&H::Pause_Pannel>("Pause_Pannel")
      .field<&H::Banner>("Banner")
      .op<&H::GameCompleted>("GameCompleted")
      .op<&H::GameFail>("GameFail")
      .op<&H::GamePause>("GamePause")
      .op<&H::Resume>("Resume")
      .op<&H::GameRestart>("GameRestart")
      .op<&H::MainMenu>("MainMenu")
      .op<&H::Next>("Next")
      .op<&H::PauseRestart>("PauseRestart")
      .op<&H::FailRestart>("FailRestart")
      .op<&H::SuccessRestart>("SuccessRestart")
      .op<&H::PauseHome>("PauseHome")
      .op<&H::FailHome>("FailHome")
      .op<&H::SuccessHome>("SuccessHome")
      .op<&H::Calling>("Calling");
}

std::optional<int> KX_Ui_Handler::played_level(int mode, std::string_view operation) {
  std::optional<int> level;
  // The level stays empty if the read inside the guard does not finish, and callers take empty as
  // "skip this step". Jungle levels sit after the City ones in the catalogue, so LevelCount 13 is
  // Jungle level 3.
  world().guarded(*this, operation, [&] {
    if (mode == 1) level = KX_GameManager::instance->LevelCount;
    else if (mode == 2) level = KX_GameManager::instance->LevelCount - kJungleCatalogueOffset;
    else if (mode == kStuntMode) level = StuntGameManager::instance->currentLevel;
  });
  return level;
}

void KX_Ui_Handler::send_level_event(std::string_view family, int mode, std::string_view operation) {
  const ModeKeys* keys = keys_of(mode);
  // An unknown mode leaves here before any manager is touched.
  if (!keys) return;
  if (const std::optional<int> level = played_level(mode, operation)) send_mode_event(world(), family, *keys, *level);
}

void KX_Ui_Handler::set_stunt_car_kinematic(bool kinematic, std::string_view operation) {
  StuntGameManager* stunt = StuntGameManager::instance.get();
  // With no stunt manager there is no car to freeze, and the pause or resume goes on.
  if (!stunt) return;
  world().guarded(*this, operation,
                  [&] { engine::require_component<engine::Rigidbody>(stunt->mainCar).set_kinematic(kinematic); });
}

// ---------------------------------------------------------------------------
// Level end

void KX_Ui_Handler::GameCompleted() {
  KX_GameManager& manager = *KX_GameManager::instance;
  engine::ProgressStore& store = store_of(*this);
  manager.VehicleMinimap->set_active(false);

  const int mode = store.read_int("Mode");
  if (const ModeKeys* keys = keys_of(mode)) {
    if (const std::optional<int> level = played_level(mode, "GameCompleted")) {
      const int counter = store.read_int(keys->lock_key);
      // Unlocks just when the newest open level was played: with the counter at 4, finishing level
      // 4 makes it 5, while replaying level 2 changes nothing. At last_level the counter stays
      // put, so it cannot pass the mode's end.
      if (*level == counter && counter < keys->last_level) store.write_int(keys->lock_key, counter + 1);
      // Logs the counter before and after the step above; equal numbers mean nothing was unlocked.
      log().info("'Enter" + std::to_string(counter));
      log().info("'Exit" + std::to_string(store.read_int(keys->lock_key)));
    }
  }

  manager.PlayerCanvas->set_active(false);
  manager.VehicleCanvas->set_active(false);
  // Stops the countdown, so the timer cannot fail a level that is already complete.
  manager.TimeCount = false;
  // Added on every completion, replays included, unlike the unlock.
  store.write_int("Coins", store.read_int("Coins") + kLevelReward);
  Complete_Pannel->set_active(true);
  Banner->set_active(false);
  // The level comes from the manager and not from the unlock counter, so the event still names the
  // level just finished.
  send_level_event("Success", store.read_int("Mode"), "GameCompleted");
}

void KX_Ui_Handler::GameFail() {
  KX_GameManager& manager = *KX_GameManager::instance;
  manager.VehicleMinimap->set_active(false);
  // The timer goes first among the flags that matter for a repeat: with TimeCount clear,
  // TimerScript does not count on and call this again.
  manager.TimeCount = false;
  manager.PlayerCanvas->set_active(false);
  manager.VehicleCanvas->set_active(false);
  send_level_event("Fail", store_of(*this).read_int("Mode"), "GameFail");
  Fail_Pannel->set_active(true);
  manager.VehicleMinimap->set_active(false);
  Banner->set_active(false);
}

// ---------------------------------------------------------------------------
// Pause

void KX_Ui_Handler::GamePause() {
  KX_GameManager& manager = *KX_GameManager::instance;
  // Recorded before anything below changes it, and just for the first of repeated pauses. A second
  // call would otherwise store a stopped timer, a hidden map and, in Stunt mode, time scale 0, and
  // Resume would restore those.
  if (!paused_) paused_ = PausedPhase{manager.TimeCount, manager.VehicleMinimap->active_self(), world().time_scale()};
  manager.VehicleMinimap->set_active(false);
  const int mode = store_of(*this).read_int("Mode");
  // Only a stunt level stops time; a rescue level runs on and only its timer stops.
  if (mode == kStuntMode) {
    world().set_time_scale(0.f);
    set_stunt_car_kinematic(true, "GamePause");
  }
  send_level_event("Pause", mode, "GamePause");
  Pause_Pannel->set_active(true);
  manager.TimeCount = false;
  manager.VehicleMinimap->set_active(false);
  Banner->set_active(false);
}

void KX_Ui_Handler::Resume() {
  KX_GameManager& manager = *KX_GameManager::instance;
  // Takes the record out and leaves paused_ empty, so the next pause records afresh. A Resume with
  // no pause before it is treated as a level in play.
  const std::optional<PausedPhase> phase = std::exchange(paused_, std::nullopt);
  const bool in_play = !phase || phase->timing;
  Banner->set_active(true);
  Pause_Pannel->set_active(false);
  manager.TimeCount = in_play;

  const int mode = store_of(*this).read_int("Mode");
  if (mode == kStuntMode) {
    set_stunt_car_kinematic(false, "Resume");
  } else {
    // Stunt mode never gets the map back here; the other modes get it back as the pause found it.
    manager.VehicleMinimap->set_active(phase ? phase->map_shown : true);
  }
  send_level_event("Resume", mode, "Resume");

  // Driving the ground ambulance: its controls come back. A stunt level
  // hides the rescue hero and the flying ambulance too, but drives with
  // controls of its own.
  KX_FlyingCarController* switcher = manager.flyController.get();
  engine::GameObject* flying = switcher ? switcher->MianFlyingAmbulance.get() : nullptr;
  // A hidden hero together with a hidden flying ambulance is what marks ground driving. Without a
  // controller or its flying root, that cannot be told and the canvas stays as it is.
  if (in_play && mode != kStuntMode && !manager.Player->active_in_hierarchy() && flying &&
      !flying->active_in_hierarchy())
    manager.VehicleCanvas->set_active(true);
  // When in_play is false a record must exist, since an empty one counts as in play. A cut scene
  // paused at scale 2 with its timer off goes back to 2; a level in play goes to 1.
  world().set_time_scale(in_play ? 1.f : phase->time_scale);
}

// ---------------------------------------------------------------------------
// Leaving the level

void KX_Ui_Handler::GameRestart() {
  // Sent before the load, because the level number is read from this scene's managers.
  send_level_event("Restart", store_of(*this).read_int("Mode"), "GameRestart");
  world().load_scene("KX_GamePlay");
  // A Stunt pause leaves the time scale at 0, and leaving from the pause panel does not pass
  // through Resume.
  world().set_time_scale(1.f);
}

void KX_Ui_Handler::MainMenu() {
  send_level_event("Home", store_of(*this).read_int("Mode"), "MainMenu");
  world().load_scene("KX_MainMenu");
  world().set_time_scale(1.f);
}

void KX_Ui_Handler::Next() {
  engine::ProgressStore& store = store_of(*this);
  if (const ModeKeys* keys = keys_of(store.read_int("Mode"))) {
    const int current = store.read_int(keys->level_key);
    // After the last level the saved number is left alone and the selection scene opens; otherwise
    // it goes up by one and the gameplay scene loads.
    if (current == keys->last_level) {
      world().load_scene(kLevelSelectionScene);
    } else {
      store.write_int(keys->level_key, current + 1);
      world().load_scene(kGameplayScene);
    }
    // Reads the key again after the change, so going on from level 3 reports 4, the level about to
    // start; after the last level it reports that same last level.
    send_mode_event(world(), "Next", *keys, store.read_int(keys->level_key));
  }
  world().set_time_scale(1.f);
}

}  // namespace game
