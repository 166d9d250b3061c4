#pragma once
// Notices a body that is trying to get somewhere and not getting closer:
// no gain of kGainM metres on its best distance to the goal within
// kPatienceS game seconds.
namespace game {

class StuckWatch {
 public:
  static constexpr float kGainM = 0.5f;
  static constexpr double kPatienceS = 2.5;

  // Starts over, as for a new goal or after getting free.
  void reset(double now) {
    best_m_ = -1.f;
    since_ = now;
  }
  // True once the body has been stuck for the patience time; then starts over.
  bool stuck(float distance_m, double now) {
    if (best_m_ < 0.f || distance_m < best_m_ - kGainM) {
      best_m_ = distance_m;
      since_ = now;
      return false;
    }
    if (now - since_ < kPatienceS) return false;
    reset(now);
    return true;
  }

 private:
  float best_m_ = -1.f;
  double since_ = 0.0;
};

}  // namespace game
