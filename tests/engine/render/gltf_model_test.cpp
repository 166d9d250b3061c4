// glTF models: read from files the tests write (no GL), flattened into the
// engine's frame with their nodes' transforms, named in the asset catalogue
// and drawn through the frame's gather.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_data.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_types.h"
#include "tests/engine/render/gltf_fixture.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using gltf_test::GltfFixture;

// A triangle facing +z in glTF (counter-clockwise seen from +z): its
// accessors, POSITION 0, NORMAL 1, TEXCOORD_0 2, indices 3.
GltfFixture triangle_buffers(const std::vector<uint16_t>& indices = {0, 1, 2}) {
  // Accessors are numbered in the order they are added, so these four calls must keep their order:
  // kTrianglePrimitive and the documents below name them by number.
  GltfFixture g;
  g.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
  g.floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  g.floats({0, 0, 1, 0, 0, 1}, "VEC2");
  g.indices(indices);
  return g;
}
// It names material 0, so a document using it needs at least one material; tests that don't care
// about the look write "materials": [{}].
constexpr const char* kTrianglePrimitive =
    R"({"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0})";

// A 2 x 2 PNG: red at the top left, blue elsewhere, as a data URI.
std::string png_uri() {
  const unsigned char rgba[16] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  std::string png;
  // The encoder hands its output to the callback, which appends it to the string passed through as
  // `out`. The last argument is the length of a row: 2 pixels of 4 bytes.
  stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                         &png, 2, 2, 4, rgba, 8);
  return "data:image/png;base64," + gltf_test::base64(png);
}

// The face's direction comes from the order of its indices alone, not from the stored normals, so
// the two can be checked against each other. For the mirrored triangle read as 0, 2, 1 the edges
// are (0, 1, 0) and (-1, 0, 0), whose cross product is (0, 0, 1). In the order 0, 1, 2 it would be
// (0, 0, -1).
Vec3 facing(const ModelData& m, size_t first_index) {
  const auto& v = m.mesh.vertices;
  const auto& i = m.mesh.indices;
  const Vec3 a = v[i[first_index]].position, b = v[i[first_index + 1]].position, c = v[i[first_index + 2]].position;
  return glm::normalize(glm::cross(b - a, c - a));
}

// Compares by distance, so one small tolerance covers all three axes, and prints both vectors when
// it fails.
void expect_near(const Vec3& got, const Vec3& want, const std::string& what) {
  EXPECT_NEAR(glm::distance(got, want), 0.f, 1e-5f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z
                                                    << "), want (" << want.x << ", " << want.y << ", " << want.z << ")";
}

// Googletest builds a new fixture for each test, so each has its own folder. The same folder is
// the content root passed to the loader.
class GltfModelTest : public ::testing::Test {
 protected:
  fs::path file(const char* name) const { return dir.path() / name; }
  ContentRoot root() const { return ContentRoot(dir.path()); }
  test_support::TempDir dir;
};

TEST_F(GltfModelTest, ReadsATriangleIntoTheEngineFrameWithItsLook) {
  triangle_buffers().write(file("tri.gltf"), std::string(R"(
    "images": [{"uri": ")") + png_uri() + R"("}], "textures": [{"source": 0}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 0.75], "baseColorTexture": {"index": 0}}}],
    "meshes": [{"primitives": [)" + kTrianglePrimitive + R"(]}],
    "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0)");
  ModelData m;
  std::string error;
  ASSERT_TRUE(load_gltf_model(file("tri.gltf"), root(), m, error)) << error;
  ASSERT_EQ(m.mesh.vertices.size(), 3u);
  ASSERT_EQ(m.mesh.indices.size(), 3u);
  // x mirrors into the left-handed frame; the triangle still faces +z.
  expect_near(m.mesh.vertices[1].position, Vec3(-1.f, 0.f, 0.f), "the second corner");
  expect_near(m.mesh.vertices[2].position, Vec3(0.f, 1.f, 0.f), "the third corner");
  expect_near(m.mesh.vertices[0].normal, Vec3(0.f, 0.f, 1.f), "the normal");
  // The normals could be right while the index order is wrong, so the winding is checked by
  // itself.
  expect_near(facing(m, 0), Vec3(0.f, 0.f, 1.f), "the winding");
  EXPECT_EQ(m.mesh.vertices[1].uv, Vec2(1.f, 0.f));
  // The radius is measured from the model's origin: both outer corners lie 1 away from it.
  EXPECT_FLOAT_EQ(m.radius_m, 1.f);

  ASSERT_EQ(m.surfaces.size(), 1u);
  EXPECT_EQ(m.surfaces[0].base_color, Vec4(1.f, 0.5f, 0.25f, 0.75f));
  // This and the size checks below stop the test before it indexes an image or a row that isn't
  // there.
  ASSERT_EQ(m.surfaces[0].image, 0);
  ASSERT_EQ(m.images.size(), 1u);
  const ModelImage& image = m.images[0];
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.rgba.size(), 16u);
  // Eight bytes are the top row's two pixels, red then blue. Rows read upside down would begin
  // with blue.
  EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 8),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}))
      << "the picture's top row first";
}

