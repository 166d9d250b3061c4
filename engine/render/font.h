#pragma once
// Font: a TrueType face and its glyph atlases, one per pixel size, each
// baked the first time that size is drawn (stb_truetype) and kept. The
// atlases cover Latin-1 (U+0020..U+00FF), the dashes, quotes, bullet and
// ellipsis of U+2010..U+2027, and the euro sign; other characters draw as '?'.
// No GL here: the interface renderer uploads the atlases.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, pixels, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
  float advance = 0;                     // pixels to the next pen position
};

struct FontAtlas {
  struct Range {
    uint32_t first, count;
  };
  static constexpr std::array<Range, 3> kRanges{{{0x20, 0x100 - 0x20}, {0x2010, 0x18}, {0x20AC, 1}}};
  static constexpr uint32_t kCount = 0x100 - 0x20 + 0x18 + 1;

  int pixel_size = 0;  // em size, pixels
  float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent below the baseline is negative
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, one byte per texel, row 0 at the top
  std::array<Glyph, kCount> glyphs;
  unsigned int texture = 0;  // set by whoever uploads it

  float line_height() const { return ascent - descent + line_gap; }
  const Glyph& glyph(uint32_t codepoint) const {
    uint32_t base = 0;
    for (const Range& r : kRanges) {
      if (codepoint >= r.first && codepoint - r.first < r.count) return glyphs[base + codepoint - r.first];
      base += r.count;
    }
    return glyphs['?' - kRanges[0].first];
  }
};

class Font {
 public:
  static constexpr int kMinPixels = 6;
  static constexpr int kMaxPixels = 160;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf; false with a reason in `error`.
  bool load(const std::filesystem::path& file, std::string& error);
  bool loaded() const { return !data_.empty(); }

  // The atlas for `pixels` (rounded, kept within kMinPixels..kMaxPixels).
  FontAtlas& atlas(float pixels);
  const std::vector<std::unique_ptr<FontAtlas>>& atlases() const { return atlases_; }

  // The next code point of UTF-8 `text` at `at`, which moves past it; a
  // malformed byte reads as '?'.
  static uint32_t next_codepoint(std::string_view text, size_t& at);
  // Width in pixels of `text` set in `atlas`.
  static float measure(const FontAtlas& atlas, std::string_view text);

 private:
  std::unique_ptr<FontAtlas> bake(int pixels) const;

  std::vector<unsigned char> data_;
  struct Face;
  std::unique_ptr<Face> face_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace engine
