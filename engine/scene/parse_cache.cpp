/*
 * Keeps parsed documents between runs as one binary entry per content root. The constructor reads
 * and decodes the entry; find then serves a document if the file's text still matches, and after a
 * miss the caller parses and hands the result to keep. save encodes the records into a new entry
 * when something has changed. Records that were read are views into read_, so that buffer must
 * stay unchanged as long as they are in use, while records from keep own their bytes.
 */
#include "engine/scene/parse_cache.h"

#include <cstring>

#include "engine/core/hash.h"

#ifndef RH_YAML_CPP_VERSION
#define RH_YAML_CPP_VERSION "unknown"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kMagic[4] = {'R', 'H', 'P', 'C'};
// A seed for each use keeps the three kinds of hash apart, even over equal bytes.
constexpr uint64_t kKeySeed = 0x7061727365636b79ull;       // "parsecky"
constexpr uint64_t kChecksumSeed = 0x7061727365637375ull;  // "parsecsu"
constexpr uint64_t kTextSeed = 0x7061727365747874ull;      // "parsetxt"

uint64_t text_hash(std::string_view text) {
  Hash64 h(kTextSeed);
  h.add_bytes(text.data(), text.size());
  return h.value();
}

void put_bytes(std::vector<unsigned char>& out, const void* p, size_t n) {
  // resize and copy, not insert: GCC 12 at -O3 takes insert of a few bytes for an overflow.
  const size_t at = out.size();
  out.resize(at + n);
  // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(out.data() + at, p, n);
}

// Copies the value's bytes as they lie in memory, so T must be trivially copyable and without
// padding; the callers pass plain integers.
template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
  put_bytes(out, &v, sizeof(T));
}

// Reads values from a span; past its end every read gives zero and ok() turns false.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> in) : in_(in) {}
  template <class T>
  T take() {
    T v{};
    const auto bytes = take_bytes(sizeof(T));
    if (ok_) std::memcpy(&v, bytes.data(), sizeof(T));
    return v;
  }
  std::span<const unsigned char> take_bytes(uint64_t n) {
    // Compares with what is left instead of adding n to at_: n may come straight from the entry,
    // and a huge one would wrap the sum. With 10 bytes left, a size of 11 fails, and at_ jumps to
    // the end so that later reads of one byte or more fail too.
    if (in_.size() - at_ < n) {
      ok_ = false;
      at_ = in_.size();
      return {};
    }
    const auto bytes = in_.subspan(at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    return bytes;
  }
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == in_.size(); }

 private:
  std::span<const unsigned char> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

uint64_t parse_cache_checksum(std::span<const unsigned char> payload) {
  Hash64 h(kChecksumSeed);
  h.add_bytes(payload.data(), payload.size());
  return h.value();
}

// The path is made canonical so that different spellings of one directory share an entry. Where
// the file system cannot do that, the path is made absolute and tidied as text only.
uint64_t parse_cache_key(const fs::path& root) {
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(root, ec);
  if (ec) absolute = fs::absolute(root).lexically_normal();
  const std::string where = absolute.string();
  const std::string_view yaml_cpp = RH_YAML_CPP_VERSION;
  Hash64 h(kKeySeed);
  h.add(kParseCacheFormatVersion);
  h.add_bytes(yaml_cpp.data(), yaml_cpp.size());
  h.add_bytes(where.data(), where.size());
  return h.value();
}

ParseCache::ParseCache(DiskCache cache, const fs::path& root) : cache_(std::move(cache)), key_(parse_cache_key(root)) {
  // Having no entry is not a reason to save: dirty_ stays false until keep is called.
  if (!cache_.read(kParseCacheArea, key_, read_, kMaxParseCacheBytes)) {
    read_.clear();
    return;
  }
  std::string why;
  if (!decode(read_, why)) {
    ignored_because_ = why;
    // decode may have stored some records before it failed. They point into read_, so they go
    // first.
    records_.clear();
    read_.clear();
    dirty_ = true;  // written again whole at the next save
  }
}

