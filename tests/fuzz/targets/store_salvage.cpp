// The progress store on any bytes as its file: opening never crashes or
// hangs; a store it opens can be written and read back; and a store it had
// to salvage or start afresh opens the second time without another move.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/progress_store.h"
#include "engine/services/store_salvage.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, on a memory file system when there is one
// (the store syncs every commit).
const fs::path& work_dir() {
  static const fs::path dir = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "rh-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    return fs::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = work_dir() / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "progress.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Salvage on its own reads without changing the file.
  engine::salvage_store_rows(dir / "progress.db");

  const engine::ProgressStoreSettings quick{.lock_wait_ms = 0, .retry_wait_ms = 0, .retry_every_s = 0.0,
                                            .close_wait_ms = 0};
  engine::Log log;
  {
    engine::ProgressStore store(log, quick);
    if (!store.open(dir)) return 0;
    if (store.read_only()) __builtin_trap();  // the folder is ours to write
    store.all();
    if (store.write_int("FuzzKey", 7) != engine::ProgressStore::Write::saved) return 0;  // e.g. a view named prefs
    if (store.read_int("FuzzKey") != 7) __builtin_trap();
  }
  // Whatever the first open did, the store it left opens as it is.
  log.clear();
  engine::ProgressStore again(log, quick);
  if (!again.open(dir) || !log.lines().empty() || again.read_int("FuzzKey") != 7) __builtin_trap();
  return 0;
}
