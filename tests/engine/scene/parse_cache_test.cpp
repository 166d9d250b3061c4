// The parse cache as the content library uses it: a load from a warm cache
// makes the same world and the same problems (file:line) as a cold one; a
// file is taken from the cache only while its bytes are the same; records of
// deleted files go at the next save; a damaged entry (or record) is ignored,
// the load is right and the entry is written again; without a cache folder,
// or with one that cannot be written, the load is right too.
//
// To see which files a load took from the cache, a test may replace each
// file's record with the document of a slightly different text (every
// "fresh" a "cache"), kept for the file's real bytes: a Recorder whose label
// reads "cache ..." was made from the cache.
#include "engine/scene/parse_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/scene/dump.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {
// Numbers read by a codec written against YAML::Node, so the cache must give
// DocNode::yaml() the file's own nodes and marks.
struct Readings {
  float sum = 0.f;
};
}  // namespace
}  // namespace rh_test

template <>
struct engine::Codec<rh_test::Readings> {
  static void load(const YAML::Node& n, rh_test::Readings& v, LoadContext& ctx) {
    v.sum = 0.f;
    if (!n.IsSequence()) {
      ctx.error(n, "expected a list of readings");
      return;
    }
    for (auto it = n.begin(); it != n.end(); ++it) {
      const YAML::Node reading = *it;
      try {
        v.sum += reading.as<float>();
      } catch (const YAML::Exception&) {
        ctx.error(reading, "not a reading: '" + reading.Scalar() + "'");
      }
    }
  }
  static void dump(YAML::Node& out, const rh_test::Readings& v, DumpContext&) { out = v.sum; }
  static void copy(rh_test::Readings& dst, const rh_test::Readings& src, CopyContext&) { dst = src; }
  static bool locate(const rh_test::Readings&, const void*, std::string&) { return false; }
};

namespace rh_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class CacheGauge : public engine::Component {
 public:
  Readings readings;
  static void reflect(engine::TypeBuilder<CacheGauge>& t) { t.field<&CacheGauge::readings>("readings"); }
};

// Names a stored object, which the library reads on first use.
class CacheDepot : public engine::Component {
 public:
  engine::StoredObject prefab;
  static void reflect(engine::TypeBuilder<CacheDepot>& t) { t.field<&CacheDepot::prefab>("prefab"); }
};

// The content: a scene instancing parts (one of them twice over, through
// another part), naming a stored object, and instancing a file with an
// unknown field and a bad reading, and one that does not parse.
const std::map<std::string, std::string> kFiles = {
    {"scenes/scenes.yaml", "scenes: [{name: Level, file: level.yaml}]\n"},
    {"scenes/level.yaml",
     "objects:\n"
     "  - name: Depot\n"
     "    components:\n"
     "      - {type: Recorder, label: fresh level}\n"
     "      - {type: CacheDepot, prefab: Crate}\n"
     "  - instance: parts/street.yaml\n"
     "    position: [0, 0, 5]\n"
     "  - instance: parts/lamp.yaml\n"
     "    name: LoneLamp\n"
     "  - instance: parts/odd.yaml\n"
     "  - instance: parts/broken.yaml\n"},
    {"parts/street.yaml",
     "object:\n"
     "  name: Street\n"
     "  components:\n"
     "    - {type: Recorder, label: fresh street, target: Street/LampB/Bulb}\n"
     "  children:\n"
     "    - instance: parts/lamp.yaml\n"
     "      name: LampA\n"
     "    - instance: parts/lamp.yaml\n"
     "      name: LampB\n"
     "      position: [10, 0, 0]\n"},
    {"parts/lamp.yaml",
     "object:\n"
     "  name: Lamp\n"
     "  position: [0, 3, 0]\n"
     "  components:\n"
     "    - {type: Recorder, label: fresh lamp}\n"
     "    - {type: CacheGauge, readings: [1, 2, 3.5]}\n"
     "  children:\n"
     "    - name: Bulb\n"
     "      components:\n"
     "        - {type: Marker, id: 1}\n"},
    {"stored/Crate.yaml",
     "object:\n"
     "  name: Crate\n"
     "  components:\n"
     "    - {type: Recorder, label: fresh crate}\n"},
    {"parts/odd.yaml",
     "object:\n"
     "  name: Odd\n"
     "  components:\n"
     "    - type: Recorder\n"
     "      label: fresh odd\n"
     "      colour: red\n"
     "    - type: CacheGauge\n"
     "      readings: [4, four, 6]\n"},
    {"parts/broken.yaml",
     "object:\n"
     "  name: Broken\n"
     "  children: [\n"},
};

