#include "engine/core/content_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

namespace fs = std::filesystem;

namespace {
// True when `inner` is `outer` or below it (both absolute and normal); an
// empty `outer` holds nothing.
bool inside(const fs::path& inner, const fs::path& outer) {
  if (outer.empty()) return false;
  auto [stop, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  (void)rest;
  return stop == outer.end();
}

// True when `path` is a link to nothing that would lead out of `root` (a
// link out says the same whether or not its target exists).
bool dangling_out(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return false;
  fs::path target = fs::read_symlink(path, ec);
  if (ec) return true;
  if (target.is_relative()) target = path.parent_path() / target;
  return !inside(fs::weakly_canonical(target.lexically_normal(), ec), root) || ec;
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

std::string ContentRoot::describe(Refusal refusal) {
  switch (refusal) {
    case Refusal::none: return "may be read";
    case Refusal::no_root: return "has no content root to be read from";
    case Refusal::outside: return "leads out of the content root";
    case Refusal::missing: return "does not exist";
    case Refusal::folder: return "is a folder, not a file";
    case Refusal::not_regular: return "is not a regular file";
    case Refusal::too_large:
      return "is larger than the " + std::to_string(kMaxContentFileBytes >> 20) + " MB a content file may be";
    case Refusal::unreadable: return "cannot be read";
  }
  return "cannot be read";
}

ContentRoot::ContentRoot(fs::path root) : path_(std::move(root)) {
  std::error_code ec;
  if (fs::is_directory(path_, ec)) real_ = fs::canonical(path_, ec);
  if (ec) real_.clear();
  lexical_ = fs::absolute(path_, ec).lexically_normal();
  // "content/" and "content" are the same folder.
  if (!lexical_.has_filename()) lexical_ = lexical_.parent_path();
}

std::string ContentRoot::label(const fs::path& file) const {
  std::error_code ec;
  const fs::path relative = fs::absolute(file, ec).lexically_normal().lexically_relative(lexical_.parent_path());
  return ec || relative.empty() || lexical_.empty() ? file.string() : relative.string();
}

fs::path ContentRoot::confine(const fs::path& file, Refusal& why) const {
  why = Refusal::none;
  if (real_.empty()) {
    why = Refusal::no_root;
    return {};
  }
  // A path that leaves the root as written is refused without a look at
  // what it names. Inside, links are followed as far as the path exists
  // (the rest is taken as written), so one that leads out is refused too,
  // whether or not anything is there.
  std::error_code ec;
  const fs::path written = fs::absolute(file, ec).lexically_normal();
  if (ec || (!inside(written, lexical_) && !inside(written, real_))) {
    why = Refusal::outside;
    return {};
  }
  const fs::path resolved = fs::weakly_canonical(written, ec);
  if (ec || !inside(resolved, real_)) {
    why = Refusal::outside;
    return {};
  }
  const fs::file_status status = fs::status(resolved, ec);
  if (!fs::exists(status)) why = dangling_out(resolved, real_) ? Refusal::outside : Refusal::missing;
  else if (fs::is_directory(status)) why = Refusal::folder;
  else if (!fs::is_regular_file(status)) why = Refusal::not_regular;
  else if (fs::file_size(resolved, ec) > kMaxContentFileBytes || ec) why = ec ? Refusal::unreadable : Refusal::too_large;
  if (why != Refusal::none) return {};
  return resolved;
}

bool ContentRoot::read(const fs::path& file, std::string& out, Refusal& why) const {
  out.clear();
  const fs::path real = confine(file, why);
  if (real.empty()) return false;
  // O_NONBLOCK: opening a FIFO or a device swapped in since the check returns at once.
  Descriptor in{::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW)};
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
    why = Refusal::unreadable;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? Refusal::folder : Refusal::not_regular;
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxContentFileBytes) {
    why = Refusal::too_large;
    return false;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      why = Refusal::unreadable;
      out.clear();
      return false;
    }
    out.append(buffer, static_cast<size_t>(got));
    // A file that grows while it is read stops at the limit.
    if (out.size() > kMaxContentFileBytes) {
      why = Refusal::too_large;
      out.clear();
      return false;
    }
  }
  return true;
}

}  // namespace engine
