/*
 * Stores blobs on disk as one file per key, in a folder per area, and keeps each area to a limited
 * number of entries. write() fills a temporary file, renames it over the entry and then prunes the
 * area, so a reader opens either the old entry or the complete new one. read() treats every
 * failure as a plain miss with empty bytes, while write() explains its failures in error. Both get
 * their path from entry_path(), and an empty path means there is no usable cache.
 */
#include "engine/core/disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntrySuffix = ".bin";
constexpr std::string_view kTempMark = ".tmp-";
// A temporary file this old is what a writer that died left behind.
constexpr auto kStaleTemp = std::chrono::hours(1);

// The area becomes a folder name, so leaving out '/' and '.' keeps it a single step below the
// cache folder.
bool valid_area(std::string_view area) {
  if (area.empty()) return false;
  return std::all_of(area.begin(), area.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string key_name(uint64_t key) {
  // Sixteen digits and the terminator. Key 255 becomes "00000000000000ff"; the fixed width and
  // lowercase are what is_entry_name() looks for.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return std::string(hex, 16);
}

// An entry's file name: 16 hex digits and ".bin".
bool is_entry_name(const std::string& name) {
  // The length is checked first, so that begin() + 16 below stays inside the string.
  if (name.size() != 16 + kEntrySuffix.size() || !name.ends_with(kEntrySuffix)) return false;
  return std::all_of(name.begin(), name.begin() + 16,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string errno_text() { return std::strerror(errno); }

// Writes all of `bytes` to `fd`; false on any failure.
bool write_all(int fd, std::span<const unsigned char> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, and the loop goes on from there; counting zero as
    // failure keeps it from spinning forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Keeps the area to its newest entries and removes what dead writers left.
void prune(const fs::path& dir, const fs::path& keep) {
  struct Entry {
    fs::path path;
    fs::file_time_type time;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code file_ec;
    // Another process may remove files during the walk, so a file that cannot be examined is
    // skipped and the rest still handled.
    if (!it->is_regular_file(file_ec) || file_ec) continue;
    const fs::file_time_type time = fs::last_write_time(it->path(), file_ec);
    if (file_ec) continue;
    // Temporary names carry the mark after ".bin", so they never pass as entries. Young ones are
    // left alone because their writer may still be busy, and files of any other name are neither
    // counted nor removed.
    if (name.find(kTempMark) != std::string::npos) {
      if (now - time > kStaleTemp) fs::remove(it->path(), file_ec);
    } else if (is_entry_name(name) && it->path() != keep) {
      entries.push_back({it->path(), time});
    }
  }
  // The entry just written is not in the list, so at most kKeptEntries - 1 others may stay. If the
  // limit were 8 and 10 others were found, 10 + 1 - 8 = 3 would go. The limit must be at least 1,
  // or remove would exceed the list.
  if (entries.size() < DiskCache::kKeptEntries) return;
  // The entry just written counts as the newest one.
  const size_t remove = entries.size() + 1 - DiskCache::kKeptEntries;
  // Only the oldest entries need to be in order, so the rest is left unsorted.
  std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(remove), entries.end(),
                    [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (size_t i = 0; i < remove; ++i) fs::remove(entries[i].path, ec);
}

}  // namespace

fs::path DiskCache::entry_path(std::string_view area, uint64_t key) const {
  assert(valid_area(area) && "a cache area is a fixed name of lowercase letters, digits and '_'");
  // With asserts compiled out, a bad area still ends here and gives an empty path.
  if (!enabled() || !valid_area(area)) return {};
  return folder_ / area / (key_name(key) + std::string(kEntrySuffix));
}

bool DiskCache::read(std::string_view area, uint64_t key, std::vector<unsigned char>& bytes, size_t max_bytes) const {
  bytes.clear();
  const fs::path path = entry_path(area, key);
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  // The size is taken from the open descriptor, so it belongs to the file being read even if a
  // writer renames a new one into place meanwhile.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            static_cast<uint64_t>(st.st_size) <= max_bytes;
  if (ok) {
    // Read to the end: up to one byte more than the size seen, so a file that
    // grew meanwhile is noticed as too large rather than read in part.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    // For a file of 100 bytes the buffer holds 101: filling it means the file grew, and the read
    // fails. One that shrank to 80 is accepted with 80 bytes.
    ok = ok && done <= max_bytes && done <= static_cast<size_t>(st.st_size);
    bytes.resize(ok ? done : 0);
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool DiskCache::write(std::string_view area, uint64_t key, std::span<const unsigned char> bytes,
                      std::string& error) const {
  error.clear();
  const fs::path path = entry_path(area, key);
  if (path.empty()) {
    error = "no cache folder";
    return false;
  }
  const fs::path dir = path.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the folder '" + dir.string() + "': " + ec.message();
    return false;
  }
  // A name no other writer uses: this process, and a count within it.
  static std::atomic<uint64_t> counter{0};
  // The temporary file sits in the entry's own folder, because rename() cannot cross file systems.
  // A name looks like "00000000000000ff.bin.tmp-412-0".
  const fs::path temp = dir / (path.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create '" + temp.string() + "': " + errno_text();
    return false;
  }
  const bool written = write_all(fd, bytes);
  // The text is taken before close(), which may overwrite errno.
  const std::string write_error = written ? std::string() : errno_text();
  // Some file systems report a failed write only at close, so its result counts as well.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = "cannot write '" + temp.string() + "': " + (written ? errno_text() : write_error);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot rename '" + temp.string() + "' to '" + path.string() + "': " + errno_text();
    ::unlink(temp.c_str());
    return false;
  }
  // Pruning comes last and cannot fail the write: the entry is already in place.
  prune(dir, path);
  return true;
}

}  // namespace engine