// The files whose objects carry a Recorder labelled "<fresh|cache> <name>".
const std::map<std::string, std::string> kLabelled = {
    {"level", "scenes/level.yaml"}, {"street", "parts/street.yaml"}, {"lamp", "parts/lamp.yaml"},
    {"crate", "stored/Crate.yaml"}, {"odd", "parts/odd.yaml"},
};

// The problems of the content, as a cold load logs them.
const std::vector<std::string> kProblems = {
    "error: content/parts/odd.yaml:6: unknown field 'colour' of Recorder",
    "error: content/parts/odd.yaml:8: field 'readings' of CacheGauge: not a reading: 'four'",
    "error: content/parts/broken.yaml:4: end of sequence flow not found",
};

// What one load made.
struct Loaded {
  std::string dump;
  std::vector<std::string> errors;
  std::vector<std::string> log;
  // The name of each labelled file met -> "fresh", "cache" or "fresh+cache".
  std::map<std::string, std::string> made_from;
  size_t log_count(std::string_view fragment) const {
    size_t n = 0;
    for (const std::string& line : log) n += line.find(fragment) != std::string::npos;
    return n;
  }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Where a record lies in an entry (parse_cache.h gives the layout).
struct RecordAt {
  size_t document_size_at = 0;  // the u64 before the document
  size_t document_at = 0;
  uint64_t document_size = 0;
};

uint32_t get_u32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint64_t get_u64(const Bytes& b, size_t at) {
  uint64_t v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
void put_u32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void put_u64(Bytes& b, size_t at, uint64_t v) { std::memcpy(b.data() + at, &v, 8); }

// Where the header holds the version, the key, the payload's size and its checksum.
constexpr size_t kVersionAt = 4;
constexpr size_t kKeyAt = 8;
constexpr size_t kPayloadSizeAt = 16;
constexpr size_t kChecksumAt = 24;
constexpr size_t kPayloadAt = engine::kParseCacheHeaderBytes;

// The record of the file at `path`; fails the test when there is none.
RecordAt record_of(const Bytes& entry, const std::string& path) {
  size_t at = kPayloadAt;
  const uint32_t count = get_u32(entry, at);
  at += 4;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t path_size = get_u32(entry, at);
    const std::string found(reinterpret_cast<const char*>(entry.data() + at + 4), path_size);
    at += 4 + path_size + 8 + 8;
    RecordAt r{at, at + 8, get_u64(entry, at)};
    if (found == path) return r;
    at = r.document_at + r.document_size;
  }
  ADD_FAILURE() << "no record of " << path;
  return {};
}

// Writes the payload's size and checksum as the payload now is.
void reseal(Bytes& entry) {
  const auto payload = std::span<const unsigned char>(entry).subspan(kPayloadAt);
  put_u64(entry, kPayloadSizeAt, payload.size());
  put_u64(entry, kChecksumAt, engine::parse_cache_checksum(payload));
}

class ParseCacheLoad : public testing::Test {
 public:  // table cases reach in through a ParseCacheLoad&
  void SetUp() override {
    engine::register_component<CacheGauge>("CacheGauge");
    engine::register_component<CacheDepot>("CacheDepot");
    for (const auto& [file, text] : kFiles) folder.write(file, text);
  }

  engine::DiskCache cache() const { return engine::DiskCache(dir.path() / "cache"); }
  fs::path entry_file() const {
    return cache().entry_path(engine::kParseCacheArea, engine::parse_cache_key(folder.root()));
  }
  // A file's path as the cache names it: canonical.
  std::string key_of(const std::string& relative) const {
    return fs::weakly_canonical(folder.root() / relative).string();
  }
  std::string text_of(const std::string& relative) const {
    return test_support::read_file(folder.root() / relative);
  }

