#pragma once
// The moving cameras of the Jungle incidents. Each keeps turned toward its
// target (its forward axis on the target, the world's up kept up) and moves
// along its own axes on a timetable that starts when it is first
// activated; its scene switches it on and off.
//
//   DogCam            rides with its parent for 1.8 s, drifts 1 m to its
//                     left over 1 s, then stays where it is (no longer
//                     following the parent)
//   CrocoCam          at 7 s backs away 2 m/s for 3.2 s; at 13.7 s closes in
//                     2 m/s for 4.2 s (back wins if both were set)
//   AnimalShootCamera moves forward at 4 m/s looking at targets[0]; at 5.7 s
//                     stands looking at targets[1]; at 8.8 s rushes forward at
//                     19.565 m/s looking at targets[2], its first child shown;
//                     at 13.9 s stands, the child hidden
//   TigerLionFightCam only looks at camTarget
#include "engine/core/reflection.h"

namespace game {

class DogCam : public engine::Component {
 public:
  static constexpr float kDriftMps = 1.f;

  engine::Ref<engine::GameObject> target;

  void on_start() override { start_sequence(ride_then_stay()); }
  void on_disable() override { stop_sequences(); }
  void update() override;

  static void reflect(engine::TypeBuilder<DogCam>& t) { t.field<&DogCam::target>("target"); }

 private:
  engine::Sequence ride_then_stay();
  bool left_ = false;
};

class CrocoCam : public engine::Component {
 public:
  static constexpr float kMoveMps = 2.f;

  engine::Ref<engine::GameObject> target;

  void on_start() override { start_sequence(back_then_in()); }
  void update() override;

  bool backing() const { return back_; }
  bool closing_in() const { return forward_; }

  static void reflect(engine::TypeBuilder<CrocoCam>& t) { t.field<&CrocoCam::target>("target"); }

 private:
  engine::Sequence back_then_in();
  bool back_ = false;
  bool forward_ = false;
};

class AnimalShootCamera : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> targets;  // one per stage

  void on_start() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void update() override;
  void ForwardFalse();
  void ForwardTrue();
  void AgainFalse();

  int32_t count() const { return count_; }
  float speed() const { return speed_; }

  static void reflect(engine::TypeBuilder<AnimalShootCamera>& t);

 private:
  bool forward_ = false;
  int32_t count_ = 0;  // index into targets
  float speed_ = 0.f;  // m/s
};

class TigerLionFightCam : public engine::Component {
 public:
  engine::Ref<engine::GameObject> camTarget;

  void update() override { game_object().look_at(camTarget->position()); }

  static void reflect(engine::TypeBuilder<TigerLionFightCam>& t) {
    t.field<&TigerLionFightCam::camTarget>("camTarget");
  }
};

}  // namespace game
