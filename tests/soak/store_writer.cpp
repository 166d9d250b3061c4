// A small program of the store soak (tests/soak/store_soak.sh): writes to the
// progress store the way the game does and says which writes returned saved,
// so a run killed at any moment can be checked for lost writes.
//
//   rh_store_writer write DIR ROUND COUNT   K1..KCOUNT = ROUND in order; after each returns,
//                                           "saved K<i>" or "kept K<i>" on stdout
//   rh_store_writer read DIR                "open" or "closed", then "KEY VALUE" per value
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/services/progress_store.h"

namespace {

// Straight to the pipe, unbuffered: a line printed is a write that returned.
void say(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  engine::Log log;
  log.set_echo(true);
  if (command == "write" && argc == 5) {
    const int round = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    engine::ProgressStore store(log);
    say(store.open(argv[2]) ? "open" : "closed");
    for (int i = 1; i <= count; ++i) {
      const std::string key = "K" + std::to_string(i);
      const auto result = store.write_int(key, round);
      say((result == engine::ProgressStore::Write::saved ? "saved " : "kept ") + key);
    }
    say(store.close() ? "done" : "lost");
    return 0;
  }
  if (command == "read" && argc == 3) {
    engine::ProgressStore store(log);
    say(store.open(argv[2]) ? "open" : "closed");
    for (const auto& [key, value] : store.all()) say(key + " " + std::to_string(value));
    return 0;
  }
  std::fprintf(stderr, "usage: rh_store_writer write DIR ROUND COUNT | read DIR\n");
  return 2;
}
