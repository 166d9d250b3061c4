// The navigation mesh kept in the world's disk cache: a kept mesh answers
// like the built one, any change to what it was built from misses it, and a
// file that is not right is ignored, built again and replaced.
#include "engine/nav/nav_mesh_cache.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>  // the tile data's layout, to damage it on purpose

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/nav/nav_fixture.h"
#include "tests/engine/services/temp_dir.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;
using engine::NavBox;
using engine::NavSettings;
using engine::PathStatus;
using engine::Vec3;

using Bytes = std::vector<unsigned char>;

// Several tiles on the small fixture, so paths cross tile borders.
NavSettings small_tiles() {
  NavSettings s;
  s.tile_size_cells = 32;
  return s;
}

Bytes read_bytes(const fs::path& path) {
  const std::string text = test_support::read_file(path);
  return Bytes(text.begin(), text.end());
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  test_support::write_file(path, std::string(bytes.begin(), bytes.end()));
}

// What a mesh answers to a fixed set of questions.
struct Answers {
  // The first two lists run in step, one entry for each trip; the third has one for each point,
  // empty where no mesh is near enough.
  std::vector<PathStatus> statuses;
  std::vector<std::vector<Vec3>> paths;
  std::vector<std::optional<Vec3>> nearest;
};

// Both meshes get the same questions in the same order, so two sets of answers can be compared
// member by member.
Answers ask(engine::NavigationSystem& nav) {
  const std::pair<Vec3, Vec3> trips[] = {
      {{0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}},      // around the wall
      {{-20.f, 0.f, 12.f}, {20.f, 0.f, -8.f}},  // across many tiles, past the shed
      {{10.f, 0.f, 0.f}, {20.f, 10.f, 0.f}},    // onto the tower's roof, which cannot be reached
      {{0.f, 0.f, -5.f}, {400.f, 0.f, 400.f}},  // to nowhere near the mesh
  };
  // The second point floats half a metre above the tower's roof at y = 10; the last lies far
  // outside, so that an empty answer is compared too.
  const Vec3 points[] = {{0.f, 1.f, 0.f}, {20.f, 10.5f, 0.f}, {-12.f, 0.f, 9.f}, {300.f, 0.f, 300.f}};
  Answers a;
  for (const auto& [from, to] : trips) {
    // The slot is added first, so that find_path can write its corners straight into it.
    a.paths.emplace_back();
    a.statuses.push_back(nav.find_path(from, to, a.paths.back()));
  }
  for (const Vec3& p : points) a.nearest.push_back(nav.nearest_point(p));
  return a;
}

// The wall and the tower of the path tests, and a shed turned 30 degrees.
class NavCache : public NavFixture {
 public:  // table cases reach in through a NavCache&
  // Settings, cache folder and boxes are all in place before a test calls build, since the
  // settings and boxes make up the key and the cache decides where the file goes.
  NavCache() {
    nav.set_settings(small_tiles());
    w.world.set_disk_cache(engine::DiskCache(cache_dir()));
    wall();
    box("Tower", 20.f, 0.f, {6.f, 10.f, 6.f});
    // The turn puts a box into the mesh that is not in line with the axes.
    box("Shed", -12.f, 9.f, {4.f, 3.f, 7.f}).game_object().set_euler_angles({0.f, 30.f, 0.f});
  }

  fs::path cache_dir() const { return dir.path() / "cache"; }

  // The files in the cache's navigation mesh folder.
  std::vector<fs::path> entries() const {
    std::vector<fs::path> found;
    // With an error code a missing folder gives an empty list instead of an exception, which is
    // the state before the first build.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache_dir() / engine::kNavMeshCacheArea, ec))
      found.push_back(e.path());
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(found.begin(), found.end());
    return found;
  }

  // A new navigation system builds the world's mesh (or loads it).
  std::unique_ptr<engine::NavigationSystem> build_again(const NavSettings& s = small_tiles()) {
    // A separate system shares no mesh in memory with `nav`, so a hit can only come from the file
    // on disk.
    auto other = std::make_unique<engine::NavigationSystem>(s);
    EXPECT_TRUE(other->build(w.world));
    return other;
  }

