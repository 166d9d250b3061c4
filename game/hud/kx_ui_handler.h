#pragma once
// The outcome panel handler of the gameplay scene, in all three modes: the
// level complete panel with the reward and the unlock, the level failed
// panel, pause and resume, and leaving the level by restarting it, by going
// to the main menu or by going on to the next level. Each of these sends the
// usage-statistics event of its family for the mode being played.
//
// Level number used for unlocking and for the events: City mode the rescue
// manager's LevelCount, Jungle mode LevelCount - 10, Stunt mode the stunt
// manager's currentLevel. The mode is read from "Mode"; any mode other than
// 1, 2 or 3 skips every step that depends on it.
#include <optional>
#include <string_view>

#include "engine/core/reflection.h"

namespace game {

class KX_Ui_Handler : public engine::Component {
 public:
  static inline engine::Ref<KX_Ui_Handler> instance;

  engine::Ref<engine::GameObject> Complete_Pannel;  // buttons: next level, restart, home
  engine::Ref<engine::GameObject> Fail_Pannel;      // buttons: restart, home
  engine::Ref<engine::GameObject> Pause_Pannel;     // buttons: resume, restart, home
  engine::Ref<engine::GameObject> Banner;           // shown during play, hidden while a panel is up

  void on_wake() override { instance = this; }

  // Level end conditions and the panels' buttons.
  void GameCompleted();  // complete panel, 1800 coins, unlock of the next level
  void GameFail();       // fail panel
  void GamePause();      // pause panel; Stunt mode also stops time and freezes the car
  void Resume();         // back to the phase the level was paused in (play: time scale 1)
  void GameRestart();    // reloads the gameplay scene
  void MainMenu();       // loads the main menu
  void Next();           // the next level, or the level selection after a mode's last level

  // Operations the scene may bind; they have no effect.
  void PauseRestart() {}
  void FailRestart() {}
  void SuccessRestart() {}
  void PauseHome() {}
  void FailHome() {}
  void SuccessHome() {}
  void Calling() {}

  static void reflect(engine::TypeBuilder<KX_Ui_Handler>& t);

 private:
  // The level being played in `mode` (1 to 3). A missing manager logs one
  // missing-reference line for `operation` and gives nothing, so the panel
  // still opens and the game is never left paused without one.
  std::optional<int> played_level(int mode, std::string_view operation);
  // Sends "<family>_<Mode>ModeLevel<level>" for the mode being played.
  void send_level_event(std::string_view family, int mode, std::string_view operation);
  // Stunt mode: the stunt car's body is frozen while paused.
  void set_stunt_car_kinematic(bool kinematic, std::string_view operation);

  // What a pause found, so that resuming a level paused before its play
  // started (the cut scene, the briefing) or after it ended does not start
  // the timer, show the map and the controls or change the time scale.
  struct PausedPhase {
    bool timing;        // the level timer ran: the level was in play
    bool map_shown;     // the mini-map was up
    float time_scale;
  };
  std::optional<PausedPhase> paused_;
};

}  // namespace game
