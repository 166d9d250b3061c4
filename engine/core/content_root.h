#pragma once
// ContentRoot: the folder the game's content is read from, and the one gate
// every file that content names goes through (scenes, parts, stored objects,
// the catalogue and its sprites, textures, sounds and models, animations,
// a model's buffers and pictures). A file may be read only when it resolves,
// links followed, to a regular file inside the root no larger than
// kMaxContentFileBytes. Anything else is refused before it is opened: a path
// out of the root (whatever is there, even whether anything is), a folder, a
// device, a FIFO, a socket, a file too large to parse.
//
//   const ContentRoot root("content");
//   std::string text;
//   ContentRoot::Refusal why;
//   if (!root.read(root.path() / "scenes" / "gameplay.yaml", text, why))
//     report("'scenes/gameplay.yaml' " + ContentRoot::describe(why));
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Content files larger than this are refused before they are read: a YAML
// file of tens of megabytes takes seconds and gigabytes to parse, and no
// asset of the game comes near it.
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{64} << 20;

class ContentRoot {
 public:
  enum class Refusal {
    none,
    no_root,      // the root is not a folder
    outside,      // resolves out of the root
    missing,      // inside the root, and nothing is there
    folder,
    not_regular,  // a device, a FIFO, a socket
    too_large,    // above kMaxContentFileBytes
    unreadable,   // the system would not open or read it
  };
  // A phrase that follows the path in a message: "leads out of the content root".
  static std::string describe(Refusal refusal);

  // No root: every file is refused.
  ContentRoot() = default;
  explicit ContentRoot(std::filesystem::path root);

  const std::filesystem::path& path() const { return path_; }
  // The root's canonical path; empty when it is not a folder.
  const std::filesystem::path& real_path() const { return real_; }
  // How problems name a file: from the folder above the root, as written
  // ("content/parts/lamp.yaml"), links not followed, for where a link
  // leads is not the content's to tell.
  std::string label(const std::filesystem::path& file) const;

  // `file` (a path built from path(), or any other path) as it may be read:
  // its canonical path; empty, with the reason in `why`, when it is refused.
  // Only looks at the file system; opens nothing.
  std::filesystem::path confine(const std::filesystem::path& file, Refusal& why) const;
  // Reads a file confine() accepts, whole, into `out`. Checks again on the
  // open file, which is opened without waiting, so a FIFO or a device put in
  // its place after the check is refused too, never waited on.
  bool read(const std::filesystem::path& file, std::string& out, Refusal& why) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path real_;
  std::filesystem::path lexical_;  // path_ made absolute, links left as they are
};

}  // namespace engine