TEST_F(GltfModelTest, ABinaryFileReadsAsItsTextTwin) {
  // One text serves both files, so they differ only in where the buffer's bytes are kept: base64
  // in the .gltf, the binary chunk in the .glb. The translation makes sure the nodes are read in
  // both.
  const std::string rest = std::string(R"("meshes": [{"primitives": [)") + kTrianglePrimitive +
                           R"(]}], "materials": [{}], "nodes": [{"mesh": 0, "translation": [0, 1, 0]}], "scenes": [{"nodes": [0]}])";
  triangle_buffers().write(file("tri.gltf"), rest);
  triangle_buffers().write_glb(file("tri.glb"), rest);
  ModelData text, binary;
  std::string error;
  ASSERT_TRUE(load_gltf_model(file("tri.gltf"), root(), text, error)) << error;
  ASSERT_TRUE(load_gltf_model(file("tri.glb"), root(), binary, error)) << error;
  // The loop below indexes both models by the same number, so the counts must match first.
  ASSERT_EQ(binary.mesh.vertices.size(), text.mesh.vertices.size());
  for (size_t i = 0; i < text.mesh.vertices.size(); ++i)
    expect_near(binary.mesh.vertices[i].position, text.mesh.vertices[i].position, "corner " + std::to_string(i));
  EXPECT_EQ(binary.mesh.indices, text.mesh.indices);
}

TEST_F(GltfModelTest, NodeTransformsPlaceEachCornerAndKeepTheFrontOut) {
  struct Case {
    const char* name;
    const char* nodes;    // node 0 is the scene's root; the triangle is mesh 0
    Vec3 second_corner;   // (1, 0, 0) in the mesh, in the engine's frame
    Vec3 front;           // which way the triangle faces
  };
  // Each corner is placed by its nodes first and then has its x negated. The scale takes (1, 0, 0)
  // to (2, 0, 0), then to -2. The turn about y takes it to (0, 0, -1), and the front from +z to
  // +x, then to -x. The matrix is stored column by column, so its last four numbers hold the move:
  // 1 + 5 = 6, then -6. The parent's move applies after the child's scale, so y is 1 and not 3.
  const Case cases[] = {
      {"no transform", R"([{"mesh": 0}])", {-1, 0, 0}, {0, 0, 1}},
      {"a translation", R"([{"mesh": 0, "translation": [1, 2, 3]}])", {-2, 2, 3}, {0, 0, 1}},
      {"a scale", R"([{"mesh": 0, "scale": [2, 3, 4]}])", {-2, 0, 0}, {0, 0, 1}},
      {"a quarter turn about y", R"([{"mesh": 0, "rotation": [0, 0.70710678, 0, 0.70710678]}])", {0, 0, -1}, {-1, 0, 0}},
      {"a matrix", R"([{"mesh": 0, "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1]}])", {-6, 0, 0}, {0, 0, 1}},
      {"a parent's move and a child's scale", R"([{"translation": [0, 1, 0], "children": [1]}, {"mesh": 0, "scale": [3, 3, 3]}])",
       {-3, 1, 0}, {0, 0, 1}},
      {"a mirroring node", R"([{"mesh": 0, "scale": [-1, 1, 1]}])", {1, 0, 0}, {0, 0, 1}},
  };
  // The mirroring node is the case to watch when changing the winding. Its mirror and the one into
  // the engine's frame cancel out, so the indices must keep the file's order; swapping two of them
  // for every node would turn this triangle's front inward.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    triangle_buffers().write(file("t.gltf"), std::string(R"("meshes": [{"primitives": [)") + kTrianglePrimitive +
                                                 R"(]}], "materials": [{}], "nodes": )" + c.nodes +
                                                 R"(, "scenes": [{"nodes": [0]}])");
    ModelData m;
    std::string error;
    ASSERT_TRUE(load_gltf_model(file("t.gltf"), root(), m, error)) << error;
    expect_near(m.mesh.vertices[1].position, c.second_corner, "the second corner");
    expect_near(m.mesh.vertices[0].normal, c.front, "the normal");
    expect_near(facing(m, 0), c.front, "the winding");
  }
}

