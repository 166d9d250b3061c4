// load_gltf_model: tinygltf reads the file, this turns it into a ModelData.
// The one translation unit that compiles tinygltf (its JSON reader is the
// system's nlohmann/json); pictures are decoded by the renderer's stb_image.
// Every file tinygltf reads (the model, its buffers and pictures) goes
// through the content root's gate.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/model_data.h"

namespace engine {

namespace {

// Depth counts from 0 at a root, so a chain of 65 nodes passes and the 66th fails; this bound is
// what ends the recursion when nodes form a loop.
constexpr int kMaxNodeDepth = 64;  // deeper than any real model: a loop of children

// tinygltf's file system, confined to the content root. tinygltf looks for a
// buffer or picture beside the model, then in the working folder: only the
// first place is content, the second is never looked at.
struct ConfinedFiles {
  // Held by reference: the content root must outlive every read made through this struct.
  const ContentRoot& root;
  std::string beside;    // the model's folder and a '/', as tinygltf joins it to a URI
  std::string refused;   // why the first URI refused was, for the load's error
};

// Answers tinygltf's question whether a candidate path exists. A false makes it try its next
// folder or give up, so a refusal is also noted in `refused` for load_gltf_model to find
// afterwards.
bool confined_exists(const std::string& path, void* user) {
  auto& files = *static_cast<ConfinedFiles*>(user);
  // A candidate that does not start with the model's folder is the working-folder guess, and is
  // turned down without being recorded as a refusal.
  if (path.rfind(files.beside, 0) != 0) return false;
  ContentRoot::Refusal why;
  if (!files.root.confine(path, why).empty()) return true;
  // A missing file is tinygltf's to report ("File not found"); a refused one
  // is named as the model wrote it, and nothing is said of what is there.
  if (why != ContentRoot::Refusal::missing && files.refused.empty())
    files.refused = "'" + path.substr(files.beside.size()) + "' " + ContentRoot::describe(why);
  return false;
}

// Reads through the root's own check again instead of relying on an earlier confined_exists. `out`
// is replaced only once the whole file has been read.
bool confined_read(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* user) {
  const auto& files = *static_cast<const ConfinedFiles*>(user);
  std::string bytes;
  ContentRoot::Refusal why;
  if (!files.root.read(path, bytes, why)) {
    if (error) *error = ContentRoot::describe(why);
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}

// No '~' or '$VAR' expansion of a path written in content.
std::string as_written(const std::string& path, void*) { return path; }

// Fills the writer's place in the callback table, so that any attempt to write fails with a
// message.
bool never_write(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  if (error) *error = "models are only read";
  return false;
}

// Decodes every picture as it is read, embedded or beside the file, to RGBA.
bool decode_image(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                  const unsigned char* bytes, int size, void*) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the
  // file's own count and is not used further.
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
  if (!pixels) {
    // Appended rather than assigned, so messages already gathered during the same load are kept.
    if (error) *error += "image " + std::to_string(index) + " cannot be decoded: " + stbi_failure_reason();
    return false;
  }
  // The image is described as it now is in memory, 8 bits and 4 components, not as it was in the
  // file.
  image->width = width;
  image->height = height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The pixels are copied, width * height * 4 bytes of them (a 2 x 2 picture takes 16), so stb's
  // own block can be freed right after.
  image->image.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

// A node's transform relative to its parent: its 16-number matrix when it has one, otherwise
// translation, rotation and scale. Parts that are absent leave the identity untouched.
glm::mat4 local_matrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::mat4 m(1.f);
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;  // both are column-major
  }
  // Built as T * R * S, so a point is scaled first, then rotated, then moved; another order would
  // let the scale stretch the translation.
  glm::mat4 m(1.f);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                               static_cast<float>(node.translation[2])));
  // The quaternion's constructor takes w first, hence element 3 before 0, 1 and 2.
  if (node.rotation.size() == 4)  // glTF's order is x, y, z, w
    m *= glm::mat4_cast(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                             static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    m = glm::scale(m, Vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2])));
  return m;
}

