/*
 * Turns the scene's static boxes into a Detour mesh and answers path and nearest-point queries on
 * it. A refresh compares a cheap world version first, then a fingerprint of the gathered boxes,
 * and goes on to a build when that differs. The build takes the mesh from the disk cache or makes
 * it, then sets up query_, whose presence is what the queries test. The scratch vectors are
 * members shared between calls, so two calls on one system must not overlap.
 */
#include "engine/nav/navigation_system.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cassert>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/nav_mesh_cache.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;

// polys_ holds uint32_t so the header needs no Detour include; find_path hands its storage to
// Detour as dtPolyRef, which works only while both have the same size.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t));

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

bool valid(const NavSettings& s) {
  return s.agent_radius_m >= 0.f && s.agent_height_m > 0.f && s.agent_max_climb_m >= 0.f && s.max_slope_deg >= 0.f &&
         s.max_slope_deg <= 90.f && s.cell_size_m > 0.f && s.cell_height_m > 0.f && s.tile_size_cells > 0 &&
         s.min_region_area_m2 >= 0.f && s.build_threads >= 0 && s.ground_margin_m >= 0.f && s.search_extents_m.x > 0.f &&
         s.search_extents_m.y > 0.f && s.search_extents_m.z > 0.f;
}

// Defined here because the header only forward-declares dtNavMeshQuery; Detour's own allocator
// made the query, so Detour's free must release it.
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavigationSystem::NavigationSystem(const NavSettings& settings)
    : settings_(settings), filter_(std::make_unique<dtQueryFilter>()) {
  assert(valid(settings) && "NavSettings out of range");
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
  walk_.reserve(256);
  boxes_.reserve(256);
  polys_.resize(kMaxPathPolys);
  straight_.resize(3 * kMaxCorners);
}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::set_settings(const NavSettings& settings) {
  assert(valid(settings) && "NavSettings out of range");
  settings_ = settings;
  // Needed besides the glance: with the same boxes the fingerprint would still match and the old
  // mesh would stay.
  built_once_ = false;  // the next refresh rebuilds
  glance_ = Glance{};
}

// ---------------------------------------------------------------------------
// Building

uint64_t NavigationSystem::gather(World& world) {
  const TypeInfo& box_type = TypeOf<BoxCollider>::info();
  const TypeInfo& body_type = TypeOf<Rigidbody>::info();
  boxes_.clear();
  walk_.clear();
  const auto& roots = world.roots();
  // Pushed back to front, as the children are below, so the stack pops objects in scene order,
  // parents first. The fingerprint and nav_mesh_key both depend on that order.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) walk_.push_back({*it, false});
  uint64_t fingerprint = 0x51ab5eedull;
  while (!walk_.empty()) {
    auto [object, body_above] = walk_.back();
    walk_.pop_back();
    if (!object->active_in_hierarchy()) continue;  // nor are its children
    bool body = body_above;
    // The component's enabled state is not asked here, so a disabled Rigidbody still takes its
    // object and descendants out of the mesh.
    for (const auto& c : object->components()) body = body || c->type().is_a(body_type);
    if (!body) {
      for (const auto& c : object->components()) {
        if (!c->enabled() || !c->type().is_a(box_type)) continue;
        auto* box = static_cast<BoxCollider*>(c.get());
        if (box->is_trigger) continue;
        boxes_.push_back(box);
        // Only identity goes in, index in the high half and generation in the low one; a box moved
        // or resized leaves the fingerprint as it was.
        fingerprint = mix(fingerprint, (uint64_t{box->handle().index} << 32) | box->handle().generation);
      }
    }
    const auto& kids = object->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_.push_back({*it, body});
  }
  return mix(fingerprint, boxes_.size());
}

bool NavigationSystem::build(World& world) {
  world_ = &world;
  const auto began = std::chrono::steady_clock::now();
  built_fingerprint_ = gather(world);
  built_once_ = true;
  ++build_count_;

  std::vector<NavBox> boxes;
  boxes.reserve(boxes_.size());
  for (BoxCollider* box : boxes_) {
    // Read right to left: scale by size, shift by center, then the object's transform. With size
    // (2, 1, 4) and center (0, 0.5, 0), the point (0.5, 0.5, 0.5) becomes (1, 1, 2) in the
    // object's space.
    const glm::mat4 to_world = box->game_object().local_to_world() *
                               glm::translate(glm::mat4(1.f), box->center) * glm::scale(glm::mat4(1.f), box->size);
    boxes.push_back(NavBox{to_world});
  }
  // The query goes first because it points into the mesh.
  query_.reset();
  mesh_.reset();
  std::string error;
  const bool cached = world.disk_cache().enabled();
  const uint64_t key = cached ? nav_mesh_key(boxes, settings_) : 0;
  from_cache_ = cached && load_cached(world, key, boxes.size());
  if (!from_cache_) {
    mesh_ = build_nav_mesh(boxes, settings_, stats_, error);
    if (mesh_ && cached) store_cached(world, key);
  }
  build_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (!error.empty()) world.log().error(error);
  if (!mesh_) return false;

  query_.reset(dtAllocNavMeshQuery());
  // The node count bounds each search: a findPath that runs out of nodes returns the best path so
  // far, marked partial.
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxSearchNodes))) {
    world.log().error("navigation mesh: the query could not be set up");
    query_.reset();
    return false;
  }
  world.log().info("navigation mesh: " + std::to_string(stats_.boxes) + " boxes, " + std::to_string(stats_.tiles) +
                   " tiles, " + std::to_string(stats_.polygons) + " polygons" +
                   (from_cache_ ? " (from cache)" : " (built)"));
  return true;
}

