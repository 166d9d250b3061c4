#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/mesh_data.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

struct MeshCase {
  std::string name;
  BuiltinMesh kind;
  size_t vertices;
  size_t indices;
  Vec3 min, max;  // bounds, metres
};

// Counts for the default tessellation (32 segments, 16 rings, 10 plane cells).
const MeshCase kMeshes[] = {
    {"box", BuiltinMesh::Box, 24, 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    // (rings + 1) rows of (segments + 1); the pole bands have one triangle per segment.
    {"sphere", BuiltinMesh::Sphere, 17 * 33, 6 * 32 * 15, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    // The sphere's rows with the equator twice, the straight body between.
    {"capsule", BuiltinMesh::Capsule, 18 * 33, 6 * 32 * 16, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    // Side: two rows; each cap: a centre and a row.
    {"cylinder", BuiltinMesh::Cylinder, 2 * 33 + 2 * 34, 12 * 32, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    // Side: a base row and one tip per segment; base cap: a centre and a row.
    {"cone", BuiltinMesh::Cone, 33 + 32 + 34, 6 * 32, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", BuiltinMesh::Plane, 11 * 11, 6 * 100, {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}},
};

void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

class BuiltinMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BuiltinMeshTest, HasTheExpectedCountsAndBounds) {
  const MeshCase& c = GetParam();
  EXPECT_EQ(builtin_mesh_kind(c.name), static_cast<int>(c.kind));
  const MeshData m = make_builtin_mesh(c.kind);
  EXPECT_EQ(m.vertices.size(), c.vertices);
  EXPECT_EQ(m.indices.size(), c.indices);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
  }
}

TEST_P(BuiltinMeshTest, NormalsAreUnitAndTrianglesFaceThem) {
  const MeshData m = make_builtin_mesh(GetParam().kind);
  for (size_t i = 0; i < m.vertices.size(); ++i)
    ASSERT_NEAR(glm::length(m.vertices[i].normal), 1.f, 1e-4f) << "vertex " << i;
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) ASSERT_LT(m.indices[t + k], m.vertices.size()) << "triangle " << t / 3;
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3 << " has no area";
    // Wound so cross(b - a, c - a) points the way the surface faces (mesh_data.h).
    const Vec3 shading = a.normal + b.normal + c.normal;
    ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(shading)), 0.2f) << "triangle " << t / 3 << " is inside out";
  }
}

TEST_P(BuiltinMeshTest, ClosedMeshesHaveTheirNormalsPointingOutward) {
  const MeshCase& c = GetParam();
  if (c.kind == BuiltinMesh::Plane) GTEST_SKIP() << "a plane has no inside";
  const MeshData m = make_builtin_mesh(c.kind);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const MeshVertex& v = m.vertices[i];
    // Away from the centre (the axis for the round sides): never toward it.
    EXPECT_GE(glm::dot(v.normal, v.position), -1e-5f) << "vertex " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, BuiltinMeshTest, ::testing::ValuesIn(kMeshes), rh_test::CaseName());

TEST(BuiltinMeshNames, AnyOtherNameIsNoBuiltinMesh) {
  EXPECT_EQ(builtin_mesh_kind("Box"), -1);
  EXPECT_EQ(builtin_mesh_kind(""), -1);
  EXPECT_EQ(builtin_mesh_kind("quad"), -1);
}

TEST(BuiltinMeshShapes, SphereAndCapsuleVerticesLieOnTheirSurfaces) {
  for (const MeshVertex& v : make_sphere().vertices) ASSERT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
  // A capsule: within 0.5 m of the segment from y = -0.5 to y = 0.5, along the normal.
  for (const MeshVertex& v : make_capsule().vertices) {
    const Vec3 spine(0.f, std::clamp(v.position.y, -0.5f, 0.5f), 0.f);
    ASSERT_NEAR(glm::length(v.position - spine), 0.5f, 1e-4f);
    ASSERT_NEAR(glm::dot(glm::normalize(v.position - spine), v.normal), 1.f, 1e-3f);
  }
}

TEST(BuiltinMeshDetail, CoarserLevelsHaveFewerTrianglesAndTheSameBounds) {
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const bool round = c.kind != BuiltinMesh::Box && c.kind != BuiltinMesh::Plane;
    size_t finer = make_builtin_mesh(c.kind, 0).indices.size();
    for (int level = 1; level < kMeshDetailLevels; ++level) {
      const MeshData m = make_builtin_mesh(c.kind, level);
      if (round) {
        EXPECT_LT(m.indices.size(), finer) << "level " << level;
      } else {
        EXPECT_EQ(m.indices.size(), finer) << "level " << level;
      }
      finer = m.indices.size();
      float reach = 0.f;  // the mesh's farthest point from its centre stays put
      for (const MeshVertex& v : m.vertices) reach = std::max(reach, glm::length(v.position));
      float full = 0.f;
      for (const MeshVertex& v : make_builtin_mesh(c.kind, 0).vertices) full = std::max(full, glm::length(v.position));
      EXPECT_NEAR(reach, full, 1e-4f) << "level " << level;
    }
  }
}

TEST(BuiltinMeshDetail, TheLevelForASizeIsTheCoarsestWithinHalfAPixel) {
  // Segments around the axis at each level, and how far a circle of r pixels
  // drawn with them strays inside.
  auto strays = [](int level, float r) { return r * (1.f - std::cos(3.14159265f / static_cast<float>(32 >> level))); };
  for (float r : {0.f, 1.f, 6.f, 6.4f, 6.6f, 12.f, 25.f, 26.f, 40.f, 100.f}) {
    SCOPED_TRACE(r);
    const int level = mesh_detail_for(r);
    ASSERT_GE(level, 0);
    ASSERT_LT(level, kMeshDetailLevels);
    if (level > 0) {
      EXPECT_LT(strays(level, r), 0.5f);
    }
    if (level + 1 < kMeshDetailLevels) {
      EXPECT_GE(strays(level + 1, r), 0.5f) << "a coarser level would do";
    }
  }
}

}  // namespace
}  // namespace engine
