#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Polygon flags of the built mesh: everything built is walked.
constexpr unsigned short kWalkFlag = 1;

template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A box ready to rasterise: world corners, per-face walkability, the inverse
// placement for filling columns, and its world bounds.
struct PreparedBox {
  Vec3 corners[8];        // corner i at local (±0.5, ±0.5, ±0.5), bit 0 x, bit 1 y, bit 2 z
  bool face_walkable[6];  // face 2 * axis + (0 for the - side, 1 for the + side)
  bool solid;             // invertible: has an inside to fill
  glm::mat4 to_local{1.f};
  Vec3 min{0.f}, max{0.f};
  // Upright boxes (turned about the vertical only, the common case) are a
  // rectangle (a parallelogram under a skewing parent) in x, z from min.y to
  // max.y, rasterised directly.
  bool upright;
  Vec2 centre{0.f};
  Vec2 half_u{0.f}, half_v{0.f};  // from the centre to the middles of two sides
};

// Corner indices of each face, in order around it.
constexpr int kFaces[6][4] = {
    {0, 2, 6, 4}, {1, 3, 7, 5},  // -x, +x
    {0, 1, 5, 4}, {2, 3, 7, 6},  // -y, +y
    {0, 1, 3, 2}, {4, 5, 7, 6},  // -z, +z
};

PreparedBox prepare(const NavBox& box, float walkable_cos) {
  PreparedBox p{};
  const glm::mat4& m = box.to_world;
  p.min = Vec3(INFINITY);
  p.max = Vec3(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    const Vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f);
    p.corners[i] = Vec3(m * local);
    p.min = glm::min(p.min, p.corners[i]);
    p.max = glm::max(p.max, p.corners[i]);
  }
  const glm::mat3 axes(m);
  for (int axis = 0; axis < 3; ++axis) {
    // The outward normal of the + face: across the other two edges, turned
    // to point along this axis (mirrored or flat boxes included).
    const Vec3 u = axes[(axis + 1) % 3];
    const Vec3 v = axes[(axis + 2) % 3];
    Vec3 n = glm::cross(u, v);
    if (glm::dot(n, axes[axis]) < 0.f) n = -n;
    const float len = glm::length(n);
    const float up = len > 0.f ? n.y / len : 0.f;
    p.face_walkable[2 * axis] = -up >= walkable_cos;
    p.face_walkable[2 * axis + 1] = up >= walkable_cos;
  }
  const float det = glm::determinant(axes);
  p.solid = std::abs(det) > 1e-9f;
  if (p.solid) p.to_local = glm::inverse(m);
  const float tilt = 1e-4f * (glm::length(axes[0]) + glm::length(axes[1]) + glm::length(axes[2]));
  p.upright = std::abs(axes[0].y) <= tilt && std::abs(axes[2].y) <= tilt && std::abs(axes[1].x) <= tilt &&
              std::abs(axes[1].z) <= tilt;
  p.centre = Vec2(m[3].x, m[3].z);
  p.half_u = 0.5f * Vec2(axes[0].x, axes[0].z);
  p.half_v = 0.5f * Vec2(axes[2].x, axes[2].z);
  return p;
}

// One tile's Detour data (dtAlloc'd), until the mesh takes it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;
};

struct TileGrid {
  Vec3 bmin{0.f}, bmax{0.f};  // the built area
  int tiles_x = 0, tiles_z = 0;
  float tile_m = 0.f;
};

class TileBuilder {
 public:
  TileBuilder(const NavSettings& s, const std::vector<PreparedBox>& boxes, const TileGrid& grid, int max_polys)
      : s_(s), boxes_(boxes), grid_(grid), max_polys_(max_polys), ctx_(false) {
    cfg_.cs = s.cell_size_m;
    cfg_.ch = s.cell_height_m;
    cfg_.walkableSlopeAngle = s.max_slope_deg;
    // In voxels; a value a rounding error off a whole number of voxels is that number.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agent_height_m / s.cell_height_m - 1e-3f));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb_m / s.cell_height_m + 1e-3f));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agent_radius_m / s.cell_size_m - 1e-3f));
    cfg_.maxEdgeLen = static_cast<int>(12.f / s.cell_size_m);
    cfg_.maxSimplificationError = 1.3f;
    cfg_.minRegionArea = static_cast<int>(s.min_region_area_m2 / (s.cell_size_m * s.cell_size_m));
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tile_size_cells;
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.width = cfg_.tileSize + 2 * cfg_.borderSize;
    cfg_.height = cfg_.width;
    cfg_.detailSampleDist = 6.f * s.cell_size_m;
    cfg_.detailSampleMaxError = s.cell_height_m;
  }

