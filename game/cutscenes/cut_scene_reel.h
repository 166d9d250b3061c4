#pragma once
// Stored cut scenes played one after another.
//
// The reel: CutScenesHandler creates a copy of cutScenes[cutSceneCounter]
// each time it is asked; every stored cut scene carries a NextCutScene whose
// `seconds` is its playing time, after which the handler destroys that copy
// and creates the next one, wrapping from the last to the first, without
// end. Disabling the handler destroys the copy playing; enabling it starts
// over from the first scene.
//
// The viewer: ForCutScenes shows one of its scene objects, the one the saved
// progress names under "CutScenes" (0 to 4), at time scale 2; Previous and
// Next step through them, each writing the new position and reloading the
// scene.
#include "engine/core/reflection.h"

namespace game {

class CutScenesHandler : public engine::Component {
 public:
  engine::List<engine::StoredObject> cutScenes;  // in playing order
  engine::Ref<engine::GameObject> currentScene;  // the copy playing, or none
  int32_t cutSceneCounter = 0;                   // index of the next scene to create

  void on_enable() override;
  void on_disable() override;
  // Destroys the copy playing and creates the next one.
  void InstantiateCutScenes();

  static void reflect(engine::TypeBuilder<CutScenesHandler>& t);
};

class NextCutScene : public engine::Component {
 public:
  float seconds = 10.f;  // game seconds this cut scene plays, > 0

  void on_start() override;
  void on_destroy() override { cancel_delayed_calls(); }
  // Delayed call: the scene's reel moves on to its next cut scene.
  void LoadNext();

  static void reflect(engine::TypeBuilder<NextCutScene>& t);
};

class ForCutScenes : public engine::Component {
 public:
  static constexpr int kLast = 4;  // positions 0 to 4
  static constexpr float kTimeScale = 2.f;

  engine::List<engine::Ref<engine::GameObject>> cutScenes;  // by "CutScenes"

  void on_start() override;
  void Previous();
  void Next();

  static void reflect(engine::TypeBuilder<ForCutScenes>& t);

 private:
  void show(int position);
};

}  // namespace game
