// The shipped world keeps every rescue level playable: no solid scenery
// (a building, a trunk, a barrier) stands on a level's straight way from its
// VehiclePoint to its PatientPoint or from the casualty to its
// HospitalPoint, or within 8 m of its places, so the ambulance can drive
// there and the hero walk. Read from the loaded gameplay scene, as a level
// designer's move of a marker or a building would leave it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

using engine::Vec3;

struct Footprint {
  std::string path;
  float x0, z0, x1, z1;  // metres, on the ground
};

float distance_to(const Footprint& f, float x, float z) {
  const float dx = std::max({f.x0 - x, 0.f, x - f.x1});
  const float dz = std::max({f.z0 - z, 0.f, z - f.z1});
  return std::hypot(dx, dz);
}

constexpr float kWayHalfWidthM = 4.f;  // an ambulance and a margin
constexpr float kPlaceClearM = 8.f;

TEST(LevelWays, NoSolidSceneryOnAWayOrNearAPlace) {
  HudWorld w(false);
  w.load();
  std::vector<Footprint> solids;
  w.world.for_each_object([&](engine::GameObject& o) {
    if (o.path().rfind("Scenery/", 0) != 0) return;
    for (const auto& c : o.components()) {
      const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get());
      Vec3 lo, hi;
      if (!box || box->is_trigger || box->attached_body() || !engine::collider_world_bounds(*box, lo, hi)) continue;
      solids.push_back({o.path(), lo.x, lo.z, hi.x, hi.z});
    }
  });
  ASSERT_GT(solids.size(), 100u) << "the city and the jungle are missing";

  for (const engine::Ref<game::AmbulanceLevels>& ref : w.manager()._ambulanceLevels) {
    const game::AmbulanceLevels& level = *ref;
    const std::string name = level.game_object().name();
    const Vec3 start = level.VehiclePoint->position(), pick = level.PatientPoint->position();
    const Vec3 casualty = level.Patient->position(), drop = level.HospitalPoint->position();
    for (const auto& [from, to, way] : {std::tuple{start, pick, "the way to the casualty"},
                                        std::tuple{casualty, drop, "the way to the hospital"}}) {
      const int steps = std::max(1, static_cast<int>(glm::distance(from, to)));
      for (const Footprint& f : solids)
        for (int k = 0; k <= steps; ++k) {
          const Vec3 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
          if (distance_to(f, p.x, p.z) < kWayHalfWidthM) {
            ADD_FAILURE() << f.path << " stands on " << way << " of " << name;
            break;
          }
        }
    }
    for (const auto& [place, what] : {std::pair{start, "VehiclePoint"}, std::pair{pick, "PatientPoint"},
                                      std::pair{casualty, "Patient"}, std::pair{drop, "HospitalPoint"}})
      for (const Footprint& f : solids)
        if (distance_to(f, place.x, place.z) < kPlaceClearM)
          ADD_FAILURE() << f.path << " is within " << kPlaceClearM << " m of " << name << "/" << what;
  }
}

}  // namespace
}  // namespace rh_test