  // Builds with `nav` into the empty cache; the one file written.
  fs::path first_build() {
    // These expectations do not stop the caller. If no file was written the result is an empty
    // path, which the caller has to check before reading it.
    EXPECT_TRUE(nav.build(w.world));
    EXPECT_FALSE(nav.last_build_from_cache());
    const auto files = entries();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  test_support::TempDir dir;
};

TEST_F(NavCache, LoadedMeshAnswersLikeTheBuiltOne) {
  ASSERT_TRUE(nav.build(w.world));
  EXPECT_FALSE(nav.last_build_from_cache());
  // The log tells a built mesh from a loaded one, and that wording is what the tests below count.
  EXPECT_EQ(w.world.log().count_containing("polygons (built)"), 1u);
  ASSERT_EQ(entries().size(), 1u);
  const Answers built = ask(nav);
  // The questions have answers worth comparing.
  ASSERT_EQ(built.statuses,
            (std::vector<PathStatus>{PathStatus::Complete, PathStatus::Complete, PathStatus::Partial, PathStatus::None}));
  EXPECT_GT(built.paths[0].size(), 2u);
  EXPECT_TRUE(built.nearest[0] && built.nearest[1] && built.nearest[2]);
  EXPECT_FALSE(built.nearest[3]);
  EXPECT_GT(nav.last_build().tiles, 4);

  // Emptied so that the next count covers the second build alone.
  w.world.log().clear();
  auto loaded = build_again();
  EXPECT_TRUE(loaded->last_build_from_cache());
  EXPECT_EQ(w.world.log().count_containing("polygons (from cache)"), 1u);
  // The stats have to come back with the mesh, as a load does not walk through a build to count
  // them.
  EXPECT_EQ(loaded->last_build().boxes, nav.last_build().boxes);
  EXPECT_EQ(loaded->last_build().tiles, nav.last_build().tiles);
  EXPECT_EQ(loaded->last_build().polygons, nav.last_build().polygons);
  EXPECT_EQ(loaded->last_build().bounds_min, nav.last_build().bounds_min);
  EXPECT_EQ(loaded->last_build().bounds_max, nav.last_build().bounds_max);
  const Answers again = ask(*loaded);
  EXPECT_EQ(again.statuses, built.statuses);
  // Corners are compared exactly, with no tolerance: the loaded mesh must give the same floats.
  EXPECT_EQ(again.paths, built.paths);
  EXPECT_EQ(again.nearest, built.nearest);
  // A hit writes no second file.
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(NavCache, ChangingOneBoxOrOneSettingMissesTheCache) {
  first_build();
  engine::GameObject* tower = w.world.find("Tower");
  ASSERT_NE(tower, nullptr);
  // Kept so the tower can be put back with exactly the same floats, and so the same key.
  const Vec3 at = tower->position();

  tower->set_position(at + Vec3(0.5f, 0.f, 0.f));
  EXPECT_FALSE(build_again()->last_build_from_cache()) << "a box moved";
  // A changed input gets a file of its own and the earlier one stays.
  EXPECT_EQ(entries().size(), 2u);

  tower->set_position(at);
  // Hits the file of the first build, which the build in between did not replace.
  EXPECT_TRUE(build_again()->last_build_from_cache()) << "the box back where it was";

  NavSettings wider = small_tiles();
  wider.agent_radius_m = 0.6f;
  EXPECT_FALSE(build_again(wider)->last_build_from_cache()) << "a setting changed";
  // One file each for the first scene, the moved tower and the wider agent.
  EXPECT_EQ(entries().size(), 3u);
  EXPECT_TRUE(build_again(wider)->last_build_from_cache());
}

// Nothing here walks through the settings by itself: a setting added to NavSettings is only tested
// once it has a row in this table.
TEST(NavMeshKey, EverySettingIsPartOfIt) {
  struct Case {
    const char* name;
    std::function<void(NavSettings&)> change;
  };
  const Case cases[] = {
      {"agent_radius_m", [](NavSettings& s) { s.agent_radius_m += 0.1f; }},
      {"agent_height_m", [](NavSettings& s) { s.agent_height_m += 0.1f; }},
      {"agent_max_climb_m", [](NavSettings& s) { s.agent_max_climb_m += 0.1f; }},
      {"max_slope_deg", [](NavSettings& s) { s.max_slope_deg += 1.f; }},
      {"cell_size_m", [](NavSettings& s) { s.cell_size_m += 0.01f; }},
      {"cell_height_m", [](NavSettings& s) { s.cell_height_m += 0.01f; }},
      {"tile_size_cells", [](NavSettings& s) { s.tile_size_cells += 1; }},
      {"min_region_area_m2", [](NavSettings& s) { s.min_region_area_m2 += 1.f; }},
      {"build_threads", [](NavSettings& s) { s.build_threads += 1; }},
      {"ground_plane", [](NavSettings& s) { s.ground_plane = !s.ground_plane; }},
      {"ground_height_m", [](NavSettings& s) { s.ground_height_m += 0.5f; }},
      {"area_min_m.x", [](NavSettings& s) { s.area_min_m.x -= 1.f; }},
      {"area_min_m.y", [](NavSettings& s) { s.area_min_m.y -= 1.f; }},
      {"area_max_m.x", [](NavSettings& s) { s.area_max_m.x += 1.f; }},
      {"area_max_m.y", [](NavSettings& s) { s.area_max_m.y += 1.f; }},
      {"ground_margin_m", [](NavSettings& s) { s.ground_margin_m += 1.f; }},
      {"search_extents_m.x", [](NavSettings& s) { s.search_extents_m.x += 1.f; }},
      {"search_extents_m.y", [](NavSettings& s) { s.search_extents_m.y += 1.f; }},
      {"search_extents_m.z", [](NavSettings& s) { s.search_extents_m.z += 1.f; }},
  };
  const std::vector<NavBox> boxes = {NavBox{glm::translate(glm::mat4(1.f), Vec3(1.f, 2.f, 3.f))}};
  const NavSettings base;
  const uint64_t base_key = engine::nav_mesh_key(boxes, base);
  // A second settings object with equal values gives the same key, so the key depends on content
  // and not on which object holds it.
  EXPECT_EQ(engine::nav_mesh_key(boxes, NavSettings{}), base_key) << "the same input, the same key";
  std::set<uint64_t> keys{base_key};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavSettings changed = base;
    c.change(changed);
    // The set holds the base key and those of the earlier rows, so a row fails when its key equals
    // any of them. Mixing up the x and y of an area corner would show here.
    EXPECT_TRUE(keys.insert(engine::nav_mesh_key(boxes, changed)).second) << "the key did not change";
  }
}

TEST(NavMeshKey, EveryBoxInItsOrderIsPartOfIt) {
  // Builds move × turn × scale, so a point of the unit box is first sized, then turned about the
  // upright axis, then moved. In another order the turn would skew the size or swing the box about
  // the origin.
  auto placed = [](Vec3 at, Vec3 size, float turn_deg = 0.f) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), at);
    m = glm::rotate(m, glm::radians(turn_deg), Vec3(0.f, 1.f, 0.f));
    return NavBox{glm::scale(m, size)};
  };
  const std::vector<NavBox> base = {placed({0.f, 1.f, 0.f}, {10.f, 2.f, 1.f}), placed({5.f, 1.f, 5.f}, {2.f, 2.f, 2.f})};
  struct Case {
    const char* name;
    std::vector<NavBox> boxes;
  };
  // Rows differ from the base in one respect each. A millimetre counts as a change, and so does
  // the order alone, with the same two boxes swapped.
  const Case cases[] = {
      {"moved a millimetre", {placed({0.f, 1.f, 0.001f}, {10.f, 2.f, 1.f}), base[1]}},
      {"grown", {base[0], placed({5.f, 1.f, 5.f}, {2.f, 2.5f, 2.f})}},
      {"turned", {base[0], placed({5.f, 1.f, 5.f}, {2.f, 2.f, 2.f}, 10.f)}},
      {"one removed", {base[0]}},
      {"one added", {base[0], base[1], placed({-5.f, 1.f, 0.f}, {1.f, 1.f, 1.f})}},
      {"in the other order", {base[1], base[0]}},
      {"none", {}},
  };
  const NavSettings settings;
  // Starts with the base key, so the rows are compared with it as well as with each other.
  std::set<uint64_t> keys{engine::nav_mesh_key(base, settings)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(keys.insert(engine::nav_mesh_key(c.boxes, settings)).second) << "the key did not change";
  }
}

