/*
 * Runs an endless reel of cut scenes and a viewer that steps through them by hand. In the reel,
 * each created copy is expected to carry a NextCutScene, whose delayed call finds the handler and
 * asks for the next copy. The viewer keeps its position in the store alone: show() saves it and
 * reloads the scene, and on_start() then reads it to pick what to show.
 */
#include "game/cutscenes/cut_scene_reel.h"

#include "engine/core/world.h"
#include "game/progress/store.h"

namespace game {

void CutScenesHandler::reflect(engine::TypeBuilder<CutScenesHandler>& t) {
  using H = CutScenesHandler;
  t.field<&H::cutScenes>("cutScenes", {.min_size = 1})
      .field<&H::currentScene>("currentScene")
      .field<&H::cutSceneCounter>("cutSceneCounter")
      .op<&H::InstantiateCutScenes>("InstantiateCutScenes");
}

void CutScenesHandler::on_enable() {
  cutSceneCounter = 0;
  InstantiateCutScenes();
}

void CutScenesHandler::on_disable() {
  if (engine::GameObject* playing = currentScene.get()) world().destroy(*playing);
}

void CutScenesHandler::InstantiateCutScenes() {
  if (engine::GameObject* playing = currentScene.get()) world().destroy(*playing);
  const engine::StoredObject& next = cutScenes[cutSceneCounter];
  // The old copy is already being destroyed and the counter has not moved, so another call tries
  // the same entry again.
  if (!next.prototype) throw engine::MissingReference(&next.prototype);
  currentScene = &world().instantiate(*next.prototype);
  cutSceneCounter += 1;
  // With three scenes the index runs 0, 1, 2, 0.
  if (cutSceneCounter >= static_cast<int32_t>(cutScenes.size())) cutSceneCounter = 0;
}

void NextCutScene::reflect(engine::TypeBuilder<NextCutScene>& t) {
  t.field<&NextCutScene::seconds>("seconds").op<&NextCutScene::LoadNext>("LoadNext");
}

void NextCutScene::on_start() { call_later("LoadNext", seconds); }

void NextCutScene::LoadNext() {
  if (auto* reel = world().find_object_of_type<CutScenesHandler>()) reel->InstantiateCutScenes();
}

void ForCutScenes::reflect(engine::TypeBuilder<ForCutScenes>& t) {
  t.field<&ForCutScenes::cutScenes>("cutScenes", {.min_size = kLast + 1})
      .op<&ForCutScenes::Previous>("Previous")
      .op<&ForCutScenes::Next>("Next");
}

void ForCutScenes::on_start() {
  world().set_time_scale(kTimeScale);
  // The saved number is used as an index as it is, so it must lie between 0 and kLast.
  cutScenes[store_of(*this).read_int("CutScenes")]->set_active(true);
}

void ForCutScenes::Previous() {
  const int position = store_of(*this).read_int("CutScenes");
  if (position > 0) show(position - 1);
}

void ForCutScenes::Next() {
  const int position = store_of(*this).read_int("CutScenes");
  // At position 4 nothing is written and the scene is not reloaded.
  if (position <= kLast - 1) show(position + 1);
}

void ForCutScenes::show(int position) {
  // Saved before the reload, because on_start() in the loaded scene reads it back.
  store_of(*this).write_int("CutScenes", position);
  world().load_scene(world().scene_index());
}

}  // namespace game