// Walks the node tree and bakes each mesh into one vertex and index list in world space, adding
// one surface per triangle primitive. Methods return false on the first problem and leave its text
// in error_; what was already added to the output stays, so the caller has to discard it.
class Flattener {
 public:
  Flattener(const tinygltf::Model& gltf, ModelData& out) : gltf_(gltf), out_(out) {}

  // Adds this node's mesh, then its children depth first. A mesh named by several nodes is copied
  // once for each, because its vertices are stored already transformed.
  bool node(int index, const glm::mat4& parent, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.nodes.size()) return fail("node " + std::to_string(index) + " does not exist");
    if (depth > kMaxNodeDepth) return fail("node " + std::to_string(index) + " is its own ancestor");
    const tinygltf::Node& n = gltf_.nodes[static_cast<size_t>(index)];
    // The parent stands on the left, so a vertex goes through the node's own transform before
    // those of its ancestors.
    const glm::mat4 world = parent * local_matrix(n);
    // A negative mesh index marks a node that only groups or moves its children.
    if (n.mesh >= 0) {
      if (static_cast<size_t>(n.mesh) >= gltf_.meshes.size()) return fail("mesh " + std::to_string(n.mesh) + " does not exist");
      for (const tinygltf::Primitive& p : gltf_.meshes[static_cast<size_t>(n.mesh)].primitives)
        if (!primitive(p, world)) return false;
    }
    for (int child : n.children)
      if (!node(child, world, depth + 1)) return false;
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Returns false so that a caller can report and leave in one statement; accessor(), which
  // returns a pointer, calls it and then returns nullptr.
  bool fail(const std::string& message) {
    error_ = message;
    return false;
  }