TEST_F(GltfModelTest, EveryPrimitiveOfEveryShownNodeIsFlattenedIntoOneMesh) {
  // Mesh 0 has two primitives, one with a material; node 0 shows it, and so
  // does its child 1, moved up. Node 2 is in no scene.
  triangle_buffers().write(file("two.gltf"), std::string(R"(
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
    "meshes": [{"primitives": [)") + kTrianglePrimitive +
                                                 R"(, {"attributes": {"POSITION": 0}, "indices": 3}]}],
    "nodes": [{"mesh": 0, "children": [1]}, {"mesh": 0, "translation": [0, 2, 0]}, {"mesh": 0}],
    "scenes": [{"nodes": [0]}])");
  ModelData m;
  std::string error;
  ASSERT_TRUE(load_gltf_model(file("two.gltf"), root(), m, error)) << error;
  // Two primitives shown by two nodes give four surfaces of three vertices each. Node 2 would make
  // it six if the loader walked all nodes and not just the scene's.
  ASSERT_EQ(m.surfaces.size(), 4u);
  EXPECT_EQ(m.mesh.vertices.size(), 12u);
  for (size_t i = 0; i < m.surfaces.size(); ++i) {
    // The surfaces lie one after another in the shared index list, with no gaps: they start at 0,
    // 3, 6 and 9.
    EXPECT_EQ(m.surfaces[i].first_index, 3 * i);
    EXPECT_EQ(m.surfaces[i].index_count, 3u);
    // The odd surfaces come from the primitive without a material, which is drawn in plain white.
    EXPECT_EQ(m.surfaces[i].base_color, i % 2 ? Vec4(1.f) : Vec4(1.f, 0.f, 0.f, 1.f)) << "surface " << i;
  }
  // Indices 6 to 8 belong to the third surface, the child's first primitive. The file's 0, 1, 2 is
  // moved up by the six vertices before it, and its last two are swapped for the mirrored x.
  const std::vector<uint32_t> third(m.mesh.indices.begin() + 6, m.mesh.indices.begin() + 9);
  EXPECT_EQ(third, (std::vector<uint32_t>{6, 8, 7})) << "each primitive's indices point at its own vertices, rewound";
  expect_near(m.mesh.vertices[6].position, Vec3(0.f, 2.f, 0.f), "the child's copy is moved up");
  expect_near(m.mesh.vertices[3].normal, Vec3(0.f, 0.f, 1.f), "a primitive without normals gets its faces'");
  // The farthest point is the child's third corner: (0, 1, 0) moved up by 2 is (0, 3, 0).
  EXPECT_FLOAT_EQ(m.radius_m, 3.f);
}

TEST_F(GltfModelTest, FilesThatCannotBeModelsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;  // nothing written: a missing file
    const char* reason;                          // part of the error
  };
  // Starts with a comma because it is appended to a document's "meshes". The case of the node that
  // holds itself writes its own nodes instead.
  const std::string scene = R"(, "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}])";
  const Case cases[] = {
      {"a missing file", [](const fs::path&) {}, "no such file"},
      {"not JSON", [](const fs::path& f) { std::ofstream(f) << "{ \"asset\": [ this is not json"; }, ""},
      {"an accessor longer than its buffer",
       [&](const fs::path& f) {
         // Only the claimed count changes: 100 positions of 12 bytes need 1200, while the whole
         // buffer holds 102.
         GltfFixture g = triangle_buffers();
         g.set_count(0, 100);
         g.write(f, std::string(R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}])") + scene);
       },
       "reaches past the end of its buffer"},
      {"an index past the vertices",
       [&](const fs::path& f) {
         triangle_buffers({0, 1, 7}).write(f, std::string(R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 3}]}])") + scene);
       },
       "index 7 is past its 3 vertices"},
      {"positions that are not vectors of three",
       [&](const fs::path& f) {
         // Accessor 2 holds the texture coordinates, which are VEC2.
         triangle_buffers().write(f, std::string(R"("meshes": [{"primitives": [{"attributes": {"POSITION": 2}}]}])") + scene);
       },
       "has 2 components, not 3"},
      {"only points",
       [&](const fs::path& f) {
         // Mode 0 is glTF's number for points; a primitive that gives no mode is made of
         // triangles.
         triangle_buffers().write(f, std::string(R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "mode": 0}]}])") + scene);
       },
       "no triangles to draw"},
      {"a node that holds itself",
       [&](const fs::path& f) {
         triangle_buffers().write(f, R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
             "nodes": [{"mesh": 0, "children": [0]}], "scenes": [{"nodes": [0]}])");
       },
       "its own ancestor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path f = file("case.gltf");
    // All cases write to the same name, so the file of the case before has to go; otherwise a case
    // that writes nothing would read it. Removing a file that isn't there is no error.
    fs::remove(f);
    c.write(f);
    ModelData m;
    std::string error;
    EXPECT_FALSE(load_gltf_model(f, root(), m, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The catalogue puts this text after its own file and line in a single problem, so a line
    // break would split the report.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // A refused file must leave no triangles behind that a caller could draw.
    EXPECT_TRUE(m.mesh.indices.empty());
  }
}

TEST_F(GltfModelTest, TheShippedModelsReadAndEveryTriangleWindsAsItsNormalsFace) {
  // Counted so that an empty folder, or one whose files have other extensions, fails at the end
  // and does not pass with nothing checked.
  int models = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(RH_CONTENT_DIR) / "models")) {
    if (entry.path().extension() != ".gltf" && entry.path().extension() != ".glb") continue;
    ++models;
    SCOPED_TRACE(entry.path().filename().string());
    ModelData m;
    std::string error;
    ASSERT_TRUE(load_gltf_model(entry.path(), ContentRoot(RH_CONTENT_DIR), m, error)) << error;
    size_t inward = 0;
    for (size_t t = 0; t < m.mesh.indices.size(); t += 3) {
      const auto& v = m.mesh.vertices;
      // Only the sign of the dot product matters, so the three normals are added without being
      // averaged. A face at right angles to their sum counts as inward too.
      const Vec3 normals = v[m.mesh.indices[t]].normal + v[m.mesh.indices[t + 1]].normal + v[m.mesh.indices[t + 2]].normal;
      if (glm::dot(facing(m, t), normals) <= 0.f) ++inward;
    }
    EXPECT_EQ(inward, 0u) << "of " << m.mesh.indices.size() / 3 << " triangles";
  }
  EXPECT_GE(models, 1) << "content/models holds the models tools/make_gltf_sample.py writes";
}

