// Euler angles as the scene files write them: degrees, roll (z) first, then
// pitch (x), then yaw (y); y up, +z forward, +x right.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::Vec3;

// The first test turns `from` and compares the result with `to`; the second uses the angles alone.
struct EulerCase {
  std::string name;
  Vec3 euler_deg;
  Vec3 from;
  Vec3 to;  // `from` turned by the rotation
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const EulerCase& c, std::ostream* out) { *out << c.name; }

class EulerRotation : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRotation, TurnsVectorsAsTheConventionSays) {
  // The components are compared within a tolerance because the sine and cosine of 90 degrees in
  // floats don't come out as exactly 1 and 0.
  const Vec3 got = engine::quat_from_euler_deg(GetParam().euler_deg) * GetParam().from;
  EXPECT_NEAR(got.x, GetParam().to.x, 1e-5f);
  EXPECT_NEAR(got.y, GetParam().to.y, 1e-5f);
  EXPECT_NEAR(got.z, GetParam().to.z, 1e-5f);
}

TEST_P(EulerRotation, ReadsBackAsTheSameRotation) {
  const engine::Quat q = engine::quat_from_euler_deg(GetParam().euler_deg);
  // Rotations are compared, not angles: at a pitch of 90 degrees yaw and roll turn about the same
  // axis, so several angle triples describe one rotation.
  const engine::Quat back = engine::quat_from_euler_deg(engine::euler_deg_from_quat(q));
  // q and -q are the same rotation, so a dot product of -1 counts as equal too.
  EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f);
}

// The combined cases pin the order. In RollBeforePitch, roll takes right to up and pitch then
// takes up to forward; with pitch first, right would stay put and end as up.
INSTANTIATE_TEST_SUITE_P(
    Core, EulerRotation,
    testing::Values(EulerCase{"NoTurn", Vec3(0.f), engine::kForward, engine::kForward},
                    EulerCase{"YawTurnsForwardToRight", Vec3(0.f, 90.f, 0.f), engine::kForward, engine::kRight},
                    EulerCase{"OneDegreeOfYaw", Vec3(0.f, 1.f, 0.f), engine::kForward,
                              Vec3(std::sin(glm::radians(1.f)), 0.f, std::cos(glm::radians(1.f)))},
                    EulerCase{"PitchTurnsForwardDown", Vec3(90.f, 0.f, 0.f), engine::kForward, -engine::kUp},
                    EulerCase{"RollTurnsRightUp", Vec3(0.f, 0.f, 90.f), engine::kRight, engine::kUp},
                    EulerCase{"RollBeforePitch", Vec3(90.f, 0.f, 90.f), engine::kRight, engine::kForward},
                    EulerCase{"PitchBeforeYaw", Vec3(90.f, 90.f, 0.f), engine::kUp, engine::kRight},
                    EulerCase{"AllThree", Vec3(90.f, 90.f, 90.f), engine::kRight, engine::kRight}),
    CaseName{});

TEST(Rotate, TurnsAboutTheObjectsOwnAxesStepByStep) {
  TestWorld w;
  engine::GameObject& o = w.world.create_object("Spinner");
  // Ninety steps of one degree make a quarter turn of yaw, from +z to +x. Rounding adds up over
  // the steps, hence the wider tolerance below.
  for (int i = 0; i < 90; ++i) o.rotate(Vec3(0.f, 1.f, 0.f));
  const Vec3 forward = o.forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.f, 1e-4f);
}

}  // namespace
}  // namespace rh_test
