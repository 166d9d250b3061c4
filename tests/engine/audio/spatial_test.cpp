/*
 * Checks that spatial_gain turns a source position and a Listener into left and right gains: full
 * volume up to the reference distance, a falling level beyond it, exact silence at 80 m and 500 m,
 * and more level in the ear nearer the source. The tests call the function directly and share no
 * state, so their order does not matter.
 */
#include "engine/audio/spatial.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

TEST(SpatialGain, FallsWithDistanceToSilence) {
  const Listener listener;  // at the origin, right is +x
  const Attenuation a;
  float previous = 2.f;
  for (float distance : {0.f, 1.f, 2.f, 4.f, 10.f, 30.f, 60.f, 79.f}) {
    const StereoGain g = spatial_gain({0.f, 0.f, distance}, listener, a);  // straight ahead
    EXPECT_FLOAT_EQ(g.left, g.right) << distance << " m";
    // Gain is flat at 1 up to the reference distance, so a strict fall from the previous sample is
    // demanded only beyond it.
    if (distance <= a.reference_m) EXPECT_FLOAT_EQ(g.left, 1.f) << distance << " m";
    else EXPECT_LT(g.left, previous) << distance << " m";
    EXPECT_GT(g.left, 0.f) << distance << " m";
    previous = g.left;
  }
  for (float distance : {80.f, 500.f}) {
    const StereoGain g = spatial_gain({0.f, 0.f, distance}, listener, a);
    EXPECT_EQ(g.left, 0.f) << distance << " m";
    EXPECT_EQ(g.right, 0.f) << distance << " m";
  }
}

TEST(SpatialGain, DistanceIsFromTheListenerWhereverItStands) {
  Listener listener;
  listener.position = {100.f, 5.f, -40.f};
  // Measured from the world origin, both sources would be at least 100 m away; from the listener
  // they are 1 m and 40 m.
  const StereoGain near = spatial_gain({100.f, 5.f, -39.f}, listener);
  const StereoGain far = spatial_gain({100.f, 5.f, 0.f}, listener);
  EXPECT_FLOAT_EQ(near.left, 1.f);
  EXPECT_LT(far.left, 0.2f);
}

struct SideCase {
  const char* name;
  Vec3 source;
  Vec3 listener_right;
  bool louder_left;
  bool louder_right;
};

TEST(SpatialGain, ASourceToOneSideIsLouderInThatEar) {
  const SideCase cases[] = {
      {"to the right", {5.f, 0.f, 0.f}, kRight, false, true},
      {"to the left", {-5.f, 0.f, 0.f}, kRight, true, false},
      {"to the right, listener turned round", {5.f, 0.f, 0.f}, -kRight, true, false},
      {"straight ahead", {0.f, 0.f, 5.f}, kRight, false, false},
  };
  for (const SideCase& c : cases) {
    Listener listener;
    listener.right = c.listener_right;
    const StereoGain g = spatial_gain(c.source, listener);
    // Both strict comparisons are checked, so the straight ahead case, with both flags false,
    // demands equal gains.
    EXPECT_EQ(g.left > g.right, c.louder_left) << c.name;
    EXPECT_EQ(g.right > g.left, c.louder_right) << c.name;
    EXPECT_LE(std::max(g.left, g.right), 1.f) << c.name;
  }
}

}  // namespace
}  // namespace engine
