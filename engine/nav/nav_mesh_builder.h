#pragma once
// Builds a tiled Detour navigation mesh from solid boxes and an optional
// ground plane, with Recast. Knows nothing of the World: the navigation
// system gathers the boxes and owns the result.
//
// Each box is rasterised twice into the voxel grid: its twelve triangles
// (so thin walls and box edges are caught conservatively) and, column by
// column, the whole height it fills (so the inside is solid and the ground
// under a building never becomes a walkable pocket). A box's top is walkable
// where it is flat enough.
//
// Built meshes are kept on disk between runs (nav_mesh_cache.h): a change to
// what this makes of the same boxes and settings must bump
// kNavMeshFormatVersion there, or older kept meshes would be taken for new ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_settings.h"

class dtNavMesh;

namespace engine {

// The unit cube [-0.5, 0.5]^3 placed in the world by `to_world`.
struct NavBox {
  glm::mat4 to_world{1.f};
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildStats {
  int32_t boxes = 0;
  int32_t tiles = 0;      // tiles holding any walkable polygon
  int32_t polygons = 0;
  Vec3 bounds_min{0.f};   // metres, the built area
  Vec3 bounds_max{0.f};
};

// Builds the mesh; nullptr when there is nothing to walk on (no area) or a
// Recast step failed, with the reason in `error` when it failed.
NavMeshPtr build_nav_mesh(const std::vector<NavBox>& boxes, const NavSettings& settings, NavBuildStats& stats,
                          std::string& error);

}  // namespace engine
