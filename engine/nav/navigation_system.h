#pragma once
// NavigationSystem: the walkable surface of the scene and the way across it.
//
// It builds a Recast/Detour navigation mesh from the scene's static boxes:
// the BoxColliders that are enabled, not triggers, on objects active in the
// scene, with no Rigidbody on their object or an ancestor. Boxes are solid;
// their tops are walked where flat enough. An optional ground plane
// (NavSettings) lies under the whole built area.
//
// When it builds:
//   - build(world): now;
//   - refresh(world): when the set of static boxes differs from the one of
//     the last build (a scene load, boxes created, destroyed, switched on or
//     off). It looks in the animation pass of every frame and before every
//     query and agent path, but walks the scene only when its structure
//     changed since the last look (World::structure_version): the first
//     query after a scene load already sees the new scene, and so does the
//     first after a box is switched on or off.
//     Moving a static box is not noticed: call build() after doing so.
// Queries refresh against the world of the last frame, build or refresh.
//
// Built meshes are kept in the world's disk cache when it has one
// (World::disk_cache, nav_mesh_cache.h): a build of the same boxes, placed
// the same, with the same settings, loads the kept mesh instead of building
// it, with the same stats; a kept file that is not right is ignored, and the
// mesh is built and kept again. The log line of each build says which.
//
// Queries (find_path, nearest_point) look for the mesh within
// NavSettings::search_extents_m of their points. NavAgent walks with them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_settings.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class BoxCollider;

enum class PathStatus : uint8_t {
  None,      // no path: no mesh near the start or near the end
  Complete,  // the path reaches the end
  Partial,   // the end cannot be reached: the path ends at the closest reachable point
};

class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(const NavSettings& settings = {});
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  const NavSettings& settings() const { return settings_; }
  // Takes effect at the next refresh (the mesh is rebuilt then).
  void set_settings(const NavSettings& settings);

  // Builds the mesh of the world's static boxes now; false when there is no
  // mesh afterwards (nothing to walk on, or a failure, logged).
  bool build(World& world);
  // Builds when the static boxes changed since the last build (see above).
  void refresh(World& world);

  bool has_mesh() const { return query_ != nullptr; }
  // Counts the builds: a path planned before the count changed may be stale.
  uint32_t build_count() const { return build_count_; }
  const NavBuildStats& last_build() const { return stats_; }
  double last_build_ms() const { return build_ms_; }  // wall time of the last build, for tools
  // The last build's mesh was loaded from the disk cache, not built.
  bool last_build_from_cache() const { return from_cache_; }

  // The straight path from `from` to `to` over the mesh: its corners, from
  // the start (on the mesh) to the end or, when the end cannot be reached,
  // to the reachable point closest to it. `corners` is cleared first and
  // left empty for PathStatus::None.
  PathStatus find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
  // The walkable point nearest to `point`, if the mesh is within the search extents.
  std::optional<Vec3> nearest_point(const Vec3& point);

  void animate(World& world, float dt) override;

 private:
  // Fills boxes_ with the world's static boxes; returns their fingerprint.
  uint64_t gather(World& world);
  // The mesh kept under `key` in the world's disk cache, into mesh_ and
  // stats_; false when there is none or it is not right (logged).
  bool load_cached(World& world, uint64_t key, size_t box_count);
  // Keeps the mesh just built under `key` (a failure is logged).
  void store_cached(World& world, uint64_t key);
  void refresh_if_bound();

  NavSettings settings_;
  World* world_ = nullptr;  // the world of the last build or frame: queries refresh against it
  NavMeshPtr mesh_;
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildStats stats_;
  double build_ms_ = 0.0;
  bool from_cache_ = false;
  uint32_t build_count_ = 0;
  uint64_t built_fingerprint_ = 0;
  bool built_once_ = false;

  // The world and its structure version at the last look, to look again only when it may differ.
  struct Glance {
    const World* world = nullptr;
    uint64_t version = 0;
    friend bool operator==(const Glance&, const Glance&) = default;
  };
  Glance glance_;

  // Scratch, kept between calls so a steady frame does not allocate.
  std::vector<std::pair<GameObject*, bool>> walk_;
  std::vector<BoxCollider*> boxes_;
  std::vector<uint32_t> polys_;  // dtPolyRef
  std::vector<float> straight_;
};

}  // namespace engine
