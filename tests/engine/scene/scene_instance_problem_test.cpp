// Problems of composed scenes: each is reported once, as `file:line: message`,
// at the file that holds it (the instanced file for what is wrong inside it,
// the outer file for what its entry asks of it), both in the log of a normal
// load and by the check of all content. The expected line of each case is
// the line marked `# <-`, in whichever file holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// Both tests use this path for a case's scene, so a marker in the scene text and the reported
// problem get the same file label.
constexpr const char* kScene = "scenes/level.yaml";

// The Recorder on Bulb targets Lamp, the root of the same file, so this part loads without a
// problem of its own. A problem in a case that uses it comes from what the scene's entry asks for.
constexpr const char* kLamp = R"(
object:
  name: Lamp
  children:
    - name: Bulb
      components:
        - {type: Recorder, target: Lamp}
)";

struct ContentFile {
  std::string path;  // relative to the content root
  std::string text;
};

// Exactly one text among `scene` and `others` must carry the `# <-` marker. With none,
// marked_place returns an empty string; with two, it joins both places into one prefix that no
// reported line can start with.
struct InstanceProblemCase {
  std::string name;
  std::string scene;                // scenes/level.yaml
  std::vector<ContentFile> others;  // the parts it instances
  // An empty message matches any text, because find("") succeeds at position 0. Such a case checks
  // only the place and the number of problems, as the one with YAML that does not parse does.
  std::string message;              // the problem's message, or the part of it that matters
  // Left at nullptr the function is empty, and SetUp skips it. It is handed the content root and
  // may also write beside that folder through parent_path().
  std::function<void(const fs::path& root)> prepare = nullptr;  // more than files: links, folders
};
// gtest finds this by argument-dependent lookup and prints the case's name as the parameter,
// instead of dumping the bytes of the struct.
void PrintTo(const InstanceProblemCase& c, std::ostream* out) { *out << c.name; }

// The 1-based line holding `# <-` in `text`; 0 when there is none.
int marked_line(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find("# <-") != std::string::npos) return n;
  // Real lines start at 1, so 0 is free to mean "no marker", and marked_place can use the result
  // directly as its condition.
  return 0;
}

// "content/<file>:<line>: " of the one marked line among the case's files.
std::string marked_place(const InstanceProblemCase& c) {
  // A copy, because the case is const and the scene has to join the list: its marker is searched
  // for in the same way as those of the parts.
  std::vector<ContentFile> files = c.others;
  files.push_back({kScene, c.scene});
  // Stays empty when no file is marked, which expect_the_one_problem treats as a mistake in the
  // case itself.
  std::string place;
  for (const ContentFile& f : files)
    if (const int line = marked_line(f.text)) place += ContentFolder::label(f.path) + ":" + std::to_string(line) + ": ";
  return place;
}

// gtest builds a new fixture for each test, so the two tests below run every case with a world and
// a folder object of their own, and nothing logged by one shows up in the other.
class InstanceProblem : public testing::TestWithParam<InstanceProblemCase> {
 protected:
  // Writes everything except the scene: the load test passes the scene to load_scene as text, and
  // the check test writes it itself.
  void SetUp() override {
    for (const ContentFile& f : GetParam().others) folder.write(f.path, f.text);
    // Runs after the parts are written, so it can add to folders they created, and before either
    // test reads any content.
    if (GetParam().prepare) GetParam().prepare(folder.root());
  }
  // Shared by both tests, so the log of a load and the check of all content are held to the same
  // place, message and count.
  void expect_the_one_problem(const std::vector<std::string>& lines) {
    const std::string place = marked_place(GetParam());
    // An empty place would make the prefix comparison below pass for any line, since substr(0, 0)
    // equals it.
    ASSERT_FALSE(place.empty()) << "the case has no # <- marker";
    // The text after << is built only when the assertion fails. A list that is not empty then has
    // at least two lines, so lines[1] exists. The assertion also returns before lines[0] is read
    // from an empty list.
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "none" : lines[0] + "\n" + lines[1]);
    EXPECT_EQ(lines[0].substr(0, place.size()), place) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().message), std::string::npos) << lines[0];
  }
  TestWorld w;
  ContentFolder folder;
};

TEST_P(InstanceProblem, IsLoggedOnceByTheLoadAtItsFileAndLine) {
  folder.load_scene(w.world, GetParam().scene);
  std::vector<std::string> lines;
  // Logged errors start with `error: ` and the lines of the check do not. Cutting those seven
  // characters lets both go through the same comparison.
  for (const std::string& error : w.errors()) lines.push_back(error.substr(std::string("error: ").size()));
  expect_the_one_problem(lines);
}