// --- damaged files ---------------------------------------------------------------

// Where the version and the checksum lie in the header (nav_mesh_cache.h).
constexpr size_t kVersionAt = 4;
// Counted in bytes from the start of the file, like the version above. These offsets must follow
// the header's layout, or the damage would land in another field.
constexpr size_t kChecksumAt = 24;

// Copies the bytes instead of writing through a cast pointer, so the offset need not be aligned.
void put_u32(Bytes& file, size_t at, uint32_t v) { std::memcpy(file.data() + at, &v, 4); }

// Writes the checksum of the payload as it now is.
void reseal(Bytes& file) {
  // The sum covers only what follows the header. Changes to the payload therefore come first and
  // this call last, and the file must be at least as long as the header.
  const uint64_t sum = engine::nav_mesh_checksum(std::span(file).subspan(engine::kNavMeshHeaderBytes));
  std::memcpy(file.data() + kChecksumAt, &sum, 8);
}

// The function edits a copy of a good file in place and may change its length.
struct DamageCase {
  const char* name;
  std::function<void(Bytes&)> damage;
};

// None of these rows reseals the file. They cover a wrong length, wrong header fields and changed
// payload bytes.
const DamageCase kDamage[] = {
    {"empty", [](Bytes& f) { f.clear(); }},
    {"cut inside the header", [](Bytes& f) { f.resize(10); }},
    {"cut in half", [](Bytes& f) { f.resize(f.size() / 2); }},
    {"cut by one byte", [](Bytes& f) { f.pop_back(); }},
    {"one byte more", [](Bytes& f) { f.push_back(0); }},
    {"bytes flipped in the tiles", [](Bytes& f) {
       // Flips bits in eight bytes in a row, starting a third of the way into the file, and leaves
       // its length alone.
       for (size_t i = f.size() / 3; i < f.size() / 3 + 8; ++i) f[i] ^= 0x5a;
     }},
    {"a bit flipped in the checksum", [](Bytes& f) { f[kChecksumAt] ^= 1; }},
    {"another format version", [](Bytes& f) { put_u32(f, kVersionAt, engine::kNavMeshFormatVersion + 1); }},
    {"another magic", [](Bytes& f) { f[0] = 'X'; }},
    {"another key", [](Bytes& f) { f[8] ^= 1; }},
    {"garbage", [](Bytes& f) {
       // Overwrites the header too but keeps the length. The pattern is fixed, so a failure
       // repeats: the first bytes are 7, 138 and 13, the last being 269 cut to one byte.
       for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<unsigned char>(i * 131 + 7);
     }},
};

