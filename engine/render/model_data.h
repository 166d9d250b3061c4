#pragma once
// Models read from glTF 2.0 files (.gltf with its buffers, or .glb), ready
// for the renderer, with no GL involved.
//
// Every triangle primitive of every mesh the default scene's nodes show is
// flattened into one MeshData, with the nodes' transforms applied; each
// primitive keeps its own range of indices and its material's base colour
// (factor and texture) as a surface. glTF's frame is right-handed (+z toward
// the viewer of its front): x is mirrored into the engine's left-handed frame
// and the triangles rewound, so a model faces +z here as it does there.
// Points and lines are left out; morph targets and skins are ignored.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/content_root.h"
#include "engine/render/mesh_data.h"

namespace engine {

// A decoded picture: rows from the top, four bytes (RGBA) a texel.
struct ModelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// One primitive's part of the model's indices and how it looks.
struct ModelSurface {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  Vec4 base_color{1.f};  // the material's base colour factor, RGBA 0..1
  int image = -1;        // its base colour texture in ModelData::images, -1 for none
};

struct ModelData {
  MeshData mesh;
  std::vector<ModelSurface> surfaces;
  std::vector<ModelImage> images;
  float radius_m = 0.f;  // from the model's origin to its farthest vertex
};

// Reads a .gltf or .glb file of the content root `root`, with the buffers
// and pictures it names beside it. False with a one-line reason in `error`
// when the file is missing, does not parse or holds data the model cannot
// use, or when it or a file it names is refused by `root` (out of it, not a
// regular file, too large): such a file is never opened.
bool load_gltf_model(const std::filesystem::path& file, const ContentRoot& root, ModelData& out, std::string& error);

}  // namespace engine
