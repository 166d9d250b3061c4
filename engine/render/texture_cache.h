#pragma once
// GL textures of image files (PNG, JPEG, TGA, BMP), each read once and kept
// until the GPU side ends. A file that cannot be read is logged once and
// drawn as plain white.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

class TextureCache {
 public:
  // Needs a current GL context.
  void begin_gpu(Log& log);
  void end_gpu();

  // `repeat` wraps the picture (surfaces); otherwise its edges are clamped
  // (interface pictures, skies).
  GLuint get(const std::filesystem::path& file, bool repeat);
  // A picture decoded elsewhere (a model's), RGBA rows from the top, wrapped;
  // uploaded the first time `key` is asked for, kept like the files.
  GLuint get_pixels(const std::string& key, int width, int height, const unsigned char* rgba);
  GLuint white() const { return white_; }

 private:
  Log* log_ = nullptr;
  GLuint white_ = 0;
  std::map<std::string, GLuint> textures_;  // "<r|c>:<file>", or "p:<key>"
};

}  // namespace engine