TEST_F(NavCache, DamagedFileIsIgnoredRebuiltAndReplaced) {
  const fs::path file = first_build();
  ASSERT_FALSE(file.empty());
  // Serves as the source of each damaged copy and as the measure for the rewritten file.
  const Bytes good = read_bytes(file);
  const Answers built = ask(nav);
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so damage does not add up.
    Bytes bad = good;
    c.damage(bad);
    write_bytes(file, bad);
    // Without this the lines of the previous row would be counted again.
    w.world.log().clear();
    auto rebuilt = build_again();
    EXPECT_FALSE(rebuilt->last_build_from_cache());
    // A bad cache file costs a build but must not make the build fail.
    EXPECT_TRUE(rebuilt->has_mesh());
    EXPECT_EQ(w.world.log().count_containing("ignoring the cache file"), 1u);
    EXPECT_EQ(w.world.log().count_containing("polygons (built)"), 1u);
    EXPECT_EQ(ask(*rebuilt).paths, built.paths);
    // Asks for the same bytes as the first build wrote, so building and saving must be repeatable
    // down to the byte.
    EXPECT_TRUE(read_bytes(file) == good) << "the file is written anew";
    // The replacement has to be usable, not merely present.
    EXPECT_TRUE(build_again()->last_build_from_cache());
  }
  EXPECT_EQ(entries().size(), 1u) << "no temporary file is left";
}

// The tile data of a saved mesh, to damage a tile's own structures.
class SavedMesh : public ::testing::Test {
 public:  // the damage cases below reach in through a SavedMesh&
  // Builds and saves in memory with no world and no cache folder, so the tests below can hand
  // changed bytes straight to the loader.
  void SetUp() override {
    const std::vector<NavBox> boxes = {
        NavBox{glm::scale(glm::translate(glm::mat4(1.f), Vec3(0.f, 1.5f, 0.f)), Vec3(10.f, 3.f, 0.5f))},
        NavBox{glm::scale(glm::translate(glm::mat4(1.f), Vec3(20.f, 5.f, 0.f)), Vec3(6.f, 10.f, 6.f))},
    };
    std::string error;
    engine::NavMeshPtr mesh = engine::build_nav_mesh(boxes, small_tiles(), stats, error);
    ASSERT_TRUE(mesh) << error;
    // One of the damage cases moves the second tile onto the first and needs both.
    ASSERT_GE(stats.tiles, 2);
    // The loader is given the same key later, so a refusal cannot come from a key that does not
    // match.
    key = engine::nav_mesh_key(boxes, small_tiles());
    file = engine::save_nav_mesh(*mesh, stats, key);
  }

