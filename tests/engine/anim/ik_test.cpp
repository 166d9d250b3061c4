// Hand IK: the two-bone solver on its own, and the animator's IK pass that
// asks the object's components for hand goals.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/two_bone_ik.h"
#include "tests/engine/anim/anim_test_world.h"

namespace rh_test {
namespace {

using engine::Animator;
using engine::GameObject;
using engine::Hand;
using engine::Vec3;

// The tolerance bounds the length of the difference vector, so it is a radius around `want` and
// not a limit for each axis. `what` goes into the failure text, which is how a failing row of a
// case table is told from its neighbours.
void expect_near(const Vec3& got, const Vec3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(glm::length(got - want), 0.f, tolerance)
      << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", " << want.y << ", "
      << want.z << ")";
}

// ---------------------------------------------------------------------------
// The solver

constexpr float kUpper = 0.4f, kLower = 0.3f;
// With bones of 0.4 and 0.3, the hand can lie between 0.1 (folded) and 0.7 (straight) from this
// point. The cases below pick targets inside and outside that range.
const Vec3 kShoulder{0.f, 1.5f, 0.f};

// A fresh three-joint arm for one solve. The world owns the objects and the pointers refer into
// it, so they are good only as long as the Arm is. Body stays at the origin, which makes the
// shoulder's local position its world position too.
struct Arm {
  engine::World world;
  GameObject* body;
  GameObject* shoulder;
  GameObject* elbow;
  GameObject* hand;
  // A straight arm along +x from the shoulder; `elbow_yaw` bends it first.
  explicit Arm(float elbow_yaw = 0.f) {
    body = &world.create_object("Body");
    shoulder = &world.create_object("Shoulder", body);
    shoulder->set_local_position(kShoulder);
    elbow = &world.create_object("Elbow", shoulder);
    // A bone's length is the local offset of the joint at its far end: the elbow's offset is the
    // upper bone, the hand's offset is the lower one. Turning a joint therefore moves what hangs
    // below it and never changes a length.
    elbow->set_local_position({kUpper, 0.f, 0.f});
    // The yaw turns the elbow's own frame, so only the hand, its child, swings; the elbow itself
    // stays 0.4 along +x.
    elbow->set_local_rotation(engine::quat_from_euler_deg({0.f, elbow_yaw, 0.f}));
    hand = &world.create_object("Hand", elbow);
    hand->set_local_position({kLower, 0.f, 0.f});
  }
};

struct ReachCase {
  const char* name;
  float elbow_yaw;
  Vec3 target;
  Vec3 hand;  // where the hand ends
};

TEST(AnimTwoBoneIk, PutsTheHandOnAReachableTargetAndStretchesTowardOneOutOfReach) {
  // This target is sqrt(2² + 1²), about 2.24, from the shoulder, far beyond the reach of 0.7. The
  // next one is only 0.05 away, closer than the 0.1 that is left when the lower bone folds back
  // along the upper.
  const Vec3 far{2.f, 1.5f, 1.f};
  const Vec3 near = kShoulder + Vec3(0.05f, 0.f, 0.f);
  // The expected hand equals the target only within reach: (0.2, 1.3, 0.3) is about 0.41 from the
  // shoulder and (0.1, 2, -0.2) about 0.55. The last two rows expect a point on the line to the
  // target, at 0.7 and at 0.1.
  const ReachCase cases[] = {
      {"in front, straight arm", 0.f, {0.2f, 1.3f, 0.3f}, {0.2f, 1.3f, 0.3f}},
      {"in front, bent arm", 60.f, {0.2f, 1.3f, 0.3f}, {0.2f, 1.3f, 0.3f}},
      {"above, bent arm", -45.f, {0.1f, 2.f, -0.2f}, {0.1f, 2.f, -0.2f}},
      {"out of reach: straight toward it", 0.f, far, kShoulder + (kUpper + kLower) * glm::normalize(far - kShoulder)},
      {"too close: folded as far as it goes", 30.f, near, kShoulder + (kUpper - kLower) * Vec3(1.f, 0.f, 0.f)},
  };
  for (const ReachCase& c : cases) {
    Arm arm(c.elbow_yaw);
    engine::solve_two_bone_ik(*arm.shoulder, *arm.elbow, *arm.hand, c.target, {0.f, -1.f, 0.f});
    expect_near(arm.hand->position(), c.hand, 2e-3f, c.name);
    // Only turned: the bones keep their lengths.
    EXPECT_NEAR(glm::length(arm.elbow->position() - arm.shoulder->position()), kUpper, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(arm.hand->position() - arm.elbow->position()), kLower, 1e-4f) << c.name;
    // The shoulder is the root of the chain. A solver that moved it could meet the target and keep
    // both lengths, and still tear the arm off the body.
    expect_near(arm.shoulder->position(), kShoulder, 1e-5f, std::string(c.name) + ", shoulder");
  }
}

TEST(AnimTwoBoneIk, AStraightArmBendsItsElbowTowardTheHint) {
  // A straight arm has no bend of its own to define a plane, so the hint alone decides which way
  // the elbow goes. All three hints are at right angles to the arm.
  for (const Vec3 hint : {Vec3(0.f, -1.f, 0.f), Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f)}) {
    Arm arm;
    // The sides 0.4, 0.3 and 0.5 form a right triangle, which puts the elbow 0.32 along the line
    // and 0.24 off it, enough for its direction to be measured.
    const Vec3 target = kShoulder + Vec3(0.5f, 0.f, 0.f);  // along the arm, closer than its length
    engine::solve_two_bone_ik(*arm.shoulder, *arm.elbow, *arm.hand, target, hint);
    expect_near(arm.hand->position(), target, 2e-3f, "hand");
    // The elbow's offset from the shoulder-hand line points along the hint.
    const Vec3 e = arm.elbow->position() - kShoulder;
    const Vec3 line = glm::normalize(target - kShoulder);
    // Taking away the part along the line leaves the sideways part: for the first hint (0.32,
    // -0.24, 0) becomes (0, -0.24, 0).
    const Vec3 offset = e - glm::dot(e, line) * line;
    EXPECT_GT(glm::dot(glm::normalize(offset), hint), 0.99f) << hint.x << ", " << hint.y << ", " << hint.z;
  }
}

TEST(AnimTwoBoneIk, RotationBetweenTurnsOneDirectionOntoAnother) {
  // The pairs are a quarter turn, no turn at all, a half turn, where the cross product is zero and
  // gives no axis, and two vectors that are not of unit length.
  const Vec3 pairs[][2] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-3, 1, 0.5f}}};
  for (const auto& p : pairs) {
    // The raw vectors go in and only the comparison is normalized, so the function has to cope
    // with inputs of any of these lengths itself.
    const Vec3 turned = engine::rotation_between(p[0], p[1]) * glm::normalize(p[0]);
    expect_near(turned, glm::normalize(p[1]), 1e-5f, "turned");
  }
}

