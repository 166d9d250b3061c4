// The disk cache: entries are named inside their folder, read back whole or
// not at all, replaced whole while others read them, and kept to a number.
#include "engine/core/disk_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/engine/services/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using test_support::TempDir;

constexpr std::string_view kArea = "navmesh";

Bytes filled(size_t size, unsigned char value) { return Bytes(size, value); }

// Sorted because a directory iterator gives no fixed order. With the error code, a folder that
// cannot be opened yields an empty list instead of an exception.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DiskCache, EntryIsWrittenUnderItsAreaAndReadBack) {
  TempDir dir;
  const engine::DiskCache cache(dir.path() / "cache");
  // The 0 and 255 show that the content is treated as raw bytes and not as text that ends at a
  // zero.
  const Bytes bytes = {1, 2, 3, 0, 255};
  std::string error;
  ASSERT_TRUE(cache.write(kArea, 0x00ab'cdef'0123'4567ull, bytes, error)) << error;
  // The file name is the key as 16 lowercase hex digits with leading zeros kept, and the area is a
  // folder under the cache's own.
  const fs::path expected = dir.path() / "cache" / "navmesh" / "00abcdef01234567.bin";
  EXPECT_EQ(cache.entry_path(kArea, 0x00ab'cdef'0123'4567ull), expected);
  // The length 5 is given because the literal holds a zero byte, where a plain string constructor
  // would stop.
  EXPECT_EQ(test_support::read_file(expected), std::string("\x01\x02\x03\x00\xff", 5));
  Bytes read;
  ASSERT_TRUE(cache.read(kArea, 0x00ab'cdef'0123'4567ull, read, 1024));
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(names_in(expected.parent_path()), (std::vector<std::string>{"00abcdef01234567.bin"}))
      << "no temporary file is left";
}

TEST(DiskCache, ReadTable) {
  TempDir dir;
  const engine::DiskCache cache(dir.path());
  const fs::path area = dir.path() / "navmesh";
  fs::create_directories(area);
  test_support::write_file(area / "0000000000000001.bin", std::string(100, 'a'));
  test_support::write_file(area / "0000000000000002.bin", "");
  // A folder that bears an entry's name must count as not found.
  fs::create_directories(area / "0000000000000003.bin");
  struct Case {
    const char* name;
    uint64_t key;
    size_t max_bytes;
    bool found;
    size_t size;
  };
  // The limit is inclusive: the entry of 100 bytes is read with a limit of 100 and refused with
  // 99. An empty file is a valid entry, so it is found with size 0.
  const Case cases[] = {
      {"whole", 1, 100, true, 100},
      {"larger than allowed", 1, 99, false, 0},
      {"empty", 2, 100, true, 0},
      {"a folder", 3, 100, false, 0},
      {"absent", 4, 100, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with three bytes so that a failed read, or a read of the empty entry, has to clear
    // the buffer to pass the size check.
    Bytes bytes = {9, 9, 9};
    EXPECT_EQ(cache.read(kArea, c.key, bytes, c.max_bytes), c.found);
    EXPECT_EQ(bytes.size(), c.size);
  }
}

// A cache made without a folder is disabled: paths are empty, reads miss, and writes fail with a
// message.
TEST(DiskCache, WithoutAFolderKeepsNothing) {
  const engine::DiskCache cache;
  EXPECT_FALSE(cache.enabled());
  EXPECT_TRUE(cache.entry_path(kArea, 1).empty());
  std::string error;
  EXPECT_FALSE(cache.write(kArea, 1, Bytes{1}, error));
  EXPECT_FALSE(error.empty());
  Bytes bytes;
  EXPECT_FALSE(cache.read(kArea, 1, bytes, 100));
}

TEST(DiskCache, ReadersSeeAWholeEntryWhileOthersReplaceIt) {
  // Two writers replace one entry with two contents of their own, over and
  // over, while two readers read it: every read is one whole content.
  TempDir dir;
  const engine::DiskCache cache(dir.path());
  // The contents differ in both byte and length, 262144 against 266240, so a mixture or a cut-off
  // copy equals neither of them.
  const Bytes a = filled(size_t{1} << 18, 'a'), b = filled((size_t{1} << 18) + 4096, 'b');
  std::atomic<int> writers_left{2};
  std::atomic<int> torn{0}, whole{0}, failed_writes{0};
  auto writer = [&](const Bytes& content) {
    std::string error;
    for (int i = 0; i < 150; ++i)
      if (!cache.write(kArea, 7, content, error)) ++failed_writes;
    --writers_left;
  };
  auto reader = [&] {
    Bytes bytes;
    bool last = false;
    while (!last) {
      last = writers_left == 0;  // one more read after the writers are done
      // A read may miss before the first write is done, and that is not a torn read. The flag was
      // set before the read, so the loop still ends after a miss. The limit of 1 MiB is above both
      // contents.
      if (!cache.read(kArea, 7, bytes, size_t{1} << 20)) continue;
      if (bytes == a || bytes == b) ++whole;
      else ++torn;
    }
  };
  std::vector<std::thread> threads;
  // std::thread copies its arguments, so cref keeps the large buffers shared. They outlive the
  // threads, which are joined below.
  threads.emplace_back(writer, std::cref(a));
  threads.emplace_back(writer, std::cref(b));
  threads.emplace_back(reader);
  threads.emplace_back(reader);
  // The counters are checked only after all four threads have ended, so their values are final.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed_writes, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_GE(whole, 2) << "each reader's last read finds the entry";
  EXPECT_EQ(names_in(dir.path() / "navmesh"), (std::vector<std::string>{"0000000000000007.bin"}));
}

TEST(DiskCache, AreaKeepsItsNewestEntriesAndDropsDeadWritersFiles) {
  TempDir dir;
  const engine::DiskCache cache(dir.path());
  const fs::path area = dir.path() / "navmesh";
  std::string error;
  const auto now = fs::file_time_type::clock::now();
  // Entries 1..kKeptEntries, entry 1 the oldest.
  for (uint64_t key = 1; key <= engine::DiskCache::kKeptEntries; ++key) {
    ASSERT_TRUE(cache.write(kArea, key, Bytes{1}, error)) << error;
    // Ages fall by a minute per key: entry 1 is 99 minutes old, entry 2 is 98. The subtraction is
    // unsigned, so this relies on kKeptEntries being at most 100.
    fs::last_write_time(cache.entry_path(kArea, key), now - std::chrono::minutes(100 - key));
  }
  // Two temporaries differ in age: this one is set back two hours and counts as abandoned, while
  // the next keeps its fresh time and could belong to a writer still at work.
  test_support::write_file(area / "0000000000000001.bin.tmp-1-0", "left by a writer that died");
  fs::last_write_time(area / "0000000000000001.bin.tmp-1-0", now - std::chrono::hours(2));
  test_support::write_file(area / "0000000000000002.bin.tmp-1-1", "being written");
  test_support::write_file(area / "notes.txt", "not an entry");

  // This is one entry more than the area keeps, so the write also trims it. Key 1000 is 3e8 in
  // hex, hence the file name checked below.
  ASSERT_TRUE(cache.write(kArea, 1000, Bytes{2}, error)) << error;
  const std::vector<std::string> names = names_in(area);
  EXPECT_EQ(std::count(names.begin(), names.end(), "0000000000000001.bin"), 0) << "the oldest entry goes";
  EXPECT_EQ(std::count(names.begin(), names.end(), "0000000000000002.bin"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "00000000000003e8.bin"), 1) << "the new entry stays";
  EXPECT_EQ(std::count(names.begin(), names.end(), "0000000000000001.bin.tmp-1-0"), 0) << "a stale temporary goes";
  EXPECT_EQ(std::count(names.begin(), names.end(), "0000000000000002.bin.tmp-1-1"), 1) << "a fresh one stays";
  EXPECT_EQ(std::count(names.begin(), names.end(), "notes.txt"), 1);
  // Temporaries end in a suffix after .bin and are not counted, so this is the number of entries
  // alone.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".bin"); }),
            static_cast<std::ptrdiff_t>(engine::DiskCache::kKeptEntries));
}

}  // namespace