// A content root whose catalogue names a good, a missing and a broken model.
class ModelCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "assets");
    fs::create_directories(root() / "models");
    // The two primitives take different paths when drawn: the first is textured and opaque, the
    // second has no texture and an alpha of 0.5.
    triangle_buffers().write(root() / "models" / "two.gltf", std::string(R"(
      "images": [{"uri": ")") + png_uri() + R"("}], "textures": [{"source": 0}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1], "baseColorTexture": {"index": 0}}},
                    {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 0.5]}}],
      "meshes": [{"primitives": [)" + kTrianglePrimitive + R"(, {"attributes": {"POSITION": 0}, "indices": 3, "material": 1}]}],
      "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}])");
    std::ofstream(root() / "models" / "broken.gltf") << "not a model";
    std::ofstream(root() / "assets" / "assets.yaml") << R"(model:
  two: {file: ../models/two.gltf}
  gone: {file: ../models/gone.gltf}
  broken: {file: ../models/broken.gltf}
  nofile: {}
material:
  Flat: {color: [0, 1, 0, 1], keywords: [UNLIT]}
)";
  }
  fs::path root() const { return dir.path() / "content"; }
  // Problems name the catalogue from the content folder on, without the temporary path before it,
  // so the expected text is the same on every run.
  std::string label() const { return "content/assets/assets.yaml"; }
  static std::vector<std::string> lines(const Problems& problems) {
    std::vector<std::string> out;
    for (const Problem& p : problems) out.push_back(p.to_string());
    return out;
  }

  test_support::TempDir dir;
};