// ---------------------------------------------------------------------------
// The IK pass

// Sets the right hand's goal in every IK pass and notes the layers it was called for.
class HandGoal : public engine::Component {
 public:
  // Tests write the goal and the weight before they run frames; each IK call hands the current
  // values to the animator again.
  Vec3 goal{0.f};
  float weight = 1.f;
  std::vector<int> layers;
  void on_animator_ik(Animator& animator, int layer) override {
    layers.push_back(layer);
    animator.set_ik_position(Hand::Right, goal);
    animator.set_ik_position_weight(Hand::Right, weight);
  }
};

// The same arm as in the solver tests, at rest with the hand at (0.7, 1.5, 0). The joint paths
// start below Hero, the object that holds the Animator.
constexpr const char* kIkScene = R"(
objects:
  - name: Hero
    components:
      - type: Animator
        controller: Reacher
        right_upper_arm: Shoulder
        right_lower_arm: Shoulder/Elbow
        right_hand: Shoulder/Elbow/Hand
    children:
      - name: Shoulder
        position: [0, 1.5, 0]
        children:
          - name: Elbow
            position: [0.4, 0, 0]
            children: [{name: Hand, position: [0.3, 0, 0]}]
)";

struct IkWorld {
  IkWorld() {
    // Only layer 1 asks for an IK pass; layer 0 is there so that the layer number passed to the
    // component can be told from a default zero. The scene names this controller, so it is
    // registered before the load.
    a.controller("Reacher", R"(
layers:
  - name: Body
    states: [{name: Stand}]
  - name: Arms
    ik_pass: true
    states: [{name: Reach}]
)");
    a.load(kIkScene);
    goal = &a.w.object("Hero").add_component<HandGoal>();
  }
  GameObject& hand() { return a.w.object("Hand"); }
  AnimWorld a;
  HandGoal* goal = nullptr;
};