  // Builds tile (tx, tz); an empty tile leaves `out` empty.
  bool build(int tx, int tz, TileData& out) {
    std::string& error = out.error;
    rcConfig cfg = cfg_;
    const float border_m = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid_.bmin.x + static_cast<float>(tx) * grid_.tile_m - border_m;
    cfg.bmin[1] = grid_.bmin.y;
    cfg.bmin[2] = grid_.bmin.z + static_cast<float>(tz) * grid_.tile_m - border_m;
    cfg.bmax[0] = grid_.bmin.x + static_cast<float>(tx + 1) * grid_.tile_m + border_m;
    cfg.bmax[1] = grid_.bmax.y;
    cfg.bmax[2] = grid_.bmin.z + static_cast<float>(tz + 1) * grid_.tile_m + border_m;

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx_, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return fail(error, "heightfield", tx, tz);
    if (s_.ground_plane && !rasterize_ground(*hf, cfg)) return fail(error, "ground", tx, tz);
    for (const PreparedBox& box : boxes_) {
      if (box.max.x < cfg.bmin[0] || box.min.x > cfg.bmax[0] || box.max.z < cfg.bmin[2] || box.min.z > cfg.bmax[2])
        continue;
      if (!rasterize_box(box, *hf, cfg)) return fail(error, "box", tx, tz);
    }

    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
      return fail(error, "compact heightfield", tx, tz);
    hf.reset();
    if (chf->spanCount == 0) return true;
    if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf)) return fail(error, "erosion", tx, tz);
    // Layer partitioning: needs no distance field and takes about half the
    // time of watershed partitioning here; Recast's choice for tiled meshes.
    if (!rcBuildLayerRegions(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea))
      return fail(error, "regions", tx, tz);

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
      return fail(error, "contours", tx, tz);
    if (cset->nconts == 0) return true;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx_, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail(error, "polygons", tx, tz);
    if (pmesh->npolys == 0) return true;
    if (pmesh->npolys > max_polys_) return fail(error, "polygon count (raise the cell size)", tx, tz);
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx_, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return fail(error, "detail mesh", tx, tz);
    // Recast lifts the detail mesh one cell above the surface; put it back on
    // it, where the polygons themselves are, so paths lie on the ground.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s_.agent_height_m;
    params.walkableRadius = s_.agent_radius_m;
    params.walkableClimb = s_.agent_max_climb_m;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail(error, "tile data", tx, tz);
    out.data = data;
    out.size = size;
    out.polygons = pmesh->npolys;
    return true;
  }

 private:
  static bool fail(std::string& error, const char* step, int tx, int tz) {
    error = std::string("navigation mesh: ") + step + " failed in tile (" + std::to_string(tx) + ", " +
            std::to_string(tz) + ")";
    return false;
  }

  // A span from `bottom` to `top` metres, in voxels: the top rounded up (a
  // surface a rounding error above a voxel boundary stays on it), at least
  // one voxel thick, downward.
  static void span_of(const rcHeightfield& hf, float bottom, float top, int& lo, int& hi) {
    hi = std::clamp(static_cast<int>(std::ceil((top - hf.bmin[1]) / hf.ch - 1e-3f)), 1, RC_SPAN_MAX_HEIGHT);
    lo = std::clamp(static_cast<int>(std::floor((bottom - hf.bmin[1]) / hf.ch + 1e-3f)), 0, hi - 1);
  }
  bool add_span(rcHeightfield& hf, int x, int z, int bottom, int top, unsigned char area, int merge) {
    return rcAddSpan(&ctx_, hf, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top), area,
                     merge);
  }
  // The columns whose cells overlap [lo, hi] (strictly: touching is not overlapping).
  static void cell_range(float lo, float hi, float origin, float cs, int count, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::floor((lo - origin) / cs)));
    last = std::min(count - 1, static_cast<int>(std::ceil((hi - origin) / cs)) - 1);
  }

  bool rasterize_ground(rcHeightfield& hf, const rcConfig& cfg) {
    // A flat plane: one span per cell of this tile (and its border) inside the area.
    int x0, x1, z0, z1;
    cell_range(grid_.bmin.x, grid_.bmax.x, hf.bmin[0], hf.cs, hf.width, x0, x1);
    cell_range(grid_.bmin.z, grid_.bmax.z, hf.bmin[2], hf.cs, hf.height, z0, z1);
    int bottom, top;
    span_of(hf, s_.ground_height_m, s_.ground_height_m, bottom, top);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (!add_span(hf, x, z, bottom, top, RC_WALKABLE_AREA, cfg.walkableClimb)) return false;
    return true;
  }

  // An upright box: a column from its bottom to its top in every cell its
  // footprint overlaps, walkable on top.
  bool rasterize_upright(const PreparedBox& box, rcHeightfield& hf, const rcConfig& cfg) {
    int x0, x1, z0, z1;
    cell_range(box.min.x, box.max.x, hf.bmin[0], hf.cs, hf.width, x0, x1);
    cell_range(box.min.z, box.max.z, hf.bmin[2], hf.cs, hf.height, z0, z1);
    int bottom, top;
    span_of(hf, box.min.y, box.max.y, bottom, top);
    const unsigned char area = box.face_walkable[3] || box.face_walkable[2] ? RC_WALKABLE_AREA : RC_NULL_AREA;
    // Separating axes besides x and z: across each pair of sides.
    const float h = 0.5f * hf.cs;
    Vec2 axis[2] = {Vec2(-box.half_v.y, box.half_v.x), Vec2(-box.half_u.y, box.half_u.x)};
    float reach[2];
    for (int k = 0; k < 2; ++k) {
      const float len = glm::length(axis[k]);
      axis[k] = len > 0.f ? axis[k] / len : Vec2(1.f, 0.f);
      reach[k] = std::abs(glm::dot(box.half_u, axis[k])) + std::abs(glm::dot(box.half_v, axis[k])) +
                 h * (std::abs(axis[k].x) + std::abs(axis[k].y));
    }
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 cell(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs,
                        hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs);
        const Vec2 d = cell - box.centre;
        if (std::abs(glm::dot(d, axis[0])) >= reach[0] || std::abs(glm::dot(d, axis[1])) >= reach[1]) continue;
        if (!add_span(hf, x, z, bottom, top, area, cfg.walkableClimb)) return false;
      }
    }
    return true;
  }

  // Any other box (tilted: ramps, fallen walls).
  bool rasterize_box(const PreparedBox& box, rcHeightfield& hf, const rcConfig& cfg) {
    if (box.upright) return rasterize_upright(box, hf, cfg);
    // The surfaces: every cell a face touches.
    for (int f = 0; f < 6; ++f) {
      const unsigned char area = box.face_walkable[f] ? RC_WALKABLE_AREA : RC_NULL_AREA;
      const float* v[4];
      for (int k = 0; k < 4; ++k) v[k] = &box.corners[kFaces[f][k]].x;
      if (!rcRasterizeTriangle(&ctx_, v[0], v[1], v[2], area, hf, cfg.walkableClimb)) return false;
      if (!rcRasterizeTriangle(&ctx_, v[0], v[2], v[3], area, hf, cfg.walkableClimb)) return false;
    }
    if (!box.solid) return true;
    // The inside: where a cell's centre line passes through the box, a span
    // from where it enters to where it leaves, walkable when the face it
    // leaves by (the top) is.
    const int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - hf.bmin[0]) / cfg.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.max.x - hf.bmin[0]) / cfg.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.min.z - hf.bmin[2]) / cfg.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.max.z - hf.bmin[2]) / cfg.cs)));
    const Vec3 dir(box.to_local[1]);  // local change per metre up
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
        const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
        const Vec3 origin(box.to_local * Vec4(wx, 0.f, wz, 1.f));
        float enter = -INFINITY, leave = INFINITY;
        int leave_face = -1;
        bool hit = true;
        for (int axis = 0; axis < 3 && hit; ++axis) {
          if (std::abs(dir[axis]) < 1e-9f) {
            hit = std::abs(origin[axis]) <= 0.5f;
            continue;
          }
          const float ta = (-0.5f - origin[axis]) / dir[axis];
          const float tb = (0.5f - origin[axis]) / dir[axis];
          const float lo = std::min(ta, tb), hi = std::max(ta, tb);
          enter = std::max(enter, lo);
          if (hi < leave) {
            leave = hi;
            leave_face = 2 * axis + (tb > ta ? 1 : 0);
          }
          hit = enter < leave;
        }
        if (!hit || leave_face < 0) continue;
        int bottom, top;
        span_of(hf, enter, leave, bottom, top);
        const unsigned char area = box.face_walkable[leave_face] ? RC_WALKABLE_AREA : RC_NULL_AREA;
        if (!add_span(hf, x, z, bottom, top, area, cfg.walkableClimb)) return false;
      }
    }
    return true;
  }

  const NavSettings& s_;
  const std::vector<PreparedBox>& boxes_;
  const TileGrid& grid_;
  int max_polys_;
  rcContext ctx_;
  rcConfig cfg_{};
};

