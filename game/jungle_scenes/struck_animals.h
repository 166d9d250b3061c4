#pragma once
// The animals of the struck-animal incidents (accident_scenes.h). The scene
// data calls Hit at the moment of impact.
//   BearAccident   plays "Death"; its navigation-agent mover stops
//   CrocoAccident  plays "Death" at 0.7 speed
//   DogAccident    its state machine's "idle" is set; its mover stops and its
//                  agent is switched off; its child "Camera1" is left where it
//                  is (no longer following the dog); the dog turns onto its
//                  side, facing its parent's +x
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"

namespace game {

class BearAccident : public engine::Component {
 public:
  void on_start() override { anim_ = game_object().get_component<engine::ClipPlayer>(); }
  void Hit();
  static void reflect(engine::TypeBuilder<BearAccident>& t) { t.op<&BearAccident::Hit>("Hit"); }

 private:
  engine::Ref<engine::ClipPlayer> anim_;
};

class CrocoAccident : public engine::Component {
 public:
  static constexpr float kDeathSpeed = 0.7f;

  void on_start() override { anim_ = game_object().get_component<engine::ClipPlayer>(); }
  void Hit();
  static void reflect(engine::TypeBuilder<CrocoAccident>& t) { t.op<&CrocoAccident::Hit>("Hit"); }

 private:
  engine::Ref<engine::ClipPlayer> anim_;
};

class DogAccident : public engine::Component {
 public:
  void on_start() override { animator_ = game_object().get_component<engine::Animator>(); }
  void Hit();
  static void reflect(engine::TypeBuilder<DogAccident>& t) { t.op<&DogAccident::Hit>("Hit"); }

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game
