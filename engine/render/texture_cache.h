#pragma once
// GL textures of image files (PNG, JPEG, TGA, BMP), each read once and kept
// until the GPU side ends, or read again by refresh_files() when it changed
// on disk. A file that cannot be read is logged once and drawn as plain white.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/file_watch.h"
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

  // Reads again every file whose stamp changed since it was read, into the
  // texture it had (so whoever holds that texture shows the new picture); a
  // file that was white and now reads gets a texture of its own, which the
  // next get() returns. A file that no longer reads keeps its last picture.
  // Returns the number of pictures read anew.
  size_t refresh_files();

 private:
  struct Entry {
    GLuint id = 0;
    std::filesystem::path file;  // empty for pixels decoded elsewhere
    bool repeat = false;
    FileStamp stamp;             // of the file when it was read
  };
  Log* log_ = nullptr;
  GLuint white_ = 0;
  std::map<std::string, Entry> textures_;  // "<r|c>:<file>", or "p:<key>"
};

}  // namespace engine