bool NavigationSystem::load_cached(World& world, uint64_t key, size_t box_count) {
  const DiskCache& cache = world.disk_cache();
  std::vector<unsigned char> file;
  if (!cache.read(kNavMeshCacheArea, key, file, kMaxNavMeshFileBytes)) return false;
  std::string why;
  mesh_ = load_nav_mesh(file, key, stats_, why);
  if (mesh_ && stats_.boxes == static_cast<int32_t>(box_count)) return true;
  if (why.empty()) why = "made for another number of boxes";
  mesh_.reset();
  stats_ = NavBuildStats{};
  world.log().info("navigation mesh: ignoring the cache file '" + cache.entry_path(kNavMeshCacheArea, key).string() +
                   "' (" + why + "); building it again");
  return false;
}

void NavigationSystem::store_cached(World& world, uint64_t key) {
  std::string error;
  if (!world.disk_cache().write(kNavMeshCacheArea, key, save_nav_mesh(*mesh_, stats_, key), error))
    world.log().info("navigation mesh: not kept in the cache: " + error);
}

void NavigationSystem::refresh(World& world) {
  world_ = &world;
  const Glance now{&world, world.structure_version()};
  // A failed build also sets built_once_, so it is not retried each frame; a changed set of boxes
  // or new settings bring the next try.
  if (built_once_ && now == glance_) return;
  glance_ = now;
  const uint64_t fingerprint = gather(world);
  if (!built_once_ || fingerprint != built_fingerprint_) build(world);
}

void NavigationSystem::refresh_if_bound() {
  if (world_) refresh(*world_);
}

void NavigationSystem::animate(World& world, float) { refresh(world); }

// ---------------------------------------------------------------------------
// Queries

PathStatus NavigationSystem::find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  corners.clear();
  refresh_if_bound();
  if (!query_) return PathStatus::None;
  const float* extents = &settings_.search_extents_m.x;
  dtPolyRef start = 0, end = 0;
  float start_point[3], end_point[3];
  // findNearestPoly can succeed and still find nothing, leaving the ref 0, so both are tested.
  if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, filter_.get(), &start, start_point)) || !start)
    return PathStatus::None;
  if (dtStatusFailed(query_->findNearestPoly(&to.x, extents, filter_.get(), &end, end_point)) || !end)
    return PathStatus::None;

  auto* polys = reinterpret_cast<dtPolyRef*>(polys_.data());
  int poly_count = 0;
  const dtStatus found =
      query_->findPath(start, end, start_point, end_point, filter_.get(), polys, &poly_count, kMaxPathPolys);
  if (dtStatusFailed(found) || poly_count == 0) return PathStatus::None;
  // Comparing the last polygon with the end also catches a corridor cut off at kMaxPathPolys.
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[poly_count - 1] != end;
  float target[3] = {end_point[0], end_point[1], end_point[2]};
  // The end is not on the last polygon here, so the path aims for the point of that polygon
  // nearest to it.
  if (partial) query_->closestPointOnPoly(polys[poly_count - 1], end_point, target, nullptr);

  int corner_count = 0;
  const dtStatus straight = query_->findStraightPath(start_point, target, polys, poly_count, straight_.data(),
                                                     nullptr, nullptr, &corner_count, kMaxCorners);
  if (dtStatusFailed(straight) || corner_count == 0) return PathStatus::None;
  // With more than kMaxCorners corners, the ones that fit are still returned, but the path stops
  // short of its target.
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
  for (int i = 0; i < corner_count; ++i)
    corners.emplace_back(straight_[3 * i], straight_[3 * i + 1], straight_[3 * i + 2]);
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

std::optional<Vec3> NavigationSystem::nearest_point(const Vec3& point) {
  refresh_if_bound();
  if (!query_) return std::nullopt;
  dtPolyRef ref = 0;
  Vec3 nearest{0.f};
  if (dtStatusFailed(
          query_->findNearestPoly(&point.x, &settings_.search_extents_m.x, filter_.get(), &ref, &nearest.x)) ||
      !ref)
    return std::nullopt;
  return nearest;
}

}  // namespace engine
