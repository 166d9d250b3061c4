// The content root's gate: which paths may be read, and why the others may
// not, from a root laid out with the traps a hostile content file names.
#include "engine/core/content_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/engine/services/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Refusal = ContentRoot::Refusal;

// <tmp>/content with a file, a folder, a FIFO, links in and out, a file too
// large (sparse: it takes no room) and, beside it, a file outside.
class ContentRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "parts" / "folder");
    test_support::write_file(root() / "parts" / "lamp.yaml", "object: {name: Lamp}\n");
    test_support::write_file(dir.path() / "outside.yaml", "object: {name: Outside}\n");
    ASSERT_EQ(mkfifo((root() / "parts" / "fifo.yaml").c_str(), 0600), 0);
    fs::create_symlink(dir.path() / "outside.yaml", root() / "parts" / "out.yaml");
    fs::create_symlink("lamp.yaml", root() / "parts" / "in.yaml");
    fs::create_symlink(dir.path() / "gone.yaml", root() / "parts" / "dangling.yaml");
    test_support::write_file(root() / "parts" / "huge.yaml", "");
    fs::resize_file(root() / "parts" / "huge.yaml", kMaxContentFileBytes + 1);
  }
  fs::path root() const { return dir.path() / "content"; }
  test_support::TempDir dir;
};

TEST_F(ContentRootTest, LetsOnlyRegularFilesInsideTheRootBeRead) {
  const struct Case {
    const char* path;  // relative to the root
    Refusal why;
  } cases[] = {
      {"parts/lamp.yaml", Refusal::none},
      {"parts/../parts/lamp.yaml", Refusal::none},
      {"parts/in.yaml", Refusal::none},  // a link that stays inside
      {"parts/gone.yaml", Refusal::missing},
      {"parts/folder", Refusal::folder},
      {".", Refusal::folder},
      {"parts/fifo.yaml", Refusal::not_regular},
      {"parts/huge.yaml", Refusal::too_large},
      {"../outside.yaml", Refusal::outside},
      {"parts/../../outside.yaml", Refusal::outside},
      {"..", Refusal::outside},
      {"parts/out.yaml", Refusal::outside},  // a link that leads out
      {"/dev/zero", Refusal::outside},
      {"/etc/passwd", Refusal::outside},
      {"../gone.yaml", Refusal::outside},           // out, whether or not anything is there
      {"parts/dangling.yaml", Refusal::outside},    // so is a link out to nothing
  };
  const ContentRoot gate(root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Refusal why = Refusal::none;
    const fs::path real = gate.confine(root() / c.path, why);
    EXPECT_EQ(why, c.why) << ContentRoot::describe(why);
    EXPECT_EQ(real.empty(), c.why != Refusal::none);
    std::string text = "left over";
    EXPECT_EQ(gate.read(root() / c.path, text, why), c.why == Refusal::none);
    EXPECT_EQ(why, c.why);
    if (c.why != Refusal::none) {
      EXPECT_TRUE(text.empty()) << "nothing is read from a file refused";
    }
  }
}

TEST_F(ContentRootTest, ReadsAFileWholeThroughALinkThatStaysInside) {
  const ContentRoot gate(root());
  std::string text;
  Refusal why;
  ASSERT_TRUE(gate.read(root() / "parts" / "in.yaml", text, why));
  EXPECT_EQ(text, "object: {name: Lamp}\n");
}

TEST_F(ContentRootTest, NamesFilesAsWrittenFromTheFolderAboveTheRoot) {
  const ContentRoot gate(root());
  EXPECT_EQ(gate.label(root() / "parts" / "lamp.yaml"), "content/parts/lamp.yaml");
  EXPECT_EQ(gate.label(root() / "parts" / "out.yaml"), "content/parts/out.yaml") << "not where the link leads";
  EXPECT_EQ(gate.label(root() / "scenes" / ".." / "parts" / "lamp.yaml"), "content/parts/lamp.yaml");
}

TEST_F(ContentRootTest, ARootThatIsNoFolderLetsNothingBeRead) {
  for (const fs::path& bad : {dir.path() / "none", root() / "parts" / "lamp.yaml", fs::path()}) {
    SCOPED_TRACE(bad.string());
    const ContentRoot gate(bad);
    Refusal why;
    EXPECT_TRUE(gate.confine(root() / "parts" / "lamp.yaml", why).empty());
    EXPECT_EQ(why, Refusal::no_root);
  }
}

}  // namespace
}  // namespace engine