// The world stays unused here: check_all gets nothing but the root folder, so all it is to judge
// must be on disk before the call.
TEST_P(InstanceProblem, IsFoundOnceByTheCheckOfAllContentAtItsFileAndLine) {
  // The list gives the scene's file relative to its own folder: `level.yaml` here is the file that
  // kScene names from the content root.
  folder.write("scenes/scenes.yaml", "scenes: [{name: Level, file: level.yaml}]\n");
  folder.write(kScene, GetParam().scene);
  std::vector<std::string> lines;
  for (const engine::Problem& p : engine::ContentLibrary::check_all(folder.root())) lines.push_back(p.to_string());
  expect_the_one_problem(lines);
}

// CaseName supplies the test names, so each case needs a unique name of letters and digits.
// Several cases guard the "once" of the rule: the lamp with the unknown field is instanced three
// times, and the shelf is left short by two of its three entries, yet one line is expected, at the
// part's own file. In the cycle a -> b -> a the expected line is the entry in b that closes the
// ring, not the scene's entry that leads into it.
INSTANTIATE_TEST_SUITE_P(
    Scene, InstanceProblem,
    testing::Values(
        InstanceProblemCase{"UnknownFieldInsideAnInstancedFileOnceForAllItsInstances", R"(
objects:
  - {instance: parts/lamp.yaml, name: A}
  - {instance: parts/lamp.yaml, name: B}
  - name: C
    children: [{instance: parts/lamp.yaml}]
)",
                            {{"parts/lamp.yaml", R"(
object:
  name: Lamp
  components:
    - type: Recorder
      wings: 2            # <-
)"}},
                            "unknown field 'wings' of Recorder"},
        InstanceProblemCase{"InstanceOfAMissingFile", R"(
objects:
  - name: Street
    children:
      - instance: parts/gone.yaml   # <-
)",
                            {},
                            "no content file 'parts/gone.yaml'"},
        InstanceProblemCase{"InstanceCycle", R"(
objects:
  - instance: parts/a.yaml
)",
                            {{"parts/a.yaml", R"(
object:
  name: Ring
  children:
    - instance: parts/b.yaml
)"},
                             {"parts/b.yaml", R"(
object:
  name: Link
  children:
    - instance: parts/a.yaml    # <-
)"}},
                            "instance cycle: content/parts/a.yaml -> content/parts/b.yaml -> content/parts/a.yaml"},
        InstanceProblemCase{"FileThatInstancesItself", R"(
objects:
  - instance: parts/a.yaml
)",
                            {{"parts/a.yaml", R"(
object:
  instance: parts/a.yaml    # <-
)"}},
                            "instance cycle"},
        InstanceProblemCase{"OverrideOfAFieldThatDoesNotExist", R"(
objects:
  - instance: parts/lamp.yaml
    overrides:
      - path: Bulb
        components:
          - type: Recorder
            colour: red       # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "unknown field 'colour' of Recorder"},
        InstanceProblemCase{"OverridePathThatDoesNotExist", R"(
objects:
  - instance: parts/lamp.yaml
    overrides:
      - path: Bulb/Filament   # <-
        active: false
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "override of 'Bulb/Filament': no such object in the instance of parts/lamp.yaml"},
        InstanceProblemCase{"OverrideOfAComponentTheObjectHasNot", R"(
objects:
  - instance: parts/lamp.yaml
    overrides:
      - path: Bulb
        components:
          - {type: Marker, id: 3}   # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "'Bulb' has no Marker"},
        InstanceProblemCase{"OverrideOfASecondComponentThatIsNotThere", R"(
objects:
  - instance: parts/lamp.yaml
    overrides:
      - path: Bulb
        components:
          - {type: Recorder, index: 1, count: 3}   # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "'Bulb' has no Recorder at index 1"},
        InstanceProblemCase{"OverrideOfAFieldWithAValueOfTheWrongType", R"(
objects:
  - instance: parts/lamp.yaml
    overrides:
      - path: Bulb
        components:
          - type: Recorder
            count: many     # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "field 'count' of Recorder: expected an integer, got 'many'"},
        InstanceProblemCase{"OuterReferenceToAPathTheInstanceDoesNotHave", R"(
objects:
  - {instance: parts/lamp.yaml, name: Porch}
  - name: Watcher
    components:
      - type: Recorder
        target: Porch/Wick    # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "unresolved reference 'Porch/Wick'"},
        InstanceProblemCase{"OuterReferenceByTheNameTheFileGaveTheRenamedRoot", R"(
objects:
  - {instance: parts/lamp.yaml, name: Porch}
  - name: Watcher
    components:
      - type: Recorder
        target: Lamp/Bulb     # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "unresolved reference 'Lamp/Bulb'"},
        InstanceProblemCase{"OuterReferenceToAnIdOfTheInstancedFile", R"(
objects:
  - {instance: parts/lamp.yaml, name: Porch}
  - name: Watcher
    components:
      - type: Recorder
        target: "#wick"       # <-
)",
                            {{"parts/lamp.yaml", R"(
object:
  name: Lamp
  children: [{name: Wick, id: wick}]
)"}},
                            "unresolved reference '#wick'"},
        InstanceProblemCase{"ReferenceOfAnInstancedFileThatNoFileAroundItHas", R"(
objects:
  - {name: Shed}
  - instance: parts/lamp.yaml
)",
                            {{"parts/lamp.yaml", R"(
object:
  name: Lamp
  components:
    - type: Recorder
      target: Barn        # <-
)"}},
                            "unresolved reference 'Barn'"},
        InstanceProblemCase{"ListLeftShortByAnOverride", R"(
objects:
  - instance: parts/shelf.yaml
    overrides:
      - components: [{type: Shelf, slots: [Cupboard]}]
  - instance: parts/shelf.yaml
    overrides:
      - components: [{type: Shelf, slots: [Cupboard]}]
  - instance: parts/shelf.yaml
)",
                            {{"parts/shelf.yaml", R"(
object:
  name: Cupboard
  components:
    - type: Shelf                 # <-
      slots: [Cupboard, Cupboard]
)"}},
                            "field 'slots' of Shelf on 'Cupboard': needs at least 2 entries, has 1"},
        InstanceProblemCase{"UnknownKeyOfAnInstanceEntry", R"(
objects:
  - instance: parts/lamp.yaml
    colour: red           # <-
)",
                            {{"parts/lamp.yaml", kLamp}},
                            "unknown instance key 'colour'"},
        InstanceProblemCase{"InstancedFileThatDoesNotParse", R"(
objects:
  - instance: parts/lamp.yaml
  - instance: parts/lamp.yaml
)",
                            {{"parts/lamp.yaml", "object:\n  name: Lamp\n  components: [{type: Recorder}\n  tag: x  # <-\n"}},
                            ""},
        InstanceProblemCase{"InstancedFileWithoutAnObject", R"(
objects:
  - instance: parts/scene.yaml   # <-
)",
                            {{"parts/scene.yaml", "objects: [{name: Lamp}]\n"}},
                            "'parts/scene.yaml' holds no 'object' to instance"},
        InstanceProblemCase{"InstancePathEscapingTheContentRoot", R"(
objects:
  - instance: parts/../../outside.yaml   # <-
)",
                            {},
                            "content path 'parts/../../outside.yaml' leaves the content root",
                            [](const fs::path& root) {
                              // From the root, `parts/..` leads back to the root and the second
                              // `..` to its parent, so the path names this very file. Since it
                              // exists and holds a proper object, the case can only be refused for
                              // where the path leads, not for a missing file.
                              std::ofstream(root.parent_path() / "outside.yaml") << "object: {name: Outside}\n";
                            }},
        InstanceProblemCase{"InstancePathThatIsAbsolute", R"(
objects:
  - instance: /etc/lamp.yaml   # <-
)",
                            {},
                            "content path '/etc/lamp.yaml' is absolute"},
        InstanceProblemCase{"InstanceOfAFileThatIsNotYaml", R"(
objects:
  - instance: parts/lamp.txt   # <-
)",
                            {{"parts/lamp.txt", kLamp}},
                            "content path 'parts/lamp.txt' is not a .yaml file"},
        InstanceProblemCase{"InstanceOfAFolder", R"(
objects:
  - instance: parts/lamps.yaml   # <-
)",
                            {{"parts/lamps.yaml/lamp.yaml", kLamp}},
                            "content path 'parts/lamps.yaml' is a folder"},
        InstanceProblemCase{"InstanceThroughALinkOutOfTheContentRoot", R"(
objects:
  - instance: parts/outside.yaml   # <-
)",
                            {},
                            "content path 'parts/outside.yaml' leads out of the content root",
                            [](const fs::path& root) {
                              // The target of the link exists and could be instanced, so the
                              // expected problem is about its location alone.
                              std::ofstream(root.parent_path() / "outside.yaml") << "object: {name: Outside}\n";
                              // This case has no other files, so nothing has created `parts` yet,
                              // and create_symlink throws when the folder of the new link is
                              // missing.
                              fs::create_directories(root / "parts");
                              // The first argument is the target, the second the new link. The
                              // path in the scene has no `..` and looks like one inside the root;
                              // only following the link shows that it leaves.
                              fs::create_symlink(root.parent_path() / "outside.yaml", root / "parts/outside.yaml");
                            }}),
    CaseName{});

}  // namespace
}  // namespace rh_test
