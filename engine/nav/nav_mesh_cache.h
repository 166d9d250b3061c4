#pragma once
// A built navigation mesh as a file, so a level whose static boxes and
// settings are those of an earlier run loads its mesh instead of building it
// (NavigationSystem keeps these files in the world's DiskCache, area
// kNavMeshCacheArea, named by nav_mesh_key).
//
// The file, in the machine's byte order (another machine's file fails the
// version check):
//
//   header   "RHNM", format version (u32), key (u64), payload size (u64),
//            payload checksum (u64, Hash64)
//   payload  Detour mesh parameters: origin (3 f32), tile width and depth
//            (2 f32), max tiles, max polygons (2 i32);
//            the build's NavBuildStats: boxes, tiles, polygons (3 i32),
//            bounds min and max (6 f32);
//            tile count (u32), then per tile, in the mesh's order: its size
//            in bytes (u32) and Detour's tile data, padded to 4 bytes.
//
// Loading checks all of it and each tile's own layout (counts against the
// size, every index within its array, no off-mesh links), so neither a
// damaged file nor one made up to pass the checksum can make Detour read
// out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace engine {

// The DiskCache area of navigation meshes.
inline constexpr std::string_view kNavMeshCacheArea = "navmesh";
// The largest file read back; a larger one is ignored.
inline constexpr size_t kMaxNavMeshFileBytes = size_t{256} << 20;
// Part of every key and of the file header. Bump it whenever the file layout
// or what build_nav_mesh makes of the same boxes and settings changes, so
// older files are not taken for the new build's.
inline constexpr uint32_t kNavMeshFormatVersion = 1;

// The header's size, and the checksum it holds of the payload (the bytes
// after it), for tools and tests that alter a file on purpose.
inline constexpr size_t kNavMeshHeaderBytes = 32;
uint64_t nav_mesh_checksum(std::span<const unsigned char> payload);

// Everything build_nav_mesh's result depends on, hashed: the format version,
// Detour's tile format, every box's placement in order and every
// NavSettings field (the ground plane among them).
uint64_t nav_mesh_key(const std::vector<NavBox>& boxes, const NavSettings& settings);

// The file of `mesh` (as build_nav_mesh made it, with its stats) under `key`.
std::vector<unsigned char> save_nav_mesh(const dtNavMesh& mesh, const NavBuildStats& stats, uint64_t key);

// The mesh of a file save_nav_mesh wrote under `key`, with the stats of that
// build; nullptr, with the reason in `why`, when `file` is not such a file.
NavMeshPtr load_nav_mesh(std::span<const unsigned char> file, uint64_t key, NavBuildStats& stats, std::string& why);

}  // namespace engine