  // Where the payload's tile count and each tile's data start (nav_mesh_cache.h).
  static constexpr size_t kTileCountAt = engine::kNavMeshHeaderBytes + 7 * 4 + 9 * 4;
  // Steps over the tiles before this one. Each is a 4-byte size followed by its data, padded to a
  // multiple of 4: a tile of 10 bytes takes 4 + 12 = 16. The result points at the data, so the
  // tile's size word lies 4 bytes before it.
  size_t tile_at(int index) const {
    size_t at = kTileCountAt + 4;
    for (int i = 0; i < index; ++i) {
      uint32_t size;
      std::memcpy(&size, file.data() + at, 4);
      at += 4 + ((size + 3) & ~3u);
    }
    return at + 4;
  }
  dtMeshHeader header(int tile) const {
    dtMeshHeader h;
    // Copied out because a byte buffer does not promise the alignment the struct needs; set_header
    // puts the changed copy back.
    std::memcpy(&h, file.data() + tile_at(tile), sizeof h);
    return h;
  }
  void set_header(int tile, const dtMeshHeader& h) { std::memcpy(file.data() + tile_at(tile), &h, sizeof h); }

  // The offsets of a tile's arrays from its start, as Detour lays them out.
  struct Layout {
    // Only the arrays that the damage cases write to; the links and detail vertices between them
    // are passed over in layout().
    size_t verts, polys, detail_meshes, detail_tris, bv_tree;
  };
  // Adds up the arrays in their order in the tile: header, vertices, polygons, links, detail
  // meshes, detail vertices, detail triangles, bounding volume tree. The counts come from the
  // tile's present header, so offsets must be taken before a case changes those counts.
  Layout layout(int tile) const {
    const dtMeshHeader h = header(tile);
    // Rounds up to a multiple of 4, as each array starts on one: 13 becomes 16 and 16 stays.
    auto a4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
    Layout l{};
    l.verts = a4(sizeof(dtMeshHeader));
    // A vertex is three floats, 12 bytes.
    l.polys = l.verts + a4(12 * static_cast<size_t>(h.vertCount));
    const size_t links = l.polys + a4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    l.detail_meshes = links + a4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    const size_t detail_verts = l.detail_meshes + a4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
    l.detail_tris = detail_verts + a4(12 * static_cast<size_t>(h.detailVertCount));
    // A detail triangle is four bytes: three corner indices and one of flags.
    l.bv_tree = l.detail_tris + a4(4 * static_cast<size_t>(h.detailTriCount));
    return l;
  }
  // Reads one value at an offset from the tile's start. T must be a type that can be copied as
  // plain bytes; set() is the counterpart.
  template <class T>
  T get(int tile, size_t offset) const {
    T v;
    std::memcpy(&v, file.data() + tile_at(tile) + offset, sizeof v);
    return v;
  }
  template <class T>
  void set(int tile, size_t offset, const T& v) {
    std::memcpy(file.data() + tile_at(tile) + offset, &v, sizeof v);
  }

  engine::NavBuildStats stats;
  uint64_t key = 0;
  Bytes file;
};

TEST_F(SavedMesh, ResealedFileLoads) {
  // The faults below are caught by the checks of the tile data, not by the checksum.
  reseal(file);
  engine::NavBuildStats loaded;
  std::string why;
  EXPECT_TRUE(engine::load_nav_mesh(file, key, loaded, why)) << why;
  EXPECT_EQ(loaded.polygons, stats.polygons);
}