  // Loads the scene into a fresh world keeping its disk cache in `disk`.
  Loaded load(const engine::DiskCache& disk) {
    TestWorld w;
    w.world.set_disk_cache(disk);
    engine::ContentLibrary library(w.world, folder.root());
    library.open();
    EXPECT_TRUE(w.world.load_scene_now(0));
    Loaded out;
    out.dump = engine::dump_world(w.world);
    out.errors = w.errors();
    out.log.assign(w.world.log().lines().begin(), w.world.log().lines().end());
    std::vector<const engine::GameObject*> objects;
    w.world.for_each_object([&](engine::GameObject& o) { objects.push_back(&o); });
    if (const engine::GameObject* depot = w.world.find("Depot"))
      if (const CacheDepot* d = depot->get_component<CacheDepot>())
        if (const engine::GameObject* crate = d->prefab.prototype.get()) objects.push_back(crate);
    for (const engine::GameObject* o : objects) {
      const Recorder* r = o->get_component<Recorder>();
      if (!r) continue;
      const size_t space = r->label.find(' ');
      const std::string from = r->label.substr(0, space), name = r->label.substr(space + 1);
      std::string& seen = out.made_from[name];
      if (seen.empty() || seen == from) seen = from;
      else if (seen != "fresh+cache") seen = "fresh+cache";
    }
    return out;
  }

  // Replaces the kept document of every labelled file with that of its text
  // with "fresh" made "cache", for the file's real bytes.
  void poison() {
    engine::ParseCache parse_cache(cache(), folder.root());
    ASSERT_TRUE(parse_cache.ignored_because().empty()) << parse_cache.ignored_because();
    for (const auto& [name, file] : kLabelled) {
      const std::string text = text_of(file);
      parse_cache.keep(key_of(file), text, engine::Document::parse(replaced(text, "fresh", "cache")));
    }
    std::string error;
    ASSERT_TRUE(parse_cache.save(error)) << error;
  }

  // True when a new reader of the entry holds `relative`'s document for its
  // bytes as they are now; `same` receives whether it is the one they parse to.
  bool kept(const std::string& relative, bool* same = nullptr) {
    engine::ParseCache parse_cache(cache(), folder.root());
    EXPECT_TRUE(parse_cache.ignored_because().empty()) << parse_cache.ignored_because();
    std::string text = text_of(relative);
    engine::Document found;
    if (!parse_cache.find(key_of(relative), text, found)) return false;
    if (same) *same = found.same_tree(engine::Document::parse(text_of(relative)));
    return true;
  }

  // What each labelled file is expected to be made from: "cache" but for `fresh`.
  static std::map<std::string, std::string> from_cache_but(const std::set<std::string>& fresh) {
    std::map<std::string, std::string> out;
    for (const auto& [name, file] : kLabelled) out[name] = fresh.count(name) ? "fresh" : "cache";
    return out;
  }
  static std::map<std::string, std::string> all_fresh() {
    std::map<std::string, std::string> out;
    for (const auto& [name, file] : kLabelled) out[name] = "fresh";
    return out;
  }

  test_support::TempDir dir;
  ContentFolder folder;
};

void expect_problems(const std::vector<std::string>& errors) { EXPECT_EQ(errors, kProblems); }

// --- cold and warm --------------------------------------------------------------------

TEST_F(ParseCacheLoad, WarmLoadMakesTheColdLoadsWorldAndProblems) {
  const Loaded cold = load(cache());
  expect_problems(cold.errors);
  EXPECT_EQ(cold.made_from, all_fresh());
  EXPECT_TRUE(fs::is_regular_file(entry_file())) << "the cold load wrote the entry";
  EXPECT_EQ(cold.log_count("content cache"), 0u);
  EXPECT_NE(cold.dump.find("LampB"), std::string::npos) << "the world is worth comparing";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Loaded warm = load(cache());
    EXPECT_EQ(warm.dump, cold.dump);
    EXPECT_EQ(warm.errors, cold.errors);
    EXPECT_EQ(warm.log_count("content cache"), 0u);
  }
}

TEST_F(ParseCacheLoad, ProblemsOfACachedFileKeepTheirLines) {
  // The problems of odd.yaml come from its document, made from the cache here.
  load(cache());
  poison();
  const Loaded warm = load(cache());
  EXPECT_EQ(warm.made_from, from_cache_but({}));
  expect_problems(warm.errors);
}

// --- which files come from the cache ---------------------------------------------------

struct EditCase {
  const char* name;
  std::function<void(ParseCacheLoad&)> edit;
  std::set<std::string> fresh;  // the labelled files parsed again
};

