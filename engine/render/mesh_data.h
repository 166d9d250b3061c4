#pragma once
// Triangle meshes on the CPU, and the built-in ones generated in code.
//
// Triangles wind so that cross(b - a, c - a) points along the outward
// normal. The engine's frame is left-handed (y up, +z forward, +x right), so
// on screen a triangle facing the camera runs clockwise: the renderer culls
// with that front face.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0.f};  // metres
  Vec3 normal{0.f};    // unit length
  Vec2 uv{0.f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

enum class BuiltinMesh : uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane };
inline constexpr int kBuiltinMeshCount = 6;

// The built-in mesh's index in BuiltinMesh order ("box", "sphere",
// "cylinder", "capsule", "cone", "plane"); -1 for any other name.
int builtin_mesh_kind(std::string_view name);

// The round meshes come in detail levels for things small on screen: level
// 0 is the full mesh, each level after has half the segments and rings (the
// box and the plane are the same at every level). On a software renderer the
// vertices are the main thread's work, so a far tree must not cost a near one.
inline constexpr int kMeshDetailLevels = 3;
MeshData make_builtin_mesh(BuiltinMesh kind, int detail = 0);
// The coarsest level whose outline strays under half a pixel from the round
// shape for a mesh of `radius_px` pixels on screen.
int mesh_detail_for(float radius_px);

// The pieces, for their sizes see mesh_renderer.h. `segments` around the
// axis (>= 3), `rings` from pole to pole (>= 2; even for the capsule).
MeshData make_box();
MeshData make_sphere(int segments = 32, int rings = 16);
MeshData make_cylinder(int segments = 32);
MeshData make_capsule(int segments = 32, int rings = 16);
MeshData make_cone(int segments = 32);
MeshData make_plane(int cells = 10);

}  // namespace engine
