#pragma once
// Answering the emergency call at the end of a City incident. The call
// button runs AttendCall: the doctor and the police man of the scene go on
// the phone ("Call" = 2 on their state machines) and the shared sequence
// Waiting plays the call (game seconds):
//
//   2 s   the first line shows
//   10 s  the second line shows
//   10 s  both lines go; the doctor hangs up ("Call" = 3)
//   2 s   the police man hangs up
//   3 s   the doctor leaves (and, for AttendCall1 and 2, the briefing's text is set)
//   2.4 s (AttendCall1, 2) the rescue manager's skip: the briefing comes up
//   4 s   (the others) the briefing comes up
//
// 29.4 s from the press to the end for AttendCall1 and 2, 31 s for the
// others. AttendCallN answers for CutSceneN (its `instance`); AttendCall6
// for the first Shooting in the scene, looked up at each use.
//
// AutoType types its label's text out, one UTF-16 unit every letterPause
// seconds, each time the label is enabled, then shows okBt (if set).
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"
#include "game/cutscenes/incident_scenes.h"

namespace game {

class AttendCallBase : public engine::Component {
 public:
  engine::Ref<engine::GameObject> First, Second;  // the two lines of the call

  enum class Ending {
    Skip,            // step 5 sets the briefing's text, step 6 is the manager's skip
    Briefing,        // step 6 sets the briefing's text and shows the panel
    BriefingAsItIs,  // step 6 shows the panel with the text it has, and logs it
  };

  // The call button's operation.
  void AttendCall();

 protected:
  struct Callers {
    engine::GameObject* doctor = nullptr;
    engine::GameObject* police = nullptr;
  };

  explicit AttendCallBase(Ending ending) : ending_(ending) {}
  // The scene's doctor and police man, looked up at each use.
  virtual Callers callers() const = 0;

  template <class T>
  static void reflect_call(engine::TypeBuilder<T>& t) {
    t.template field<&AttendCallBase::First>("First")
        .template field<&AttendCallBase::Second>("Second")
        .template op<&AttendCallBase::AttendCall>("AttendCall");
  }

 private:
  engine::Sequence Waiting();
  void set_call(bool doctor, int32_t value);
  engine::GameObject& caller(bool doctor) const;

  Ending ending_;
};

// Members 1 to 5: the doctor and police man of CutSceneN.instance.
template <class Scene, AttendCallBase::Ending kEnding>
class AttendCallFor : public AttendCallBase {
 public:
  AttendCallFor() : AttendCallBase(kEnding) {}

 protected:
  Callers callers() const override {
    Scene& scene = *Scene::instance;
    return {scene.DoctorMan.get(), scene.PoliceMan.get()};
  }
};

using CallEnding = AttendCallBase::Ending;

class AttendCall1 : public AttendCallFor<CutScene1, CallEnding::Skip> {
 public:
  static void reflect(engine::TypeBuilder<AttendCall1>& t) { reflect_call(t); }
};
class AttendCall2 : public AttendCallFor<CutScene2, CallEnding::Skip> {
 public:
  static void reflect(engine::TypeBuilder<AttendCall2>& t) { reflect_call(t); }
};
class AttendCall3 : public AttendCallFor<CutScene3, CallEnding::Briefing> {
 public:
  static void reflect(engine::TypeBuilder<AttendCall3>& t) { reflect_call(t); }
};
class AttendCall4 : public AttendCallFor<CutScene4, CallEnding::BriefingAsItIs> {
 public:
  static void reflect(engine::TypeBuilder<AttendCall4>& t) { reflect_call(t); }
};
class AttendCall5 : public AttendCallFor<CutScene5, CallEnding::Briefing> {
 public:
  static void reflect(engine::TypeBuilder<AttendCall5>& t) { reflect_call(t); }
};

// The doctor and police man of the first Shooting found in the scene. Its
// call also stops each time it is disabled.
class AttendCall6 : public AttendCallBase {
 public:
  AttendCall6() : AttendCallBase(Ending::Briefing) {}
  void on_disable() override { stop_sequences(); }
  static void reflect(engine::TypeBuilder<AttendCall6>& t) { reflect_call(t); }

 protected:
  Callers callers() const override;
};

class AutoType : public engine::Component {
 public:
  float letterPause = 0.02f;             // game seconds between two units, >= 0
  engine::Ref<engine::GameObject> okBt;  // shown once the text is complete; may be empty
  std::string message;                   // the full text, taken from the label when enabled

  void on_enable() override;
  void on_disable() override;

  static void reflect(engine::TypeBuilder<AutoType>& t);

 private:
  engine::Sequence TypeText(engine::TextLabel& label);
  bool typing_ = false;
};

}  // namespace game
