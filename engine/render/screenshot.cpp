/*
 * Checks the pixel buffer, turns its rows over and hands them to stb as an RGB PNG.
 */
#include "engine/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace engine {

bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb,
               std::string& error) {
  const size_t stride = static_cast<size_t>(width) * 3;
  // Must come before the copy, which reads stride * height bytes; a larger buffer passes and its
  // surplus is left out.
  if (width <= 0 || height <= 0 || rgb.size() < stride * static_cast<size_t>(height)) {
    error = "no pixels to write";
    return false;
  }
  std::vector<uint8_t> top_down(rgb.size());
  // With height 3, output row 0 takes input row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(rgb.data() + stride * static_cast<size_t>(height - 1 - y), stride,
                top_down.data() + stride * static_cast<size_t>(y));
  if (!stbi_write_png(file.c_str(), width, height, 3, top_down.data(), static_cast<int>(stride))) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace engine