TEST_F(ModelCatalogueTest, LoadsTheGoodModelsAndReportsTheOthersWithTheirLines) {
  RenderAssets assets;
  const std::vector<std::string> found = lines(assets.load(root()));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], label() + ":3: no asset file '../models/gone.gltf'");
  // Only the start is compared, since the rest is the glTF reader's own reason.
  EXPECT_EQ(found[1].rfind(label() + ":4: model 'broken': '../models/broken.gltf': ", 0), 0u) << found[1];
  EXPECT_EQ(found[2], label() + ":5: model 'nofile' needs a file: a .gltf or .glb path");
  // One bad entry must not stop the others from loading, and a name that failed gives -1 like one
  // the catalogue never had.
  ASSERT_GE(assets.model_index("two"), 0);
  EXPECT_EQ(assets.model_at(static_cast<size_t>(assets.model_index("two"))).surfaces.size(), 2u);
  for (const char* name : {"gone", "broken", "nofile"}) EXPECT_EQ(assets.model_index(name), -1) << name;

  // The content check reports what the game logs when it reads the catalogue.
  EXPECT_EQ(lines(check_render_assets(root())), found);
}

TEST_F(ModelCatalogueTest, ARendererNamingAModelDrawsEachSurfaceLikeABuiltInMesh) {
  register_engine_types();
  register_render_types();
  RenderAssets assets;
  assets.load(root());
  rh_test::TestWorld w;
  const Problems problems = w.load(R"(
objects:
  - {name: Own, components: [{type: MeshRenderer, mesh: "model:two", color: [0.5, 1, 1, 1]}]}
  - {name: Covered, components: [{type: MeshRenderer, mesh: "model:two", cast_shadows: false}]}
  - {name: Unknown, components: [{type: MeshRenderer, mesh: "model:nope"}]}
  - {name: Typo, components: [{type: MeshRenderer, mesh: "modeltwo"}]}
)");
  // Only the name without the "model:" prefix is a problem at load. "model:nope" has the right
  // form and passes here; whether such a model exists is a matter for the catalogue, which load
  // isn't given.
  ASSERT_EQ(problems.size(), 1u) << problems.front().to_string();
  EXPECT_NE(problems[0].to_string().find("unknown mesh 'modeltwo'"), std::string::npos) << problems[0].to_string();

  w.object("Covered").get_component<MeshRenderer>()->material.name = "Flat";  // the test world has no catalogue

  RenderFrame frame;
  // The catalogue goes in here, and this is where "model:two" and "Flat" are looked up. Unknown
  // and Typo find no mesh and must add no draws, so neither is in the expected lists.
  frame.gather(w.world, &assets, 1.f);
  struct Seen {
    std::string object;
    int surface;
    uint32_t variant;
    Vec4 color;
    bool casts_shadow;
    // Lets the lists be compared as whole vectors. The colours are compared exactly, which works
    // because the products used here, such as 0.5 x 0.5, have no rounding.
    bool operator==(const Seen&) const = default;
  };
  auto seen = [](const std::vector<RenderDraw>& draws) {
    std::vector<Seen> out;
    for (const RenderDraw& d : draws) {
      // "two" is the only model that loaded, so each draw must carry index 0.
      EXPECT_EQ(d.model_index, 0);
      out.push_back({d.source->game_object().name(), d.surface, d.variant, d.color, d.casts_shadow});
    }
    // Sorted by object and then by surface, so the test doesn't depend on the order in which draws
    // are gathered.
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) {
      return a.object != b.object ? a.object < b.object : a.surface < b.surface;
    });
    return out;
  };
  const Vec4 green(0.f, 1.f, 0.f, 1.f);
  // Own's first surface is the renderer's colour times the model's: (0.5, 1, 1, 1) x (1, 0.5,
  // 0.25, 1) = (0.5, 0.5, 0.25, 1). Covered's second surface is opaque although the model gives it
  // an alpha of 0.5, because Flat's colour replaces it. Covered casts no shadow because its
  // renderer turns shadows off.
  EXPECT_EQ(seen(frame.opaque()), (std::vector<Seen>{
                                      {"Covered", 0, kMaterialUnlit, green, false},
                                      {"Covered", 1, kMaterialUnlit, green, false},
                                      {"Own", 0, kVariantTexture, {0.5f, 0.5f, 0.25f, 1.f}, true},
                                  }))
      << "a material covers every surface; without one each shows its own, tinted";
  // Here (0.5, 1, 1, 1) x (1, 1, 1, 0.5) gives an alpha of 0.5, which moves the surface to the
  // blended list. Its variant is 0 as it has no texture. One renderer can therefore have surfaces
  // in both lists.
  EXPECT_EQ(seen(frame.transparent()), (std::vector<Seen>{{"Own", 1, 0u, {0.5f, 1.f, 1.f, 0.5f}, false}}))
      << "a see-through base colour draws blended and casts no shadow";
}

}  // namespace
}  // namespace engine
