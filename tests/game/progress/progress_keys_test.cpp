// The keys of the saved progress: one table, each key distinct, each value
// kept on its own across a restart of the application.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "game/progress/progress_keys.h"
#include "tests/support/rescue_fixture.h"

namespace {

TEST(ProgressKeys, AreDistinctAndNameEveryBoughtVehicle) {
  std::set<std::string> keys;
  for (const game::ProgressKey& k : game::kProgressKeys) {
    EXPECT_FALSE(k.key.empty());
    EXPECT_EQ(k.key.find_first_of(" \t"), std::string_view::npos) << k.key;
    EXPECT_TRUE(keys.insert(std::string(k.key)).second) << "twice: " << k.key;
  }
  // "StuntCar" or "Car" followed by the number of each vehicle that is bought;
  // vehicle 0 of each kind is owned from the start and has no key.
  for (int car = 1; car <= 11; ++car) EXPECT_EQ(keys.count("StuntCar" + std::to_string(car)), 1u) << car;
  for (int car = 1; car <= 3; ++car) EXPECT_EQ(keys.count("Car" + std::to_string(car)), 1u) << car;
  for (const char* absent : {"StuntCar0", "StuntCar12", "Car0", "Car4"}) EXPECT_EQ(keys.count(absent), 0u) << absent;
}

TEST(ProgressKeys, EveryValueSurvivesARestartOnItsOwn) {
  rh_test::GameWorld g;
  int value = 3;
  for (const game::ProgressKey& k : game::kProgressKeys) g.set(k.key, value += 7);
  g.services.store.close();

  engine::Log log;
  engine::Services restarted(log);
  ASSERT_TRUE(restarted.store.open(g.data_dir));
  value = 3;
  for (const game::ProgressKey& k : game::kProgressKeys) EXPECT_EQ(restarted.store.read_int(k.key), value += 7) << k.key;
  // Keys are matched case for case; an absent key reads 0.
  EXPECT_EQ(restarted.store.read_int("mode"), 0);
  EXPECT_EQ(restarted.store.read_int("Currentlevel"), 0);
}

}  // namespace
