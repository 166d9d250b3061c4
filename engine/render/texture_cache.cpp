/*
 * Keeps one GL texture per key in a map, so that asking again costs a lookup and not a decode.
 * Files go through load_picture() and then upload(); a failed one is stored with the shared white
 * texture as its id. That sharing shapes the rest: white must not be deleted per entry, nor
 * overwritten when a file is read again. begin_gpu() has to run before the first get(), since it
 * makes the white texture.
 */
#include "engine/render/texture_cache.h"

#include <stb/stb_image.h>

namespace engine {

using namespace gl;

namespace {
// Specifies the storage anew, so a picture read again may have another size under the same id. The
// mipmaps have to be built after the pixels are in, because the minifying filter reads them.
void fill(GLuint id, int width, int height, const unsigned char* rgba, bool repeat) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLuint upload(int width, int height, const unsigned char* rgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  fill(id, width, height, rgba, repeat);
  return id;
}
}  // namespace

void TextureCache::begin_gpu(Log& log) {
  log_ = &log;
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, white, true);
}

void TextureCache::end_gpu() {
  // Entries that fell back to white share its id; it is deleted once, below.
  for (const auto& [key, entry] : textures_)
    if (entry.id != white_) glDeleteTextures(1, &entry.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

namespace {
// stbi_load of a regular file only: a FIFO or a device put in a picture's
// place while the game runs is refused, never waited on (the catalogue's
// files were checked when it was read).
unsigned char* load_picture(const std::filesystem::path& file, int& width, int& height, const char*& why) {
  // With an error_code a failed lookup does not throw; it counts as not being a regular file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
    return nullptr;
  }
  int channels = 0;
  // The 4 asks for RGBA whatever the file holds, as fill() expects. The caller frees the pixels
  // with stbi_image_free.
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) why = stbi_failure_reason();
  return pixels;
}
}  // namespace

GLuint TextureCache::get(const std::filesystem::path& file, bool repeat) {
  if (file.empty()) return white_;
  // Wrapping is a property of the texture, so one file asked for both ways becomes two textures.
  const std::string key = (repeat ? "r:" : "c:") + file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.id;
  // The stamp is taken before the read: a file changed during the read then differs at the next
  // refresh and is read again.
  Entry entry{white_, file, repeat, stamp_of(file)};
  int width = 0, height = 0;
  const char* why = "";
  unsigned char* pixels = load_picture(file, width, height, why);
  if (!pixels) {
    if (log_) log_->error("render: cannot read the picture '" + file.string() + "': " + why);
  } else {
    entry.id = upload(width, height, pixels, repeat);
    stbi_image_free(pixels);
  }
  // Failures are stored too, so a bad file is not tried and logged again at each draw.
  textures_[key] = entry;
  return entry.id;
}

size_t TextureCache::refresh_files() {
  size_t read = 0;
  for (auto& [key, entry] : textures_) {
    if (entry.file.empty()) continue;
    const FileStamp now = stamp_of(entry.file);
    if (now == entry.stamp) continue;
    // Set before the read, so a file that fails is reported once per change and not at each
    // refresh.
    entry.stamp = now;
    int width = 0, height = 0;
    const char* why = "";
    unsigned char* pixels = load_picture(entry.file, width, height, why);
    if (!pixels) {
      if (log_) log_->error("render: cannot read the picture '" + entry.file.string() + "' again: " + why +
                            "; the last one stays");
      continue;
    }
    // Filling the white texture in place would put this picture on everything drawn with white.
    if (entry.id == white_) entry.id = upload(width, height, pixels, entry.repeat);
    else fill(entry.id, width, height, pixels, entry.repeat);
    stbi_image_free(pixels);
    ++read;
  }
  return read;
}

GLuint TextureCache::get_pixels(const std::string& key, int width, int height, const unsigned char* rgba) {
  const std::string name = "p:" + key;
  // A known key returns its first texture; the pixels passed now are ignored.
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.id;
  const GLuint id = width > 0 && height > 0 && rgba ? upload(width, height, rgba, true) : white_;
  // The empty file path makes refresh_files() pass this entry by.
  textures_[name] = Entry{id, {}, true, {}};
  return id;
}

}  // namespace engine
