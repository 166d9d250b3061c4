#include "engine/render/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadius = 0.5f;

uint32_t index_of(size_t i) { return static_cast<uint32_t>(i); }

// Segments around the axis of a round mesh at a detail level; rings are half.
int segments_at(int detail) { return 32 >> detail; }

// The unit direction around the y axis at `angle`, 0 along +z, turning toward +x.
Vec3 around(float angle) { return Vec3(std::sin(angle), 0.f, std::cos(angle)); }

void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// Rows of rings running down the y axis, joined into bands. A row is a
// circle at `y` of `radius`, its normals `normal_y` up and the rest outward;
// a row of radius 0 is a pole and its bands get one triangle per segment.
struct Row {
  float y;
  float radius;
  float normal_y;  // y of the unit normal; the horizontal part follows
  float v;
};

void add_rows(MeshData& m, const std::vector<Row>& rows, int segments) {
  const size_t first = m.vertices.size();
  const size_t per_row = static_cast<size_t>(segments) + 1;
  for (const Row& row : rows) {
    const float horizontal = std::sqrt(std::max(0.f, 1.f - row.normal_y * row.normal_y));
    for (int j = 0; j <= segments; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 out = around(u * 2.f * kPi);
      m.vertices.push_back({out * row.radius + Vec3(0.f, row.y, 0.f), out * horizontal + Vec3(0.f, row.normal_y, 0.f),
                            Vec2(u, row.v)});
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    for (size_t j = 0; j < static_cast<size_t>(segments); ++j) {
      const uint32_t a = index_of(first + r * per_row + j), b = a + 1;
      const uint32_t d = index_of(first + (r + 1) * per_row + j), c = d + 1;
      // Toward a pole the band's other triangle has no area: leave it out.
      if (rows[r + 1].radius > 0.f) add_triangle(m, a, d, c);
      if (rows[r].radius > 0.f) add_triangle(m, a, c, b);
    }
  }
}

// A flat disc facing up (+y) or down at `y`.
void add_cap(MeshData& m, float y, bool up, int segments) {
  const Vec3 normal(0.f, up ? 1.f : -1.f, 0.f);
  const uint32_t centre = index_of(m.vertices.size());
  m.vertices.push_back({Vec3(0.f, y, 0.f), normal, Vec2(0.5f)});
  for (int j = 0; j <= segments; ++j) {
    const Vec3 out = around(static_cast<float>(j) / static_cast<float>(segments) * 2.f * kPi);
    m.vertices.push_back({out * kRadius + Vec3(0.f, y, 0.f), normal, Vec2(0.5f + out.x * 0.5f, 0.5f + out.z * 0.5f)});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    const uint32_t p = centre + 1 + j;
    if (up) add_triangle(m, centre, p, p + 1);
    else add_triangle(m, centre, p + 1, p);
  }
}

}  // namespace

int builtin_mesh_kind(std::string_view name) {
  static constexpr std::array<std::string_view, kBuiltinMeshCount> kNames{"box", "sphere", "cylinder",
                                                                          "capsule", "cone", "plane"};
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}

MeshData make_builtin_mesh(BuiltinMesh kind, int detail) {
  const int halvings = std::clamp(detail, 0, kMeshDetailLevels - 1);
  const int segments = segments_at(halvings), rings = segments / 2;
  switch (kind) {
    case BuiltinMesh::Box: return make_box();
    case BuiltinMesh::Sphere: return make_sphere(segments, rings);
    case BuiltinMesh::Cylinder: return make_cylinder(segments);
    case BuiltinMesh::Capsule: return make_capsule(segments, rings);
    case BuiltinMesh::Cone: return make_cone(segments);
    case BuiltinMesh::Plane: return make_plane();
  }
  return {};
}