const EditCase kEdits[] = {
    {"nothing changed", [](ParseCacheLoad&) {}, {}},
    {"written again with the same bytes",
     [](ParseCacheLoad& t) {
       for (const auto& [file, text] : kFiles) t.folder.write(file, text);
       const fs::path lamp = t.folder.root() / "parts/lamp.yaml";
       fs::last_write_time(lamp, fs::file_time_type::clock::now() + std::chrono::hours(1));
     },
     {}},
    {"one character of a part, the same size",
     [](ParseCacheLoad& t) {
       t.folder.write("parts/lamp.yaml", replaced(kFiles.at("parts/lamp.yaml"), "id: 1", "id: 2"));
     },
     {"lamp"}},
    {"a byte added to a part",
     [](ParseCacheLoad& t) { t.folder.write("parts/street.yaml", kFiles.at("parts/street.yaml") + "\n"); },
     {"street"}},
    {"one character of the scene, the same size",
     [](ParseCacheLoad& t) {
       t.folder.write("scenes/level.yaml", replaced(kFiles.at("scenes/level.yaml"), "[0, 0, 5]", "[0, 0, 6]"));
     },
     {"level"}},
    {"the stored object",
     [](ParseCacheLoad& t) { t.folder.write("stored/Crate.yaml", "# edited\n" + kFiles.at("stored/Crate.yaml")); },
     {"crate"}},
    {"the file with problems, one character",
     [](ParseCacheLoad& t) { t.folder.write("parts/odd.yaml", replaced(kFiles.at("parts/odd.yaml"), "red", "rod")); },
     {"odd"}},
    {"two files", [](ParseCacheLoad& t) {
       t.folder.write("parts/lamp.yaml", replaced(kFiles.at("parts/lamp.yaml"), "3.5", "4.5"));
       t.folder.write("stored/Crate.yaml", kFiles.at("stored/Crate.yaml") + "# more\n");
     },
     {"lamp", "crate"}},
};

TEST_F(ParseCacheLoad, AnEditedFileAloneIsParsedAgain) {
  load(cache());
  poison();
  const Bytes poisoned = [&] {
    const std::string s = test_support::read_file(entry_file());
    return Bytes(s.begin(), s.end());
  }();
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    for (const auto& [file, text] : kFiles) folder.write(file, text);
    test_support::write_file(entry_file(), std::string(poisoned.begin(), poisoned.end()));
    c.edit(*this);
    const Loaded cold = load(engine::DiskCache());
    const Loaded warm = load(cache());
    EXPECT_EQ(warm.made_from, from_cache_but(c.fresh));
    EXPECT_EQ(warm.errors, cold.errors);
    EXPECT_EQ(replaced(warm.dump, "cache ", "fresh "), cold.dump) << "the world but for the labels";
    // The entry now holds what the edited files parse to.
    for (const std::string& name : c.fresh) {
      bool same = false;
      EXPECT_TRUE(kept(kLabelled.at(name), &same)) << name;
      EXPECT_TRUE(same) << name;
    }
    EXPECT_EQ(load(cache()).made_from, from_cache_but(c.fresh)) << "and it is taken from there next time";
  }
}

TEST_F(ParseCacheLoad, FileThatDoesNotParseIsNeverKept) {
  load(cache());
  EXPECT_FALSE(kept("parts/broken.yaml"));
  EXPECT_TRUE(kept("parts/odd.yaml"));
  const Loaded warm = load(cache());
  expect_problems(warm.errors);
}

TEST_F(ParseCacheLoad, DeletedFilesRecordIsDroppedAtTheNextSave) {
  load(cache());
  const std::string odd_text = text_of("parts/odd.yaml");
  ASSERT_TRUE(kept("parts/odd.yaml")) << "the record is there to be dropped";
  fs::remove(folder.root() / "parts/odd.yaml");
  folder.write("scenes/level.yaml", replaced(kFiles.at("scenes/level.yaml"), "  - instance: parts/odd.yaml\n", ""));
  const Loaded warm = load(cache());
  EXPECT_EQ(warm.errors.size(), 1u) << testing::PrintToString(warm.errors);
  engine::ParseCache parse_cache(cache(), folder.root());
  std::string text = odd_text;
  engine::Document found;
  EXPECT_FALSE(parse_cache.find(key_of("parts/odd.yaml"), text, found)) << "the deleted file's record went";
  const Bytes entry = parse_cache.encode();
  const std::string odd_path = key_of("parts/odd.yaml");
  EXPECT_EQ(std::search(entry.begin(), entry.end(), odd_path.begin(), odd_path.end()), entry.end()) << "no record";
  EXPECT_TRUE(kept("parts/lamp.yaml")) << "the others stay";
  EXPECT_TRUE(kept("scenes/level.yaml")) << "the edited scene is kept again";
}

