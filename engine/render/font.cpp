/*
 * Loads a font file and turns it into glyph atlases that text is measured and drawn from. load()
 * keeps the file's bytes and the parsed face; atlas() looks for the rounded size and calls bake()
 * on a miss, which packs the glyphs into a coverage bitmap and records their quads and texture
 * coordinates. measure() walks UTF-8 text with next_codepoint() and adds up the advances.
 */
#include "engine/render/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Face {
  stbtt_fontinfo info;
};

Font::Font() = default;
Font::~Font() = default;

bool Font::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the font '" + file.string() + "'";
    return false;
  }
  // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must stay
  // unchanged as long as face_ is in use.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  face_ = std::make_unique<Face>();
  if (data_.empty() || !stbtt_InitFont(&face_->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    error = "'" + file.string() + "' is not a TrueType font";
    data_.clear();
    face_.reset();
    return false;
  }
  // Atlases of the earlier font go, and with them the references atlas() returned.
  atlases_.clear();
  return true;
}

FontAtlas& Font::atlas(float pixels) {
  const int size = std::clamp(static_cast<int>(std::lround(pixels)), kMinPixels, kMaxPixels);
  for (auto& a : atlases_)
    if (a->pixel_size == size) return *a;
  // Held by pointer, so references handed out earlier survive when the vector grows.
  atlases_.push_back(bake(size));
  return *atlases_.back();
}

std::unique_ptr<FontAtlas> Font::bake(int pixels) const {
  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixel_size = pixels;
  if (!face_) return atlas;
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixels));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  atlas->ascent = static_cast<float>(ascent) * scale;
  atlas->descent = static_cast<float>(descent) * scale;
  atlas->line_gap = static_cast<float>(gap) * scale;

  // Small sizes are sampled twice across for crisper edges.
  const unsigned oversample = pixels < 40 ? 2 : 1;
  std::array<stbtt_packedchar, FontAtlas::kCount> packed{};
  // Doubles the side until everything fits. If 4096 isn't enough either, the loop ends and the
  // atlas keeps what was packed.
  for (int side = 256; side <= 4096; side *= 2) {
    atlas->width = atlas->height = side;
    atlas->coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, atlas->coverage.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetOversampling(&context, oversample, oversample);
    std::array<stbtt_pack_range, FontAtlas::kRanges.size()> ranges{};
    // base is where a range starts in the shared glyph array: 0, 224, then 248, the same order
    // FontAtlas::glyph() counts in.
    for (size_t r = 0, base = 0; r < ranges.size(); base += FontAtlas::kRanges[r].count, ++r) {
      ranges[r].font_size = STBTT_POINT_SIZE(static_cast<float>(pixels));
      ranges[r].first_unicode_codepoint_in_range = static_cast<int>(FontAtlas::kRanges[r].first);
      ranges[r].num_chars = static_cast<int>(FontAtlas::kRanges[r].count);
      ranges[r].chardata_for_range = packed.data() + base;
    }
    const int done = stbtt_PackFontRanges(&context, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);
    if (done) break;
  }
  const float w = static_cast<float>(atlas->width), h = static_cast<float>(atlas->height);
  for (size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    atlas->glyphs[i] = Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / w, p.y0 / h, p.x1 / w, p.y1 / h, p.xadvance};
  }
  return atlas;
}

uint32_t Font::next_codepoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // For the euro sign, E2 82 AC, extra is 2 and the mask 0x0F leaves 2; the loop then makes 0x82
  // and 0x20AC.
  uint32_t code = lead & (0x3Fu >> extra);
  for (; extra > 0; --extra) {
    // The offending byte isn't consumed, so the next call starts on it and a cut-off character
    // can't swallow its neighbour.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return '?';
    code = (code << 6) | (byte(at++) & 0x3Fu);
  }
  return code;
}

float Font::measure(const FontAtlas& atlas, std::string_view text) {
  float width = 0.f;
  for (size_t at = 0; at < text.size();) width += atlas.glyph(next_codepoint(text, at)).advance;
  return width;
}

}  // namespace engine
