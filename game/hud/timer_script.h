#pragma once
// The level timer: counts the level's time limit down on screen while the
// rescue manager's TimeCount is set, and fails the level at zero. It counts
// game time, so it stands still at time scale 0 (a stunt pause); it stops in
// every pause and after the level has ended, as those clear TimeCount.
//
// The limit is read once, in the timer's first frame, before it first
// counts: in Stunt mode the stunt manager's time at its currentLevel, in the
// other modes the level record's Timer at the rescue manager's LevelCount.
// Taking it in the first frame rather than at the timer's start leaves the
// managers' own starts in that frame (the scene turns them on at its start,
// after the timer became live) to set the level first.
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"

namespace game {

class TimerScript : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> timerText;  // shows the whole seconds left
  float timeCount = 0.f;                     // seconds left

  void update() override;

  // Seconds as the label shows them: rounded to a whole number, halves away
  // from zero ("F0": 9.5 shows 10), never "-0".
  static std::string format_seconds(float seconds);

  static void reflect(engine::TypeBuilder<TimerScript>& t) {
    t.field<&TimerScript::timerText>("timerText").field<&TimerScript::timeCount>("timeCount");
  }

 private:
  void take_limit();
  bool limit_taken_ = false;
};

}  // namespace game