  // The accessor's elements as `width` floats each; integer texture
  // coordinates count when normalised.
  bool read_floats(int index, int width, std::vector<float>& out) {
    const tinygltf::Accessor* a = accessor(index, width);
    if (!a) return false;
    const int type = a->componentType;
    // The check looks at the component type only, so positions and normals in normalised integers
    // are accepted here as well.
    const bool normalised_int = a->normalized && (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                  type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !normalised_int)
      return fail("accessor " + std::to_string(index) + " is not of floats");
    const unsigned char* data = nullptr;
    size_t stride = 0;
    if (!locate(*a, index, data, stride)) return false;
    out.resize(a->count * static_cast<size_t>(width));
    for (size_t i = 0; i < a->count; ++i) {
      for (int c = 0; c < width; ++c) {
        // Elements are stepped by the stride and components by their own size, which lets
        // interleaved attributes be read from one view. memcpy is used because the address need
        // not be aligned for a float.
        const unsigned char* at = data + i * stride;
        float v = 0.f;
        if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) std::memcpy(&v, at + c * 4, 4);
        else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) v = static_cast<float>(at[c]) / 255.f;
        else {
          uint16_t s = 0;
          std::memcpy(&s, at + c * 2, 2);
          v = static_cast<float>(s) / 65535.f;
        }
        out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = v;
      }
    }
    return true;
  }

  // Widens 8, 16 or 32 bit indices to 32 bits. Whether they point at existing vertices is left to
  // primitive(), which knows the vertex count.
  bool read_indices(int index, std::vector<uint32_t>& out) {
    const tinygltf::Accessor* a = accessor(index, 1);
    if (!a) return false;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
    if (a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      return fail("accessor " + std::to_string(index) + " is not of unsigned integers");
    const unsigned char* data = nullptr;
    size_t stride = 0;
    if (!locate(*a, index, data, stride)) return false;
    out.resize(a->count);
    for (size_t i = 0; i < a->count; ++i) {
      uint32_t v = 0;
      // Only the low `size` bytes of the zeroed v are filled: the 16-bit bytes 2C 01 become
      // 0x0000012C, which is 300.
      std::memcpy(&v, data + i * stride, static_cast<size_t>(size));  // little-endian, as glTF is
      out[i] = v;
    }
    return true;
  }

  // Finds an accessor and checks its shape: `width` is the number of components wanted, 3 for a
  // position, 2 for a texture coordinate, 1 for an index. Returns nullptr with the error set when
  // it does not fit.
  const tinygltf::Accessor* accessor(int index, int width) {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size()) {
      fail("accessor " + std::to_string(index) + " does not exist");
      return nullptr;
    }
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(index)];
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width) {
      fail("accessor " + std::to_string(index) + " has " +
           std::to_string(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type))) + " components, not " +
           std::to_string(width));
      return nullptr;
    }
    // Sparse accessors keep replacement values outside the plain view, and locate() reads nothing
    // but that view, so they are refused instead of being loaded with wrong values.
    if (a.sparse.isSparse) {
      fail("accessor " + std::to_string(index) + " is sparse");
      return nullptr;
    }
    return &a;
  }

  // The accessor's first element in its buffer and the bytes between two,
  // once every element is known to lie inside its view and its buffer.
  bool locate(const tinygltf::Accessor& a, int index, const unsigned char*& data, size_t& stride) {
    const std::string what = "accessor " + std::to_string(index);
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size()) return fail(what + " has no buffer view");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size()) return fail(what + " has no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    // The view's stride when it gives one, otherwise the packed element size; tinygltf returns a
    // value below 1 for a stride that is not valid.
    const int byte_stride = a.ByteStride(view);
    if (byte_stride <= 0) return fail(what + " has no valid stride");
    stride = static_cast<size_t>(byte_stride);
    const size_t element = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                                               tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    // The last element needs only its own bytes, not a full stride. Three normals at offset 12 in
    // a view of stride 24 span 12 + 24 * 2 + 12 = 72 bytes, which just fits a view of 72. No
    // elements span nothing.
    const size_t span = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + element;
    if (span > view.byteLength || view.byteOffset + view.byteLength > buffer.size())
      return fail(what + " reaches past the end of its buffer");
    data = buffer.data() + view.byteOffset + a.byteOffset;
    return true;
  }

  // Reads and checks all of a primitive's data first and appends to the output only afterwards, so
  // a primitive that fails adds nothing itself.
  bool primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
    // tinygltf leaves the mode at -1 when none is set, and glTF's default is triangles. Skipping a
    // primitive counts as success.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines: nothing to shade
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) return fail("a primitive has no POSITION");
    std::vector<float> positions, normals, uvs;
    if (!read_floats(position->second, 3, positions)) return false;
    const size_t count = positions.size() / 3;
    if (const auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
      if (!read_floats(n->second, 3, normals)) return false;
      if (normals.size() != positions.size()) return fail("a primitive has more or fewer normals than positions");
    }
    if (const auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end()) {
      if (!read_floats(t->second, 2, uvs)) return false;
      if (uvs.size() / 2 != count) return fail("a primitive has more or fewer texture coordinates than positions");
    }
    std::vector<uint32_t> indices;
    if (p.indices >= 0) {
      if (!read_indices(p.indices, indices)) return false;
    } else {
      // Without indices the vertices are taken in order, three to a triangle; numbering them 0, 1,
      // 2... lets the rest handle a single form.
      indices.resize(count);
      for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
    }
    if (indices.size() % 3 != 0) return fail("a primitive's index count is not a whole number of triangles");
    // Checked while indices still count from this primitive's first vertex. Once `base` is added,
    // a bad one could land on another primitive's vertex unnoticed.
    for (uint32_t i : indices)
      if (i >= count) return fail("a primitive's index " + std::to_string(i) + " is past its " + std::to_string(count) + " vertices");

    ModelSurface surface;
    // Taken before this primitive's indices are appended, so it marks where they will start.
    surface.first_index = static_cast<uint32_t>(out_.mesh.indices.size());
    surface.index_count = static_cast<uint32_t>(indices.size());
    if (!look(p.material, surface)) return false;

    // Into the engine's frame: the node's transform, then x mirrored. A
    // mirror turns the winding over; a node that mirrors turns it back.
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(world));
    // A determinant below zero means the node mirrors already; together with the x mirror that
    // makes two, and the winding stays as written.
    const bool rewind = glm::determinant(glm::mat3(world)) >= 0.f;
    // Indices in the file start at 0 for each primitive; adding the vertices already stored makes
    // them index the shared list.
    const uint32_t base = static_cast<uint32_t>(out_.mesh.vertices.size());
    for (size_t i = 0; i < count; ++i) {
      MeshVertex v;
      v.position = Vec3(world * glm::vec4(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2], 1.f));
      v.position.x = -v.position.x;
      if (!normals.empty()) {
        const Vec3 n = normal_matrix * Vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
        // A zero vector cannot be normalised without producing NaN, so straight up stands in for
        // it.
        v.normal = glm::dot(n, n) > 0.f ? glm::normalize(n) : Vec3(0.f, 1.f, 0.f);
        v.normal.x = -v.normal.x;
      }
      if (!uvs.empty()) v.uv = Vec2(uvs[i * 2], uvs[i * 2 + 1]);
      out_.mesh.vertices.push_back(v);
      // The radius is measured from the model's origin, not from the middle of its shape, and
      // grows over all primitives.
      out_.radius_m = std::max(out_.radius_m, glm::length(v.position));
    }
    for (size_t t = 0; t < indices.size(); t += 3) {
      const uint32_t a = base + indices[t], b = base + indices[t + 1], c = base + indices[t + 2];
      // Swapping the last two corners turns a triangle over: (0, 1, 2) with base 4 is stored as 4,
      // 6, 5.
      out_.mesh.indices.insert(out_.mesh.indices.end(), {a, rewind ? c : b, rewind ? b : c});
    }
    // Runs after both lists are filled, since it works from the stored positions and the final
    // winding. Its normals are therefore in the engine's frame already and need no mirroring.
    if (normals.empty()) smooth_normals(base, surface.first_index);
    out_.surfaces.push_back(surface);
    return true;
  }

  // A primitive without normals: each vertex gets the area-weighted normal
  // of the triangles that share it.
  void smooth_normals(uint32_t first_vertex, uint32_t first_index) {
    std::vector<MeshVertex>& v = out_.mesh.vertices;
    const std::vector<uint32_t>& idx = out_.mesh.indices;
    // Running to the end of the list is right only because this primitive is the last one
    // appended.
    for (size_t t = first_index; t + 2 < idx.size(); t += 3) {
      // The cross product is twice the triangle's area long, so summing it unnormalised is what
      // gives larger triangles more weight.
      const Vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
      for (size_t k = 0; k < 3; ++k) v[idx[t + k]].normal += face;
    }
    for (size_t i = first_vertex; i < v.size(); ++i)
      v[i].normal = glm::dot(v[i].normal, v[i].normal) > 0.f ? glm::normalize(v[i].normal) : Vec3(0.f, 1.f, 0.f);
  }

  // Fills the surface's colour and image from the material's base colour. With no material or no
  // texture the surface keeps its defaults, and that is a success.
  bool look(int material, ModelSurface& surface) {
    if (material < 0) return true;
    if (static_cast<size_t>(material) >= gltf_.materials.size()) return fail("material " + std::to_string(material) + " does not exist");
    const tinygltf::PbrMetallicRoughness& pbr = gltf_.materials[static_cast<size_t>(material)].pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      for (int i = 0; i < 4; ++i) surface.base_color[i] = static_cast<float>(pbr.baseColorFactor[static_cast<size_t>(i)]);
    const int texture = pbr.baseColorTexture.index;
    if (texture < 0) return true;
    if (static_cast<size_t>(texture) >= gltf_.textures.size()) return fail("texture " + std::to_string(texture) + " does not exist");
    // A material names a texture and the texture names an image; the surface stores the image's
    // index.
    const int image = gltf_.textures[static_cast<size_t>(texture)].source;
    if (image < 0 || static_cast<size_t>(image) >= gltf_.images.size()) return fail("texture " + std::to_string(texture) + " has no image");
    surface.image = image;
    return true;
  }

  const tinygltf::Model& gltf_;
  ModelData& out_;
  std::string error_;
};

}  // namespace

