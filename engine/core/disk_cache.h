#pragma once
// DiskCache: a folder of data that is slow to make and can always be made
// again (navigation meshes...), kept between runs so that levels start
// sooner. The World holds the one the engine uses (World::disk_cache); an
// empty folder keeps nothing.
//
// Everything in it is outside input: an entry may vanish, be cut short, be
// damaged or be written by another build at any time. A reader checks what
// it reads (a format version, its own key, a checksum) and makes the data
// afresh when it is not right. A writer replaces an entry whole: it writes a
// temporary file in the same folder and renames it over the entry, so
// readers (other processes included) see the old entry, the new one or
// none, never a part of one; two processes writing the same entry at once
// leave one of their two files. Nothing is flushed to the disk: after a
// power cut an entry may hold garbage, which its reader's checksum catches.
//
// An entry is named by an area (a fixed folder name such as "navmesh":
// lowercase letters, digits, '_') and a 64-bit key, so its path is always
// inside the folder: <folder>/<area>/<key as 16 hex digits>.bin. An area
// keeps its kKeptEntries newest entries; older ones are removed when a new
// one is written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DiskCache {
 public:
  static constexpr size_t kKeptEntries = 32;  // per area

  DiskCache() = default;
  explicit DiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // <folder>/<area>/<key hex>.bin; empty when the cache is not enabled.
  std::filesystem::path entry_path(std::string_view area, uint64_t key) const;

  // Reads the whole entry into `bytes`; false (bytes empty) when the cache is
  // not enabled, the entry is absent or cannot be read, or it is larger than
  // `max_bytes`.
  bool read(std::string_view area, uint64_t key, std::vector<unsigned char>& bytes, size_t max_bytes) const;

  // Replaces the entry with `bytes` (creating the folders); false with the
  // reason in `error` when the cache is not enabled or the file cannot be
  // written.
  bool write(std::string_view area, uint64_t key, std::span<const unsigned char> bytes, std::string& error) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
