#pragma once
// Screenshots: the frame's pixels as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes `rgb` (width * height * 3 bytes, rows from the bottom up, as GL
// reads them back) to a PNG with the top row first. False with a one-line
// reason in `error` when it cannot.
bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb,
               std::string& error);

}  // namespace engine
