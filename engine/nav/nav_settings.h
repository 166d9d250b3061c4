#pragma once
// What a navigation mesh is built for: the walking agent, the voxel grid
// Recast samples the scene with, the ground and the built area.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

struct NavSettings {
  // --- the agent every mesh is built for -----------------------------------
  float agent_radius_m = 0.5f;     // >= 0; the mesh keeps this far from walls
  float agent_height_m = 2.f;      // > 0; lower gaps (under bridges, tables) are not walked
  float agent_max_climb_m = 0.4f;  // >= 0; steps up to this height are walked
  float max_slope_deg = 45.f;      // 0..90; steeper surfaces are not walked

  // --- the voxel grid ------------------------------------------------------
  float cell_size_m = 0.3f;     // > 0, horizontal; a third of the agent radius or more
  float cell_height_m = 0.2f;   // > 0, vertical
  int32_t tile_size_cells = 128;  // > 0; the area is built in square tiles of this many cells
  float min_region_area_m2 = 6.f;  // >= 0; smaller islands (crate tops...) are dropped
  int32_t build_threads = 0;       // >= 0; tiles built at once; 0: one per core, up to 8

  // --- the ground ----------------------------------------------------------
  // A walkable plane at ground_height_m under the whole built area.
  bool ground_plane = true;
  float ground_height_m = 0.f;
  // The built area in x and z: when area_max_m > area_min_m on both axes,
  // exactly that; otherwise the static boxes' bounds grown by ground_margin_m.
  Vec2 area_min_m{0.f};
  Vec2 area_max_m{0.f};
  float ground_margin_m = 20.f;  // >= 0

  // --- queries -------------------------------------------------------------
  // How far from a query point (half sizes of a box around it, metres) the
  // mesh is searched for the nearest walkable point.
  Vec3 search_extents_m{3.f, 4.f, 3.f};
};

// True when every value is within its limits above.
bool valid(const NavSettings& settings);

}  // namespace engine