// Loads in three stages: tinygltf reads and decodes, Flattener builds the mesh and surfaces, then
// the pictures are copied. `out` is emptied first, so a load that fails while reading leaves an
// empty model.
bool load_gltf_model(const std::filesystem::path& file, const ContentRoot& root, ModelData& out, std::string& error) {
  out = ModelData{};
  ContentRoot::Refusal why;
  if (root.confine(file, why).empty()) {
    error = why == ContentRoot::Refusal::missing ? "no such file" : ContentRoot::describe(why);
    return false;
  }
  const std::string path = file.string();
  const size_t slash = path.find_last_of('/');
  // For "models/car/car.gltf" the prefix is "models/car/". The reader keeps a pointer to this
  // struct, so it has to live until the load is done.
  ConfinedFiles files{root, slash == std::string::npos ? std::string() : path.substr(0, slash + 1), {}};
  tinygltf::TinyGLTF reader;
  reader.SetFsCallbacks({&confined_exists, &as_written, &confined_read, &never_write, &files});
  reader.SetImageLoader(&decode_image, nullptr);
  tinygltf::Model gltf;
  std::string warnings;
  const bool binary = file.extension() == ".glb";
  const bool read = binary ? reader.LoadBinaryFromFile(&gltf, &error, &warnings, file.string())
                           : reader.LoadASCIIFromFile(&gltf, &error, &warnings, file.string());
  // Tested before `read`, so the reason for a refusal wins over tinygltf's own message, and a
  // refused file fails the load even if tinygltf carried on without it.
  if (!files.refused.empty()) {
    error = "buffer or image " + files.refused;
    return false;
  }
  // The reader's messages may span lines. Trailing newlines and spaces go and inner newlines
  // become ';', so "a\nb\n" is reported as "a;b".
  if (!read) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    for (char& c : error)
      if (c == '\n') c = ';';
    if (error.empty()) error = "not a glTF file";
    return false;
  }
  // The reader may leave text here even when it succeeds.
  error.clear();

  // The default scene's roots; without scenes, every node no other node holds.
  std::vector<int> roots;
  // A file that has scenes but names no default uses its first.
  const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : (gltf.scenes.empty() ? -1 : 0);
  if (scene >= 0 && static_cast<size_t>(scene) < gltf.scenes.size()) {
    roots = gltf.scenes[static_cast<size_t>(scene)].nodes;
  } else {
    // Marks each node that is some node's child. With node 0 holding 1 and 2, only 0 is left as a
    // root. Child indices out of range are passed over here; node() reports them when it reaches
    // them.
    std::vector<bool> held(gltf.nodes.size(), false);
    for (const tinygltf::Node& n : gltf.nodes)
      for (int child : n.children)
        if (child >= 0 && static_cast<size_t>(child) < held.size()) held[static_cast<size_t>(child)] = true;
    for (size_t i = 0; i < held.size(); ++i)
      if (!held[i]) roots.push_back(static_cast<int>(i));
  }
  Flattener flatten(gltf, out);
  // Inside this loop `root` is a node's index and hides the content root parameter.
  for (int root : roots) {
    if (!flatten.node(root, glm::mat4(1.f), 0)) {
      error = flatten.error();
      // Drops the primitives added before the failure.
      out = ModelData{};
      return false;
    }
  }
  if (out.mesh.indices.empty()) {
    error = "no triangles to draw";
    return false;
  }
  // Every picture is copied in the file's order, used or not, because the surfaces refer to them
  // by that index.
  for (const tinygltf::Image& image : gltf.images)
    out.images.push_back({image.width, image.height, image.image});
  return true;
}

}  // namespace engine