int ilog2_ceil(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

}  // namespace

NavMeshPtr build_nav_mesh(const std::vector<NavBox>& boxes, const NavSettings& s, NavBuildStats& stats,
                          std::string& error) {
  stats = NavBuildStats{};
  stats.boxes = static_cast<int32_t>(boxes.size());
  error.clear();

  const float walkable_cos = std::cos(glm::radians(s.max_slope_deg)) - 1e-4f;
  std::vector<PreparedBox> prepared;
  prepared.reserve(boxes.size());
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const NavBox& box : boxes) {
    prepared.push_back(prepare(box, walkable_cos));
    lo = glm::min(lo, prepared.back().min);
    hi = glm::max(hi, prepared.back().max);
  }

  // The built area: given, or the boxes' bounds with the ground around them.
  TileGrid grid;
  const bool explicit_area = s.area_max_m.x > s.area_min_m.x && s.area_max_m.y > s.area_min_m.y;
  if (explicit_area) {
    grid.bmin = Vec3(s.area_min_m.x, 0.f, s.area_min_m.y);
    grid.bmax = Vec3(s.area_max_m.x, 0.f, s.area_max_m.y);
  } else {
    if (prepared.empty()) return nullptr;
    const float margin = s.ground_plane ? s.ground_margin_m : 0.f;
    grid.bmin = Vec3(lo.x - margin, 0.f, lo.z - margin);
    grid.bmax = Vec3(hi.x + margin, 0.f, hi.z + margin);
  }
  float y_lo = prepared.empty() ? INFINITY : lo.y, y_hi = prepared.empty() ? -INFINITY : hi.y;
  if (s.ground_plane) {
    y_lo = std::min(y_lo, s.ground_height_m);
    y_hi = std::max(y_hi, s.ground_height_m);
  }
  if (!(y_lo <= y_hi)) return nullptr;  // an empty area without ground: nothing to walk on
  grid.bmin.y = y_lo - 1.f;
  grid.bmax.y = y_hi + s.agent_height_m + 1.f;
  stats.bounds_min = grid.bmin;
  stats.bounds_max = grid.bmax;

  grid.tile_m = static_cast<float>(s.tile_size_cells) * s.cell_size_m;
  grid.tiles_x = std::max(1, static_cast<int>(std::ceil((grid.bmax.x - grid.bmin.x) / grid.tile_m)));
  grid.tiles_z = std::max(1, static_cast<int>(std::ceil((grid.bmax.z - grid.bmin.z) / grid.tile_m)));

  // Polygon references are 32 bits: tile index, polygon index and a salt of
  // at least 10 bits.
  const int tile_bits = ilog2_ceil(grid.tiles_x * grid.tiles_z);
  const int poly_bits = std::min(16, 22 - tile_bits);
  if (poly_bits < 10) {
    error = "navigation mesh: the area needs " + std::to_string(grid.tiles_x * grid.tiles_z) +
            " tiles, too many; raise the tile size or the cell size";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  params.orig[0] = grid.bmin.x;
  params.orig[1] = grid.bmin.y;
  params.orig[2] = grid.bmin.z;
  params.tileWidth = grid.tile_m;
  params.tileHeight = grid.tile_m;
  params.maxTiles = 1 << tile_bits;
  params.maxPolys = 1 << poly_bits;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "navigation mesh: Detour could not be set up";
    return nullptr;
  }

  // Tiles are independent: built on a few threads, added in tile order, so
  // the mesh is the same whatever the number of threads.
  const int tile_count = grid.tiles_x * grid.tiles_z;
  std::vector<TileData> built(static_cast<size_t>(tile_count));
  std::atomic<int> next{0};
  auto work = [&] {
    TileBuilder builder(s, prepared, grid, params.maxPolys);
    for (int i = next++; i < tile_count; i = next++) builder.build(i % grid.tiles_x, i / grid.tiles_x, built[static_cast<size_t>(i)]);
  };
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::clamp(s.build_threads > 0 ? s.build_threads : std::min(hardware, 8), 1, tile_count);
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();

  for (int i = 0; i < tile_count; ++i) {
    TileData& tile = built[static_cast<size_t>(i)];
    if (error.empty() && !tile.error.empty()) error = tile.error;
    if (!tile.data) continue;
    if (!error.empty() || dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile.data);
      if (error.empty()) error = "navigation mesh: a tile could not be added";
      continue;
    }
    stats.polygons += tile.polygons;
    ++stats.tiles;
  }
  if (!error.empty()) return nullptr;
  return mesh;
}

}  // namespace engine
