// A component's reflected field read by name (engine::field_value): the
// field itself when it holds the type asked for, nothing otherwise.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

TEST(FieldByName, GivesTheFieldOnlyWhenItHoldsTheTypeAskedFor) {
  register_test_components();
  TestWorld w;
  ASSERT_TRUE(w.load("objects: [{name: A, components: [{type: Recorder, count: 3, label: hi}]}]").empty());
  Recorder& r = w.recorder("A");

  EXPECT_EQ(engine::field_value<int32_t>(r, "count"), &r.count);
  EXPECT_EQ(engine::field_value<std::string>(r, "label"), &r.label);
  EXPECT_EQ((engine::field_value<engine::List<engine::Ref<engine::GameObject>>>(r, "lights")), &r.lights);
  EXPECT_EQ(engine::field_value<float>(r, "count"), nullptr) << "an int read as a float";
  EXPECT_EQ(engine::field_value<int32_t>(r, "label"), nullptr);
  EXPECT_EQ(engine::field_value<int32_t>(r, "missing"), nullptr);
  *engine::field_value<int32_t>(r, "count") = 7;
  EXPECT_EQ(r.count, 7);
}

}  // namespace
}  // namespace rh_test