TEST(AnimAnimatorIk, CallsOnAnimatorIkForEachIkLayerOncePerFrame) {
  IkWorld ik;
  ik.a.w.frames(3);
  // Three frames give three calls, each for layer 1. Layer 0 has no `ik_pass` and leaves no entry.
  EXPECT_EQ(ik.goal->layers, (std::vector<int>{1, 1, 1}));
  ik.goal->set_enabled(false);
  ik.a.w.frames(2);
  EXPECT_EQ(ik.goal->layers.size(), 3u);  // not live: not asked
}

struct GoalCase {
  const char* name;
  Vec3 goal;
  float weight;
  Vec3 hand;
};

TEST(AnimAnimatorIk, BendsTheArmToTheHandGoalByItsWeight) {
  const Vec3 rest{0.7f, 1.5f, 0.f};
  const Vec3 far{0.f, 1.5f, 3.f};
  // The out-of-reach goal lies straight along +z, so the hand stops at 0.7 on that axis. At half
  // weight the hand goes from x = 0.7 toward 0.5 and ends at 0.6.
  const GoalCase cases[] = {
      {"reachable", {0.3f, 1.2f, 0.3f}, 1.f, {0.3f, 1.2f, 0.3f}},
      {"out of reach", far, 1.f, Vec3(0.f, 1.5f, 0.7f)},
      {"weight 0: the animated pose", {0.3f, 1.2f, 0.3f}, 0.f, rest},
      {"half weight: half way there", {0.5f, 1.5f, 0.f}, 0.5f, {0.6f, 1.5f, 0.f}},
  };
  for (const GoalCase& c : cases) {
    IkWorld ik;
    ik.goal->goal = c.goal;
    ik.goal->weight = c.weight;
    // The second frame shows that the weight blends from the animated pose and not from the last
    // result: starting from 0.6, another half step would end at 0.55.
    ik.a.w.frames(2);
    expect_near(ik.hand().position(), c.hand, 2e-3f, c.name);
  }
}

TEST(AnimAnimatorIk, LettingGoOfTheGoalGivesTheArmBackToTheAnimation) {
  IkWorld ik;
  ik.goal->goal = {0.3f, 1.2f, 0.3f};
  ik.a.w.frames(2);
  expect_near(ik.hand().position(), ik.goal->goal, 2e-3f, "held");
  ik.goal->set_enabled(false);  // nobody sets the goal any more
  ik.a.w.frames(1);
  // One frame is enough: neither the goal nor the bent pose is kept once no component sets it, and
  // the hand is back at its rest place.
  expect_near(ik.hand().position(), {0.7f, 1.5f, 0.f}, 1e-4f, "let go");
}

TEST(AnimAnimatorIk, AControllerWithoutAnIkLayerNeverAsks) {
  AnimWorld a;
  a.controller("Plain", "layers: [{states: [{name: Stand}]}]\n");
  a.load("objects: [{name: Hero, components: [{type: Animator, controller: Plain}]}]");
  HandGoal& goal = a.w.object("Hero").add_component<HandGoal>();
  a.w.frames(3);
  EXPECT_TRUE(goal.layers.empty());
}

}  // namespace
}  // namespace rh_test