// Needs key_ to be set, and `entry` to outlive the records. The header is checked field by field,
// then the checksum over the whole payload, and only then are records taken apart.
bool ParseCache::decode(std::span<const unsigned char> entry, std::string& why) {
  Reader header(entry);
  const auto magic = header.take_bytes(sizeof kMagic);
  if (!header.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a parse cache file";
    return false;
  }
  const auto version = header.take<uint32_t>();
  const auto key = header.take<uint64_t>();
  const auto payload_size = header.take<uint64_t>();
  const auto sum = header.take<uint64_t>();
  if (!header.ok()) {
    why = "shorter than its header";
    return false;
  }
  if (version != kParseCacheFormatVersion) {
    why = "format version " + std::to_string(version) + ", not " + std::to_string(kParseCacheFormatVersion);
    return false;
  }
  if (key != key_) {
    why = "written for another key";
    return false;
  }
  const auto payload = entry.subspan(kParseCacheHeaderBytes);
  if (payload_size != payload.size()) {
    why = "size does not match its header";
    return false;
  }
  if (parse_cache_checksum(payload) != sum) {
    why = "checksum does not match";
    return false;
  }
  Reader in(payload);
  const auto count = in.take<uint32_t>();
  // The loop also ends at the first failed read, so a wrong count cannot keep it running past the
  // payload.
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    // The inner take runs first: it reads the path's size, and take_bytes then reads that many
    // bytes.
    const auto path = in.take_bytes(in.take<uint32_t>());
    Record record;
    record.text_size = in.take<uint64_t>();
    record.text_hash = in.take<uint64_t>();
    record.document = in.take_bytes(in.take<uint64_t>());
    if (in.ok()) records_[std::string(reinterpret_cast<const char*>(path.data()), path.size())] = std::move(record);
  }
  // Bytes left over are refused as well as missing ones, since either means that the count or a
  // size is wrong.
  if (!in.ok() || !in.at_end()) {
    why = "its records do not fill it exactly";
    return false;
  }
  return true;
}

bool ParseCache::find(const std::string& path, std::string& text, Document& out) {
  auto it = records_.find(path);
  if (it == records_.end()) return false;
  const Record& record = it->second;
  // The size is compared first, so the text is hashed only when the sizes agree.
  if (record.text_size != text.size() || record.text_hash != text_hash(text)) return false;
  std::string why;
  if (!Document::read_binary(record.document, out, why)) return false;
  // The text is moved only after the document has been read, so on every miss the caller still has
  // it to parse.
  out.keep_source(std::move(text));
  return true;
}

void ParseCache::keep(const std::string& path, std::string_view text, const Document& document) {
  Record record;
  record.text_size = text.size();
  record.text_hash = text_hash(text);
  document.write_binary(record.owned);
  // The view points into the record's own vector. Moving the record into the map hands over the
  // vector's buffer and the view stays valid; a copy would leave the view on the old buffer.
  record.document = record.owned;
  records_[path] = std::move(record);
  dirty_ = true;
}

// Leaves room for the header, appends the payload, then fills the header in, because the size and
// checksum are known only at the end. The map has no fixed order, so equal records may give
// different bytes.
std::vector<unsigned char> ParseCache::encode() const {
  std::vector<unsigned char> out(kParseCacheHeaderBytes);
  put(out, static_cast<uint32_t>(records_.size()));
  for (const auto& [path, record] : records_) {
    put(out, static_cast<uint32_t>(path.size()));
    put_bytes(out, path.data(), path.size());
    put(out, record.text_size);
    put(out, record.text_hash);
    put(out, static_cast<uint64_t>(record.document.size()));
    put_bytes(out, record.document.data(), record.document.size());
  }
  const auto payload = std::span<const unsigned char>(out).subspan(kParseCacheHeaderBytes);
  const uint64_t payload_size = payload.size();
  const uint64_t sum = parse_cache_checksum(payload);
  unsigned char* h = out.data();
  // The fields lie without gaps at 0, 4, 8, 16 and 24, and the last ends at 32, which is
  // kParseCacheHeaderBytes. decode reads them in this order.
  std::memcpy(h, kMagic, 4);
  std::memcpy(h + 4, &kParseCacheFormatVersion, 4);
  std::memcpy(h + 8, &key_, 8);
  std::memcpy(h + 16, &payload_size, 8);
  std::memcpy(h + 24, &sum, 8);
  return out;
}

bool ParseCache::save(std::string& error) {
  error.clear();
  if (!dirty_) return true;
  // An error while looking counts as a missing file; the cost is one more parse.
  std::erase_if(records_, [](const auto& entry) {
    std::error_code ec;
    return !fs::exists(fs::path(entry.first), ec);
  });
  // On failure dirty_ stays true, so a later save tries again.
  if (!cache_.write(kParseCacheArea, key_, encode(), error)) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
