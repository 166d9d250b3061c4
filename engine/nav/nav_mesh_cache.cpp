/*
 * Turns a Detour mesh into one block of bytes and back, and hashes boxes and settings into the key
 * that ties a block to what it was built from. save_nav_mesh writes a header, then a payload of
 * mesh parameters, statistics and tiles; load_nav_mesh reads the same fields in the same order, so
 * the two must change together. Loading goes from the header checks to the checksum, then the
 * parameters, then each tile before Detour gets it. A failure at any step returns null with the
 * reason in `why`.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/hash.h"

namespace engine {

namespace {

constexpr unsigned char kMagic[4] = {'R', 'H', 'N', 'M'};
// Magic, version, key, payload size and checksum, in that order: 32 bytes. Being a multiple of 4,
// it lets padding counted from the start of the file (Writer) and from the start of the payload
// (Reader) agree.
constexpr size_t kHeaderBytes = 4 + 4 + 8 + 8 + 8;
static_assert(kHeaderBytes == kNavMeshHeaderBytes);
constexpr uint64_t kKeySeed = 0x6e61766d6573686bull;       // "navmeshk"
constexpr uint64_t kChecksumSeed = 0x6e61766d65736863ull;  // "navmeshc"

// A new field changes the size: add it to nav_mesh_key below, then update this.
static_assert(sizeof(NavSettings) == 76, "every NavSettings field must be part of nav_mesh_key");

// --- bytes in and out --------------------------------------------------------

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
  template <class T>
  void put(const T& v) {
    // Copies the value as it lies in memory, so numbers are in the byte order of the machine, and
    // a type with padding inside would put undefined bytes into the file.
    put_bytes(&v, sizeof(T));
  }
  void put_bytes(const void* p, size_t n) {
    // resize and copy, not insert: GCC 12 at -O3 takes insert of a few bytes for an overflow.
    const size_t at = out_.size();
    out_.resize(at + n);
    if (n > 0) std::memcpy(out_.data() + at, p, n);
  }
  void pad4() {
    while (out_.size() % 4 != 0) out_.push_back(0);
  }

 private:
  std::vector<unsigned char>& out_;
};

// Reads values from a span; past its end every read gives zero and ok() turns false.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> in) : in_(in) {}
  template <class T>
  T take() {
    T v{};
    // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + n could for a huge
    // n. On failure at_ jumps to the end, which makes later reads of a value fail too; a caller
    // may therefore read many fields and test ok() once.
    if (in_.size() - at_ < sizeof(T)) {
      ok_ = false;
      at_ = in_.size();
      return v;
    }
    std::memcpy(&v, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  // The next `n` bytes, or an empty span (and !ok()) when fewer are left.
  std::span<const unsigned char> take_bytes(size_t n) {
    if (in_.size() - at_ < n) {
      ok_ = false;
      at_ = in_.size();
      return {};
    }
    const auto bytes = in_.subspan(at_, n);
    at_ += n;
    return bytes;
  }
  void skip_pad4() {
    while (at_ % 4 != 0 && at_ < in_.size()) ++at_;
  }
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == in_.size(); }

 private:
  std::span<const unsigned char> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool finite(const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

bool power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Expects a power of two: 1 gives 0 and 1024 gives 10. Above 2^30 the shift would overflow, so
// load_nav_mesh tests power_of_two first in the same condition.
int log2_of(int power) {
  int bits = 0;
  while ((1 << bits) < power) ++bits;
  return bits;
}

// --- Detour's tile data --------------------------------------------------------

constexpr uint64_t align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

// Where each array of a tile lies, as dtNavMesh::addTile lays them out.
struct TileLayout {
  uint64_t verts, polys, links, detail_meshes, detail_verts, detail_tris, bv_tree, off_mesh, end;
};

// Each array starts where the one before it ends, rounded up to 4 bytes. The counts must already
// be known to be non-negative, as a negative one would become a huge unsigned number. A detail
// triangle takes 4 bytes: three corner indices and a byte of flags.
TileLayout layout_of(const dtMeshHeader& h) {
  auto count = [](int n) { return static_cast<uint64_t>(n); };
  TileLayout l{};
  l.verts = align4(sizeof(dtMeshHeader));
  l.polys = l.verts + align4(sizeof(float) * 3 * count(h.vertCount));
  l.links = l.polys + align4(sizeof(dtPoly) * count(h.polyCount));
  l.detail_meshes = l.links + align4(sizeof(dtLink) * count(h.maxLinkCount));
  l.detail_verts = l.detail_meshes + align4(sizeof(dtPolyDetail) * count(h.detailMeshCount));
  l.detail_tris = l.detail_verts + align4(sizeof(float) * 3 * count(h.detailVertCount));
  l.bv_tree = l.detail_tris + align4(4 * count(h.detailTriCount));
  l.off_mesh = l.bv_tree + align4(sizeof(dtBVNode) * count(h.bvNodeCount));
  l.end = l.off_mesh + align4(sizeof(dtOffMeshConnection) * count(h.offMeshConCount));
  return l;
}

// True when the tile data (`size` bytes at `data`, aligned as dtAlloc aligns)
// is a ground-only tile that Detour can add and query without reading outside
// it: sizes from its counts, every index within its array, finite numbers.
bool valid_tile(const unsigned char* data, size_t size, const dtNavMeshParams& params, std::string& why) {
  auto bad = [&why](const char* what) {
    why = std::string("tile data: ") + what;
    return false;
  };
  if (size < sizeof(dtMeshHeader)) return bad("shorter than its header");
  const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return bad("not Detour tile data of this version");
  // A grid of x by z tiles has at most maxTiles tiles in all, so neither coordinate can reach
  // maxTiles.
  if (h.layer != 0 || h.x < 0 || h.y < 0 || h.x >= params.maxTiles || h.y >= params.maxTiles)
    return bad("tile position out of the grid");
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // No element is smaller than a byte, so a count above the size cannot be right. The limit also
  // keeps the products in layout_of far from overflowing 64 bits.
  for (int c : counts)
    if (c < 0 || static_cast<uint64_t>(c) > size) return bad("a count out of range");
  // Polygon indices have to fit the bits that a polygon reference keeps for them, which Detour
  // derives from maxPolys.
  if (h.polyCount < 1 || h.polyCount > params.maxPolys) return bad("polygon count out of range");
  if (h.vertCount < 3 || h.maxLinkCount < 1) return bad("vertex or link count out of range");
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return bad("off-mesh connections");
  // Detail meshes are looked up by polygon index in the loop below, so there must be one for each
  // polygon.
  if (h.detailMeshCount != h.polyCount) return bad("detail mesh count");
  const TileLayout l = layout_of(h);
  // Must come before any array is read: it proves that all the offsets lie within the data.
  if (l.end != size) return bad("size does not match its counts");
  if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) || !(h.bvQuantFactor > 0.f) ||
      !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb))
    return bad("bounds or agent values not finite");
  // Bounding volume nodes hold their bounds as 16-bit steps from bmin, so the extent times the
  // factor must stay below 65535. At 5 steps per metre, a 100 m extent takes 500. The negated
  // comparison also turns down NaN.
  for (int k = 0; k < 3; ++k)
    if (!(h.bmin[k] <= h.bmax[k]) || h.bvQuantFactor * (h.bmax[k] - h.bmin[k]) >= 65535.f)
      return bad("bounds out of range");

  const auto* verts = reinterpret_cast<const float*>(data + l.verts);
  if (!finite(verts, 3 * static_cast<size_t>(h.vertCount))) return bad("vertex not finite");
  const auto* polys = reinterpret_cast<const dtPoly*>(data + l.polys);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + l.detail_meshes);
  const auto* detail_verts = reinterpret_cast<const float*>(data + l.detail_verts);
  const unsigned char* tris = data + l.detail_tris;
  if (!finite(detail_verts, 3 * static_cast<size_t>(h.detailVertCount))) return bad("detail vertex not finite");
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND) return bad("polygon of another type than ground");
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return bad("polygon vertex count");
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return bad("polygon vertex index");
      const unsigned short nei = p.neis[j];
      // An inner neighbour is stored as its index plus one, with 0 for none, hence > and not >=:
      // with 10 polygons, 10 stands for polygon 9. With DT_EXT_LINK set the value names a side of
      // the tile instead of a polygon.
      if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei > h.polyCount) return bad("polygon neighbour index");
    }
    const dtPolyDetail& d = details[i];
    // Summed in 64 bits, because a base near the 32-bit limit plus its count could wrap around and
    // pass.
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
      return bad("detail mesh range");
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + 4 * (uint64_t{d.triBase} + t);
      // Corner indices count the polygon's own vertices first and its extra detail vertices after
      // them. A polygon of 4 vertices with 2 detail vertices allows 0 to 5.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p.vertCount + d.vertCount) return bad("detail triangle index");
    }
  }
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + l.bv_tree);
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int64_t n = nodes[i].i;
    // A leaf holds a polygon index; an inner node holds, negated, how many nodes to skip when its
    // box is missed. Skipping may land exactly on the end: with 7 nodes, -5 at node 2 leads to 7,
    // which is allowed. 64 bits keep i - n from overflowing for the lowest int.
    if (n >= 0 ? n >= h.polyCount : i - n > h.bvNodeCount) return bad("bounding volume node index");
  }
  return true;
}

}  // namespace

// --- the key and the checksum ----------------------------------------------------

uint64_t nav_mesh_checksum(std::span<const unsigned char> payload) {
  Hash64 h(kChecksumSeed);
  h.add_bytes(payload.data(), payload.size());
  return h.value();
}

uint64_t nav_mesh_key(const std::vector<NavBox>& boxes, const NavSettings& s) {
  Hash64 h(kKeySeed);
  h.add(kNavMeshFormatVersion);
  // Detour's tile format and the layout of its structures in this build.
  h.add(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  h.add(static_cast<uint32_t>(DT_VERTS_PER_POLYGON));
  // Each size gets 16 bits of its own, so a change in one cannot be cancelled by a change in
  // another. A build with 64-bit polygon references thus hashes a different value from one with
  // 32-bit references.
  h.add(uint64_t{sizeof(dtPolyRef)} << 48 | uint64_t{sizeof(dtMeshHeader)} << 32 | uint64_t{sizeof(dtPoly)} << 16 |
        uint64_t{sizeof(dtBVNode)});

  // The count goes in ahead of the matrices, to mark where the boxes end and the settings begin.
  // Matrices are hashed as raw bytes in the order given, so 0 and -0 count as different.
  h.add(uint64_t{boxes.size()});
  for (const NavBox& box : boxes) h.add_bytes(glm::value_ptr(box.to_world), sizeof(box.to_world));

  // Added one by one and not as a whole struct, since padding bytes may differ between equal
  // settings and would then change the key.
  h.add(s.agent_radius_m);
  h.add(s.agent_height_m);
  h.add(s.agent_max_climb_m);
  h.add(s.max_slope_deg);
  h.add(s.cell_size_m);
  h.add(s.cell_height_m);
  h.add(s.tile_size_cells);
  h.add(s.min_region_area_m2);
  h.add(s.build_threads);
  h.add(s.ground_plane);
  h.add(s.ground_height_m);
  h.add(s.area_min_m.x);
  h.add(s.area_min_m.y);
  h.add(s.area_max_m.x);
  h.add(s.area_max_m.y);
  h.add(s.ground_margin_m);
  h.add(s.search_extents_m.x);
  h.add(s.search_extents_m.y);
  h.add(s.search_extents_m.z);
  return h.value();
}

// --- saving ----------------------------------------------------------------------

std::vector<unsigned char> save_nav_mesh(const dtNavMesh& mesh, const NavBuildStats& stats, uint64_t key) {
  std::vector<const dtMeshTile*> tiles;
  size_t tile_bytes = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // The number of slots is a power of two, so some are often empty: a mesh of 9 tiles set up by
    // build_nav_mesh has 16.
    if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) continue;
    tiles.push_back(tile);
    tile_bytes += 4 + align4(static_cast<uint64_t>(tile->dataSize));
  }

  std::vector<unsigned char> file;
  file.reserve(kHeaderBytes + 128 + tile_bytes);
  Writer w(file);
  w.put_bytes(kMagic, sizeof kMagic);
  w.put(kNavMeshFormatVersion);
  w.put(key);
  w.put(uint64_t{0});  // payload size, filled in below
  w.put(uint64_t{0});  // checksum, filled in below

  const dtNavMeshParams& p = *mesh.getParams();
  for (float v : p.orig) w.put(v);
  w.put(p.tileWidth);
  w.put(p.tileHeight);
  w.put(static_cast<int32_t>(p.maxTiles));
  w.put(static_cast<int32_t>(p.maxPolys));
  // `stats` must be those of this mesh. Loading compares the tile and polygon counts with the
  // tiles it reads, and rejects the file when they differ.
  w.put(stats.boxes);
  w.put(stats.tiles);
  w.put(stats.polygons);
  for (int k = 0; k < 3; ++k) w.put(stats.bounds_min[k]);
  for (int k = 0; k < 3; ++k) w.put(stats.bounds_max[k]);
  w.put(static_cast<uint32_t>(tiles.size()));
  for (const dtMeshTile* tile : tiles) {
    w.put(static_cast<uint32_t>(tile->dataSize));
    // The tile is copied as it is in the live mesh, links included. Their contents do not matter,
    // because addTile sets up the links again on loading.
    w.put_bytes(tile->data, static_cast<size_t>(tile->dataSize));
    w.pad4();
  }

  // Both values are known only once the payload is complete. They go to offset 16, after magic,
  // version and key (4 + 4 + 8), and to offset 24. The header itself is not part of the checksum.
  const uint64_t payload_size = file.size() - kHeaderBytes;
  const uint64_t sum = nav_mesh_checksum(std::span(file).subspan(kHeaderBytes));
  std::memcpy(file.data() + 16, &payload_size, 8);
  std::memcpy(file.data() + 24, &sum, 8);
  return file;
}

// --- loading ---------------------------------------------------------------------

NavMeshPtr load_nav_mesh(std::span<const unsigned char> file, uint64_t key, NavBuildStats& stats, std::string& why) {
  // Cleared first and filled only on success, so a failed load leaves zeros and not the numbers of
  // a rejected file.
  stats = NavBuildStats{};
  why.clear();
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return NavMeshPtr{};
  };

  Reader header(file);
  const auto magic = header.take_bytes(sizeof kMagic);
  // ok() has to be tested first: for a file shorter than the magic the span is empty and there is
  // nothing to compare.
  if (!header.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) return fail("not a navigation mesh file");
  const auto version = header.take<uint32_t>();
  const auto file_key = header.take<uint64_t>();
  const auto payload_size = header.take<uint64_t>();
  const auto sum = header.take<uint64_t>();
  if (!header.ok()) return fail("shorter than its header");
  if (version != kNavMeshFormatVersion)
    return fail("format version " + std::to_string(version) + ", not " + std::to_string(kNavMeshFormatVersion));
  if (file_key != key) return fail("written for another key");
  // The header was read in full, so the file has at least kHeaderBytes bytes and the subtraction
  // cannot wrap.
  if (payload_size != file.size() - kHeaderBytes) return fail("size does not match its header");
  const auto payload = file.subspan(kHeaderBytes);
  if (nav_mesh_checksum(payload) != sum) return fail("checksum does not match");

  Reader r(payload);
  dtNavMeshParams params{};
  for (float& v : params.orig) v = r.take<float>();
  params.tileWidth = r.take<float>();
  params.tileHeight = r.take<float>();
  params.maxTiles = r.take<int32_t>();
  params.maxPolys = r.take<int32_t>();
  NavBuildStats saved;
  saved.boxes = r.take<int32_t>();
  saved.tiles = r.take<int32_t>();
  saved.polygons = r.take<int32_t>();
  for (int k = 0; k < 3; ++k) saved.bounds_min[k] = r.take<float>();
  for (int k = 0; k < 3; ++k) saved.bounds_max[k] = r.take<float>();
  const auto tile_count = r.take<uint32_t>();
  if (!r.ok()) return fail("cut short");
  // Polygon references are 32 bits: tile and polygon indices leave at least 10 for the salt.
  if (!finite(params.orig, 3) || !std::isfinite(params.tileWidth) || !(params.tileWidth > 0.f) ||
      !std::isfinite(params.tileHeight) || !(params.tileHeight > 0.f) || !power_of_two(params.maxTiles) ||
      !power_of_two(params.maxPolys) || log2_of(params.maxTiles) + log2_of(params.maxPolys) > 22)
    return fail("mesh parameters out of range");
  // Negative counts are ruled out before the cast to unsigned. The limit of maxTiles also bounds
  // the loop below.
  if (saved.boxes < 0 || saved.tiles < 0 || saved.polygons < 0 || static_cast<uint32_t>(saved.tiles) != tile_count ||
      tile_count > static_cast<uint32_t>(params.maxTiles))
    return fail("tile counts do not match");

  // The mesh owns each tile added to it, so returning early from the loop frees those along with
  // the mesh.
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return fail("Detour could not be set up");
  int64_t polygons = 0;
  for (uint32_t i = 0; i < tile_count; ++i) {
    const auto size = r.take<uint32_t>();
    const auto bytes = r.take_bytes(size);
    r.skip_pad4();
    if (!r.ok() || size == 0) return fail("cut short in tile " + std::to_string(i));
    // A copy is needed: DT_TILE_FREE_DATA makes the mesh release the block with dtFree, and
    // addTile writes into it, while `file` is read-only. Until addTile succeeds the block still
    // belongs to this function, so both failures below free it.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return fail("out of memory");
    std::memcpy(data, bytes.data(), size);
    std::string tile_why;
    // Has to run before addTile, which follows the counts and indices in the data without checking
    // them against the size.
    if (!valid_tile(data, size, params, tile_why)) {
      dtFree(data);
      return fail(tile_why + " in tile " + std::to_string(i));
    }
    polygons += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return fail("Detour refused tile " + std::to_string(i));
    }
  }
  // Each tile lies within the payload by now; this makes sure that they also fill it, so a tile
  // count that is too low does not go unnoticed.
  if (!r.at_end()) return fail("data after the last tile");
  if (polygons != saved.polygons) return fail("polygon count does not match");
  stats = saved;
  return mesh;
}

}  // namespace engine