TEST_F(SavedMesh, TileDataThatDetourWouldReadOutOfBoundsIsRefused) {
  struct Case {
    const char* name;
    std::function<void(SavedMesh&)> damage;
  };
  const Case cases[] = {
      {"a polygon vertex past the vertices",
       [](SavedMesh& m) {
         auto p = m.get<dtPoly>(0, m.layout(0).polys);
         // Indices run from 0 to vertCount - 1, so the count itself is the first one out of range.
         p.verts[1] = static_cast<unsigned short>(m.header(0).vertCount);
         m.set(0, m.layout(0).polys, p);
       }},
      {"a neighbour past the polygons",
       [](SavedMesh& m) {
         auto p = m.get<dtPoly>(0, m.layout(0).polys);
         // Neighbours inside a tile are stored plus one, with 0 for none. The highest good value
         // is polyCount, so one more is the first bad one.
         p.neis[0] = static_cast<unsigned short>(m.header(0).polyCount + 1);
         m.set(0, m.layout(0).polys, p);
       }},
      {"a polygon of seven vertices",
       [](SavedMesh& m) {
         auto p = m.get<dtPoly>(0, m.layout(0).polys);
         // The polygon's arrays have room for DT_VERTS_PER_POLYGON vertices, so a count one higher
         // would read past them.
         p.vertCount = DT_VERTS_PER_POLYGON + 1;
         m.set(0, m.layout(0).polys, p);
       }},
      {"an off-mesh connection polygon",
       [](SavedMesh& m) {
         auto p = m.get<dtPoly>(0, m.layout(0).polys);
         // Only the polygon's type changes; the counts in the header stay as they were.
         p.setType(DT_POLYTYPE_OFFMESH_CONNECTION);
         m.set(0, m.layout(0).polys, p);
       }},
      {"a detail mesh past the triangles",
       [](SavedMesh& m) {
         auto d = m.get<dtPolyDetail>(0, m.layout(0).detail_meshes);
         // Puts the polygon's first detail triangle one past the last in the tile.
         d.triBase = static_cast<unsigned int>(m.header(0).detailTriCount);
         m.set(0, m.layout(0).detail_meshes, d);
       }},
      {"a detail triangle corner past the detail vertices",
       [](SavedMesh& m) {
         const auto d = m.get<dtPolyDetail>(0, m.layout(0).detail_meshes);
         const auto p = m.get<dtPoly>(0, m.layout(0).polys);
         // Corner indices count the polygon's own vertices first and its detail vertices after
         // them. With 4 and 2 the good ones are 0 to 5, and this writes 6. The offset is times 4
         // because a triangle takes four bytes.
         m.set<unsigned char>(0, m.layout(0).detail_tris + 4 * d.triBase,
                              static_cast<unsigned char>(p.vertCount + d.vertCount));
       }},
      {"a bounding volume escape past the tree",
       [](SavedMesh& m) { m.set<int>(0, m.layout(0).bv_tree + offsetof(dtBVNode, i), -(m.header(0).bvNodeCount + 1)); }},
      {"a bounding volume leaf past the polygons",
       [](SavedMesh& m) {
         const dtMeshHeader h = m.header(0);
         for (int i = 0; i < h.bvNodeCount; ++i) {
           const size_t at = m.layout(0).bv_tree + i * sizeof(dtBVNode) + offsetof(dtBVNode, i);
           // A value of zero or more marks a leaf and is a polygon's index; negative values are
           // escape offsets for skipping a branch. The loop changes the first leaf it meets.
           if (m.get<int>(0, at) >= 0) {
             m.set<int>(0, at, h.polyCount);
             return;
           }
         }
       }},
      {"a vertex that is not a number",
       [](SavedMesh& m) { m.set(0, m.layout(0).verts, std::numeric_limits<float>::quiet_NaN()); }},
      {"more polygons than the data holds",
       [](SavedMesh& m) {
         dtMeshHeader h = m.header(0);
         ++h.polyCount;
         // Raised together with the polygon count, so the two still agree and the fault lies in
         // the length of the data.
         ++h.detailMeshCount;
         m.set_header(0, h);
       }},
      {"no links",
       [](SavedMesh& m) {
         dtMeshHeader h = m.header(0);
         // Detour strings the link slots into a free list when a tile is added, which takes at
         // least one slot.
         h.maxLinkCount = 0;
         m.set_header(0, h);
       }},
      {"negative counts",
       [](SavedMesh& m) {
         dtMeshHeader h = m.header(0);
         // Turned into an unsigned size, a negative count would become a huge one, so it has to be
         // refused before any offsets are worked out from it.
         h.vertCount = -3;
         m.set_header(0, h);
       }},
      {"another Detour version",
       [](SavedMesh& m) {
         dtMeshHeader h = m.header(0);
         ++h.version;
         m.set_header(0, h);
       }},
      {"two tiles at one place",
       [](SavedMesh& m) {
         dtMeshHeader second = m.header(1);
         // Gives the second tile the grid place of the first, while its polygons and vertices stay
         // sound.
         second.x = m.header(0).x;
         second.y = m.header(0).y;
         m.set_header(1, second);
       }},
      {"a tile size past the end",
       [](SavedMesh& m) { put_u32(m.file, m.tile_at(0) - 4, static_cast<uint32_t>(m.file.size())); }},
      {"one tile more counted than written",
       [](SavedMesh& m) {
         uint32_t count;
         std::memcpy(&count, m.file.data() + kTileCountAt, 4);
         // The count is part of the payload, so after resealing only the missing tile itself can
         // give this away.
         put_u32(m.file, kTileCountAt, count + 1);
       }},
  };
  const Bytes good = file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored before each case, because the damage functions read offsets from the file and need
    // a sound one.
    file = good;
    c.damage(*this);
    // Guards the table: a case that wrote back the value already there would prove nothing.
    ASSERT_NE(file, good) << "the case changed nothing";
    // Makes the checksum fit the damaged payload, so the refusal has to come from the checks on
    // the tile data.
    reseal(file);
    engine::NavBuildStats loaded;
    std::string why;
    EXPECT_FALSE(engine::load_nav_mesh(file, key, loaded, why));
    EXPECT_FALSE(why.empty());
    // Confirms that the reseal worked and the reason given is another one.
    EXPECT_EQ(why.find("checksum"), std::string::npos) << why;
    EXPECT_EQ(loaded.polygons, 0) << "no stats of a mesh not loaded";
  }
}