// --- damaged entries ----------------------------------------------------------------

struct DamageCase {
  const char* name;
  std::function<void(Bytes&, ParseCacheLoad&)> damage;
  // The labelled files parsed again; nullopt: every one (the entry is ignored whole).
  std::optional<std::set<std::string>> fresh;
};

// Changes the document of `relative`'s record by `change`, keeping the entry's checksum right.
std::function<void(Bytes&, ParseCacheLoad&)> damage_document(const std::string& relative,
                                                            std::function<void(Bytes&, size_t at)> change) {
  return [relative, change](Bytes& entry, ParseCacheLoad& t) {
    const RecordAt r = record_of(entry, t.key_of(relative));
    if (r.document_at == 0) return;
    change(entry, r.document_at);
    reseal(entry);
  };
}

const DamageCase kDamage[] = {
    {"empty", [](Bytes& e, ParseCacheLoad&) { e.clear(); }, std::nullopt},
    {"cut inside the header", [](Bytes& e, ParseCacheLoad&) { e.resize(20); }, std::nullopt},
    {"only the header", [](Bytes& e, ParseCacheLoad&) { e.resize(kPayloadAt); }, std::nullopt},
    {"cut in half", [](Bytes& e, ParseCacheLoad&) { e.resize(e.size() / 2); }, std::nullopt},
    {"cut by one byte", [](Bytes& e, ParseCacheLoad&) { e.pop_back(); }, std::nullopt},
    {"one byte more", [](Bytes& e, ParseCacheLoad&) { e.push_back(0); }, std::nullopt},
    {"another magic", [](Bytes& e, ParseCacheLoad&) { e[0] = 'X'; }, std::nullopt},
    {"another format version",
     [](Bytes& e, ParseCacheLoad&) { put_u32(e, kVersionAt, engine::kParseCacheFormatVersion + 1); }, std::nullopt},
    {"another key", [](Bytes& e, ParseCacheLoad&) { e[kKeyAt] ^= 1; }, std::nullopt},
    {"a bit flipped in the checksum", [](Bytes& e, ParseCacheLoad&) { e[kChecksumAt] ^= 1; }, std::nullopt},
    {"a byte flipped in the payload",
     [](Bytes& e, ParseCacheLoad&) { e[kPayloadAt + (e.size() - kPayloadAt) / 2] ^= 0x5a; },
     std::nullopt},
    {"one record more counted, resealed",
     [](Bytes& e, ParseCacheLoad&) {
       put_u32(e, kPayloadAt, get_u32(e, kPayloadAt) + 1);
       reseal(e);
     },
     std::nullopt},
    {"a document size past the end, resealed",
     [](Bytes& e, ParseCacheLoad& t) {
       const RecordAt r = record_of(e, t.key_of("parts/lamp.yaml"));
       put_u64(e, r.document_size_at, e.size());
       reseal(e);
     },
     std::nullopt},
    {"garbage",
     [](Bytes& e, ParseCacheLoad&) {
       for (size_t i = 0; i < e.size(); ++i) e[i] = static_cast<unsigned char>(i * 131 + 7);
     },
     std::nullopt},
    {"a record whose document has no nodes",
     damage_document("parts/lamp.yaml", [](Bytes& e, size_t at) { put_u32(e, at, 0); }), std::set<std::string>{"lamp"}},
    {"a record whose document has a child out of range",
     // The root's first child (the second word of node 0) past the last node.
     damage_document("parts/street.yaml", [](Bytes& e, size_t at) { put_u32(e, at + 8 + 4, get_u32(e, at)); }),
     std::set<std::string>{"street"}},
    {"a record whose document has a text out of range",
     damage_document("scenes/level.yaml",
                     [](Bytes& e, size_t at) {
                       // The first scalar's offset past the text pool.
                       const uint32_t count = get_u32(e, at);
                       for (uint32_t i = 0; i < count; ++i) {
                         const size_t node = at + 8 + i * 20;
                         if (get_u32(e, node) == 1) {
                           put_u32(e, node + 4, get_u32(e, at + 4));
                           return;
                         }
                       }
                     }),
     std::set<std::string>{"level"}},
    {"a record whose document is cut short",
     [](Bytes& e, ParseCacheLoad& t) {
       const RecordAt r = record_of(e, t.key_of("stored/Crate.yaml"));
       e.erase(e.begin() + static_cast<std::ptrdiff_t>(r.document_at + r.document_size - 1));
       put_u64(e, r.document_size_at, r.document_size - 1);
       reseal(e);
     },
     std::set<std::string>{"crate"}},
};