int mesh_detail_for(float radius_px) {
  // A circle of radius r drawn with n segments strays r (1 - cos(pi / n))
  // inside its round shape at the middle of each segment.
  int level = kMeshDetailLevels - 1;
  while (level > 0 && radius_px * (1.f - std::cos(kPi / static_cast<float>(segments_at(level)))) >= 0.5f) --level;
  return level;
}
MeshData make_box() {
  // Per face: the normal n and two edge directions with cross(u, v) = n.
  struct Face {
    Vec3 n, u, v;
  };
  static constexpr std::array<Face, 6> kFaces{{
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  }};
  static constexpr std::array<Vec2, 4> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  MeshData m;
  m.vertices.reserve(24);
  m.indices.reserve(36);
  for (const Face& f : kFaces) {
    const uint32_t first = index_of(m.vertices.size());
    for (const Vec2& c : kCorners)
      m.vertices.push_back({(f.n + f.u * (c.x * 2.f - 1.f) + f.v * (c.y * 2.f - 1.f)) * 0.5f, f.n, c});
    add_triangle(m, first, first + 1, first + 2);
    add_triangle(m, first, first + 2, first + 3);
  }
  return m;
}

MeshData make_sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    const float theta = static_cast<float>(i) / static_cast<float>(rings) * kPi;  // 0 at the top
    const bool pole = i == 0 || i == rings;
    rows.push_back({kRadius * std::cos(theta), pole ? 0.f : kRadius * std::sin(theta), std::cos(theta),
                    1.f - static_cast<float>(i) / static_cast<float>(rings)});
  }
  MeshData m;
  add_rows(m, rows, segments);
  return m;
}

MeshData make_capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings + (rings & 1), 2);
  const int half = rings / 2;
  constexpr float kHalfBody = 0.5f;  // the straight part runs from -0.5 to 0.5, the caps add the radius
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    const float theta = static_cast<float>(i) / static_cast<float>(rings) * kPi;
    const bool pole = i == 0 || i == rings;
    const float radius = pole ? 0.f : kRadius * std::sin(theta);
    const float normal_y = i == half ? 0.f : std::cos(theta);
    const float y = kRadius * normal_y;
    // The equator twice: once for the top cap, once for the bottom, with the body between.
    if (i <= half) rows.push_back({y + kHalfBody, radius, normal_y, 0.f});
    if (i >= half) rows.push_back({y - kHalfBody, radius, normal_y, 0.f});
  }
  for (Row& row : rows) row.v = (row.y + 1.f) * 0.5f;
  MeshData m;
  add_rows(m, rows, segments);
  return m;
}

MeshData make_cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  add_rows(m, {{1.f, kRadius, 0.f, 1.f}, {-1.f, kRadius, 0.f, 0.f}}, segments);
  add_cap(m, 1.f, true, segments);
  add_cap(m, -1.f, false, segments);
  return m;
}

MeshData make_cone(int segments) {
  segments = std::max(segments, 3);
  constexpr float kHeight = 1.f;
  MeshData m;
  // The side's normal leans up by the slope: (height * out, radius), normalised.
  const float len = std::sqrt(kHeight * kHeight + kRadius * kRadius);
  const float up = kRadius / len, outward = kHeight / len;
  const uint32_t base = index_of(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    const Vec3 out = around(u * 2.f * kPi);
    m.vertices.push_back({out * kRadius + Vec3(0.f, -0.5f, 0.f), out * outward + Vec3(0.f, up, 0.f), Vec2(u, 0.f)});
  }
  // One tip vertex per segment, its normal halfway round, so the shading is smooth.
  const uint32_t tips = index_of(m.vertices.size());
  for (int j = 0; j < segments; ++j) {
    const float u = (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
    const Vec3 out = around(u * 2.f * kPi);
    m.vertices.push_back({Vec3(0.f, 0.5f, 0.f), out * outward + Vec3(0.f, up, 0.f), Vec2(u, 1.f)});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) add_triangle(m, tips + j, base + j, base + j + 1);
  add_cap(m, -0.5f, false, segments);
  return m;
}

MeshData make_plane(int cells) {
  cells = std::max(cells, 1);
  constexpr float kSize = 10.f;
  MeshData m;
  const uint32_t per_row = static_cast<uint32_t>(cells) + 1;
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const Vec2 uv(static_cast<float>(i) / static_cast<float>(cells), static_cast<float>(j) / static_cast<float>(cells));
      m.vertices.push_back({Vec3((uv.x - 0.5f) * kSize, 0.f, (uv.y - 0.5f) * kSize), Vec3(0.f, 1.f, 0.f), uv});
    }
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
      const uint32_t a = j * per_row + i, b = a + 1, d = a + per_row, c = d + 1;
      add_triangle(m, a, c, b);
      add_triangle(m, a, d, c);
    }
  }
  return m;
}

}  // namespace engine