// --- a cache folder that cannot be written -----------------------------------------

TEST_F(NavCache, UnwritableCacheFolderStillBuildsAndLogs) {
  struct Case {
    const char* name;
    // Puts something in the way inside an emptied cache folder; it gets the test so that it can
    // use its helpers.
    std::function<void(NavCache&)> block;
  };
  const Case cases[] = {
      {"the folder is a file", [](NavCache& t) { test_support::write_file(t.cache_dir(), "x"); }},
      {"a file where the mesh folder goes",
       [](NavCache& t) {
         // The cache folder itself is fine here; only the name of the mesh folder is taken, by a
         // file.
         fs::create_directories(t.cache_dir());
         test_support::write_file(t.cache_dir() / engine::kNavMeshCacheArea, "x");
       }},
      {"a folder where the mesh file goes",
       [](NavCache& t) {
         // The file's name is not known beforehand, so a real build is made to learn it. The same
         // scene and settings then lead the next build to the same path.
         const fs::path file = t.first_build();
         fs::remove(file);
         fs::create_directories(file);
         // With something inside, the folder cannot be cleared away by a plain remove.
         test_support::write_file(file / "inside", "x");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Also takes away the plain file that the first case left under this name. first_build() needs
    // the cache empty, as it expects exactly one file.
    fs::remove_all(cache_dir(), ec);
    c.block(*this);
    // Comes after the blocking step, because the last case builds once itself and logs that.
    w.world.log().clear();
    auto built = build_again();
    EXPECT_TRUE(built->has_mesh());
    EXPECT_FALSE(built->last_build_from_cache());
    EXPECT_EQ(w.world.log().count_containing("polygons (built)"), 1u);
    // A failed write shows up as one log line, while the mesh stays usable.
    EXPECT_EQ(w.world.log().count_containing("navigation mesh: not kept in the cache"), 1u);
    std::vector<Vec3> corners;
    EXPECT_EQ(built->find_path({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, corners), PathStatus::Complete);
  }
}

TEST_F(NavCache, WorldWithoutACacheFolderKeepsNothing) {
  // Replaces the cache the fixture set with one that has no folder.
  w.world.set_disk_cache(engine::DiskCache());
  ASSERT_TRUE(nav.build(w.world));
  EXPECT_EQ(w.world.log().count_containing("polygons (built)"), 1u);
  EXPECT_FALSE(fs::exists(cache_dir()));
  // With nothing on disk, a second system has to build the same scene again.
  EXPECT_FALSE(build_again()->last_build_from_cache());
}

}  // namespace
}  // namespace rh_test
