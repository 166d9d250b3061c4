#pragma once
// ParseCache: what yaml-cpp made of a content root's files, kept in the
// world's DiskCache (area kParseCacheArea) so that a later run does not parse
// a file whose bytes have not changed. The YAML files stay the source: a file
// is found in the cache only by its path and its exact bytes (their size and
// Hash64), so any edit misses and the file is parsed again.
//
// One cache entry per content root, named by parse_cache_key, holds one
// record per file: its absolute path, the size and hash of its bytes, and
// its Document in binary form (Document::write_binary). What is cached does
// not depend on the registered types, only on the bytes and on yaml-cpp.
//
// The entry, in the machine's byte order (another machine's fails the
// version check):
//
//   header   "RHPC", format version (u32), key (u64), payload size (u64),
//            payload checksum (u64, Hash64)
//   payload  record count (u32), then per record: path size (u32), path,
//            text size (u64), text hash (u64), document size (u64), document
//
// An entry that is missing, cut short, damaged or written for another key
// or version is ignored whole (every file is parsed, and the entry is
// written again); a record whose document does not pass Document's checks
// is a miss for that file alone.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/disk_cache.h"
#include "engine/core/document.h"

namespace engine {

// The DiskCache area of parsed content.
inline constexpr std::string_view kParseCacheArea = "content";
// The largest entry read back; a larger one is ignored.
inline constexpr size_t kMaxParseCacheBytes = size_t{512} << 20;
// Part of every key and of the header. Bump it whenever the entry's layout,
// Document's binary form or what Document::parse makes of the same bytes
// changes.
inline constexpr uint32_t kParseCacheFormatVersion = 1;
inline constexpr size_t kParseCacheHeaderBytes = 32;

// The name of the cache entry of the content root `root` (as given to the
// library; made absolute here): the format version, the yaml-cpp version
// this engine was built with, the root's path.
uint64_t parse_cache_key(const std::filesystem::path& root);
// The checksum the header holds of the payload (the bytes after the header).
uint64_t parse_cache_checksum(std::span<const unsigned char> payload);

class ParseCache {
 public:
  // Reads the entry of `root` from `cache` (an empty one keeps nothing).
  ParseCache(DiskCache cache, const std::filesystem::path& root);

  const DiskCache& disk_cache() const { return cache_; }
  // Why the entry read at construction was ignored; empty when it was used
  // or there was none.
  const std::string& ignored_because() const { return ignored_because_; }

  // The document kept for the file at `path` when it was made from exactly
  // `text`: true with it in `out` (`text` moved into it, for DocNode::yaml).
  // False, `text` untouched, on a miss.
  bool find(const std::string& path, std::string& text, Document& out);
  // Keeps `document`, parsed from `text`, as the file's, replacing what was
  // kept for it.
  void keep(const std::string& path, std::string_view text, const Document& document);

  // Writes the entry when something was kept since it was read or last
  // written, without the records of files that no longer exist. False, with
  // the reason in `error`, when it cannot be written.
  bool save(std::string& error);
  bool unsaved() const { return dirty_; }

  // The entry's bytes for these records (for tests that damage one on purpose).
  std::vector<unsigned char> encode() const;

 private:
  struct Record {
    uint64_t text_size = 0;
    uint64_t text_hash = 0;
    // The document's bytes: in `read_` (as read) or in `owned`.
    std::span<const unsigned char> document;
    std::vector<unsigned char> owned;
  };
  bool decode(std::span<const unsigned char> entry, std::string& why);

  DiskCache cache_;
  uint64_t key_;
  std::vector<unsigned char> read_;  // the entry as read
  std::unordered_map<std::string, Record> records_;
  bool dirty_ = false;
  std::string ignored_because_;
};

}  // namespace engine