TEST_F(ParseCacheLoad, DamagedEntryIsIgnoredAndWrittenAgain) {
  const Loaded cold = load(cache());
  poison();
  const std::string poisoned = test_support::read_file(entry_file());
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    Bytes bad(poisoned.begin(), poisoned.end());
    c.damage(bad, *this);
    ASSERT_NE(std::string(bad.begin(), bad.end()), poisoned) << "the case changed nothing";
    test_support::write_file(entry_file(), std::string(bad.begin(), bad.end()));

    const Loaded warm = load(cache());
    EXPECT_EQ(warm.errors, cold.errors);
    EXPECT_EQ(replaced(warm.dump, "cache ", "fresh "), cold.dump);
    EXPECT_EQ(warm.made_from, c.fresh ? from_cache_but(*c.fresh) : all_fresh());
    EXPECT_EQ(warm.log_count("content cache: ignoring"), c.fresh ? 0u : 1u);
    EXPECT_EQ(warm.log_count("content cache: not kept"), 0u);

    // Written again: read whole, every file found, the damaged ones as they parse.
    for (const auto& [name, file] : kLabelled) {
      bool same = false;
      EXPECT_TRUE(kept(file, &same)) << name;
      if (!c.fresh || c.fresh->count(name)) {
        EXPECT_TRUE(same) << name;
      }
    }
    EXPECT_EQ(load(cache()).log_count("content cache"), 0u);
  }
}

// --- no cache, a cache that cannot be written ---------------------------------------------

TEST_F(ParseCacheLoad, WithoutACacheFolderEveryFileIsParsed) {
  const Loaded with = load(cache());
  const Loaded without = load(engine::DiskCache());
  EXPECT_EQ(without.dump, with.dump);
  EXPECT_EQ(without.errors, with.errors);
  EXPECT_EQ(without.made_from, all_fresh());
  EXPECT_EQ(without.log_count("content cache"), 0u);
  std::vector<std::string> beside_the_root;
  for (const auto& e : fs::directory_iterator(folder.root().parent_path()))
    beside_the_root.push_back(e.path().filename().string());
  EXPECT_EQ(beside_the_root, std::vector<std::string>{"content"}) << "nothing written";
}

TEST_F(ParseCacheLoad, UnwritableCacheFolderStillLoadsAndLogs) {
  const Loaded reference = load(engine::DiskCache());
  struct Case {
    const char* name;
    std::function<void(ParseCacheLoad&)> block;
  };
  const Case cases[] = {
      {"the folder is a file", [](ParseCacheLoad& t) { test_support::write_file(t.cache().folder(), "x"); }},
      {"a file where the area's folder goes",
       [](ParseCacheLoad& t) {
         fs::create_directories(t.cache().folder());
         test_support::write_file(t.cache().folder() / engine::kParseCacheArea, "x");
       }},
      {"a folder where the entry goes",
       [](ParseCacheLoad& t) {
         fs::create_directories(t.entry_file());
         test_support::write_file(t.entry_file() / "inside", "x");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(cache().folder(), ec);
    c.block(*this);
    const Loaded loaded = load(cache());
    EXPECT_EQ(loaded.dump, reference.dump);
    EXPECT_EQ(loaded.errors, reference.errors) << "the cache's failure is not a content problem";
    EXPECT_EQ(loaded.log_count("content cache: not kept"), 1u);
    EXPECT_EQ(loaded.made_from, all_fresh());
  }
}

}  // namespace
}  // namespace rh_test
