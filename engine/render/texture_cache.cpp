#include "engine/render/texture_cache.h"

#include <stb/stb_image.h>

namespace engine {

using namespace gl;

namespace {
GLuint upload(int width, int height, const unsigned char* rgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}
}  // namespace

void TextureCache::begin_gpu(Log& log) {
  log_ = &log;
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, white, true);
}

void TextureCache::end_gpu() {
  for (const auto& [file, id] : textures_)
    if (id != white_) glDeleteTextures(1, &id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

GLuint TextureCache::get(const std::filesystem::path& file, bool repeat) {
  if (file.empty()) return white_;
  const std::string key = (repeat ? "r:" : "c:") + file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  GLuint id = white_;
  if (!pixels) {
    if (log_) log_->error("render: cannot read the picture '" + file.string() + "': " + stbi_failure_reason());
  } else {
    id = upload(width, height, pixels, repeat);
    stbi_image_free(pixels);
  }
  textures_[key] = id;
  return id;
}

GLuint TextureCache::get_pixels(const std::string& key, int width, int height, const unsigned char* rgba) {
  const std::string entry = "p:" + key;
  if (auto it = textures_.find(entry); it != textures_.end()) return it->second;
  const GLuint id = width > 0 && height > 0 && rgba ? upload(width, height, rgba, true) : white_;
  textures_[entry] = id;
  return id;
}

}  // namespace engine
