#pragma once
// glTF files written by the tests: arrays packed into one buffer embedded
// as base64, accessors over them, and the rest of the document as JSON text.
//
//   GltfFixture g;
//   const int pos = g.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
//   g.write(file, R"("meshes": [{"primitives": [{"attributes": {"POSITION": )" + std::to_string(pos) + "}}]}], ...");
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::gltf_test {

inline std::string base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63u] : '=';
  }
  return out;
}

class GltfFixture {
 public:
  // An accessor of floats, `type` "VEC2" or "VEC3"; returns its index.
  int floats(const std::vector<float>& values, const char* type) {
    const size_t width = std::string(type) == "VEC2" ? 2 : 3;
    return add(values.data(), values.size() * sizeof(float), 5126, values.size() / width, type);
  }
  // An accessor of unsigned 16-bit indices.
  int indices(const std::vector<uint16_t>& values) {
    return add(values.data(), values.size() * sizeof(uint16_t), 5123, values.size(), "SCALAR");
  }
  // The accessors as they are, for broken files: one claiming `count` elements.
  void set_count(int accessor, size_t count) { counts_[static_cast<size_t>(accessor)] = count; }

  // The document; `glb` leaves the buffer's bytes out, for the binary chunk.
  std::string json(const std::string& rest, bool glb = false) const {
    std::string views, accessors;
    for (size_t i = 0; i < offsets_.size(); ++i) {
      views += (i ? "," : "") + std::string(R"({"buffer": 0, "byteOffset": )") + std::to_string(offsets_[i]) +
               R"(, "byteLength": )" + std::to_string(lengths_[i]) + "}";
      accessors += (i ? "," : "") + std::string(R"({"bufferView": )") + std::to_string(i) +
                   R"(, "componentType": )" + std::to_string(components_[i]) + R"(, "count": )" +
                   std::to_string(counts_[i]) + R"(, "type": ")" + types_[i] + "\"}";
    }
    const std::string uri = glb ? "" : R"(, "uri": "data:application/octet-stream;base64,)" + base64(buffer_) + "\"";
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": )" + std::to_string(buffer_.size()) + uri +
           R"(}], "bufferViews": [)" + views + R"(], "accessors": [)" + accessors + "], " + rest + "}";
  }
  void write(const std::filesystem::path& file, const std::string& rest) const {
    std::ofstream(file, std::ios::binary) << json(rest);
  }
  // The same as a .glb: the header, the JSON chunk, the binary chunk.
  void write_glb(const std::filesystem::path& file, const std::string& rest) const {
    std::string text = json(rest, true), bytes = buffer_;
    while (text.size() % 4) text += ' ';
    while (bytes.size() % 4) bytes += '\0';
    std::string out;
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };  // little-endian hosts
    out += "glTF";
    u32(2);
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bytes.size()));
    u32(static_cast<uint32_t>(text.size()));
    out += "JSON" + text;
    u32(static_cast<uint32_t>(bytes.size()));
    out += std::string("BIN\0", 4) + bytes;
    std::ofstream(file, std::ios::binary) << out;
  }

 private:
  int add(const void* data, size_t bytes, int component, size_t count, const char* type) {
    while (buffer_.size() % 4) buffer_.push_back('\0');
    offsets_.push_back(buffer_.size());
    lengths_.push_back(bytes);
    buffer_.append(static_cast<const char*>(data), bytes);
    components_.push_back(component);
    counts_.push_back(count);
    types_.push_back(type);
    return static_cast<int>(offsets_.size() - 1);
  }

  std::string buffer_;
  std::vector<size_t> offsets_, lengths_, counts_;
  std::vector<int> components_;
  std::vector<std::string> types_;
};

}  // namespace engine::gltf_test
