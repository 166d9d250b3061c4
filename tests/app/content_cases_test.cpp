// Bad content, one fault a case, in a small content root the test makes:
// --check-data finds exactly one problem, a one-line `file:line: message` at
// the file that holds it, and loading the scene does what the game needs: a
// scene whose own file cannot be read as a scene fails its load with that
// same problem (the game then ends with status 2), any other fault leaves a
// scene that loads. Nothing hangs (FIFOs are never opened) and nothing out
// of the content root is read or described.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "app/game_app.h"
#include "engine/core/content_root.h"
#include "engine/core/world.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_reader.h"
#include "tests/support/content_folder.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// Objects nested `depth` levels below `top`, in flow style on one line.
std::string nested(int depth, const std::string& top, const std::string& innermost = "{name: Leaf}") {
  // Each level opens one map and one list: nested(2, "objects: [") gives `objects: [{name: N0,
  // children: [{name: N1, children: [{name: Leaf}]}]}]`. So 80 levels make 81 objects, past the 64
  // allowed, but only some 160 nested lists and maps, below the 499 allowed; 500 levels pass that
  // limit too.
  std::string text = top;
  for (int i = 0; i < depth; ++i) text += "{name: N" + std::to_string(i) + ", children: [";
  text += innermost;
  for (int i = 0; i < depth; ++i) text += "]}";
  // A `top` ending in `[` opened the scene's list, which is closed here; `object: ` opened nothing
  // and takes only the newline. `top` must not be empty, because back() reads its last character.
  return text + (top.back() == '[' ? "]\n" : "\n");
}

// A glTF model whose one buffer is at `uri`.
std::string model_with_buffer(const std::string& uri) {
  // The rest of the model is complete and consistent, 12 bytes being one VEC3 of 4-byte floats, so
  // that the buffer's place is the only thing to report. `uri` goes in unescaped and must hold no
  // quote or backslash.
  return R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" + uri + R"(", "byteLength": 12}],
  "bufferViews": [{"buffer": 0, "byteLength": 12}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})";
}

void make_fifo(const fs::path& file) {
  // mkfifo fails when the name is taken, so a file from the clean root goes first; removing one
  // that is not there is no error. The folder must exist already.
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
}

// The expected end of the load: `fails` means the list still has Level but loading it gives the
// case's problem, `absent` that the list itself is unusable and there is no index to load.
enum class SceneLoad { loads, fails, absent };

struct ContentCase {
  // Becomes part of the GoogleTest test name, so it must be unique and made of letters and digits.
  std::string name;
  // Breaks the clean root (`folder`); `outside` is a folder beside it.
  std::function<void(ContentFolder& folder, const fs::path& outside)> prepare;
  // Compared whole, line number included. A file of the wrong kind or place is reported at the
  // line that names it, or without a number when no line does, as with stored objects.
  std::string problem;  // the one line --check-data prints
  SceneLoad scene = SceneLoad::loads;
};
void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

// Builds a fresh clean root for each case, with one working example of a scene, part, stored
// object and sprite. A case breaks or adds one thing, so the rest must stay valid for the count of
// one problem to hold.
class ContentCases : public testing::TestWithParam<ContentCase> {
 protected:
  void SetUp() override {
    app::register_types();
    folder.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: level.yaml}\n");
    folder.write("scenes/level.yaml", "objects:\n  - {instance: parts/lamp.yaml}\n");
    folder.write("parts/lamp.yaml", "object:\n  name: Lamp\n");
    folder.write("stored/Box.yaml", "object: {name: Box}\n");
    folder.write("assets/assets.yaml", "sprite:\n  dot: {file: ../sprites/dot.png}\n");
    // No real picture: the clean root has to pass with it, so the check must not depend on
    // decoding sprites.
    folder.write("sprites/dot.png", "drawn later");
    fs::create_directories(outside());
    // These files are real and readable, so a path that leads to them is refused for where they
    // are, not for being missing.
    folder.write("../outside/level.yaml", "objects: [{name: Outside}]\n");
    folder.write("../outside/picture.png", "a picture");
  }
  fs::path outside() const { return folder.root().parent_path() / "outside"; }

  ContentFolder folder;
};

TEST_P(ContentCases, CheckDataPrintsTheOneProblemAndTheSceneLoadsOrFailsWithIt) {
  // Without this a problem already in the clean root could pass for the case's own.
  ASSERT_TRUE(app::check_content(folder.root()).empty()) << "the clean root has no problem";
  GetParam().prepare(folder, outside());

  std::vector<std::string> lines;
  for (const engine::Problem& p : app::check_content(folder.root())) lines.push_back(p.to_string());
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0], GetParam().problem);

  engine::World world;
  engine::ContentLibrary library(world, folder.root());
  library.open();
  const int level = library.index_of("Level");
  if (GetParam().scene == SceneLoad::absent) {
    EXPECT_EQ(level, -1);
    return;
  }
  ASSERT_GE(level, 0);
  const bool loaded = world.load_scene_now(level);
  EXPECT_EQ(loaded, GetParam().scene == SceneLoad::loads);
  // The load must report the same text as the check. A scene that loads leaves this empty even
  // though the check found a problem elsewhere.
  EXPECT_EQ(library.load_failure(), loaded ? std::string() : GetParam().problem);
}

const std::string kList = "content/scenes/scenes.yaml";
const std::string kCatalogue = "content/assets/assets.yaml";

// The number in a problem counts lines of the file as the case leaves it: SceneListHasAnUnknownKey
// puts `scene` on the third line, hence `:3`. A case that makes level.yaml itself unusable, like
// SceneFileIsAFifo, gets `:2`, the line of scenes.yaml that names it.
INSTANTIATE_TEST_SUITE_P(
    BadContent, ContentCases,
    testing::Values(
        // --- the scene list
        ContentCase{"SceneFileIsDot",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: \".\"}\n"); },
                    kList + ":2: scene 'Level': content path '.' is a folder, not a file", SceneLoad::fails},
        ContentCase{"SceneFileIsDotDot",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: \"..\"}\n"); },
                    kList + ":2: scene 'Level': content path '..' is a folder, not a file", SceneLoad::fails},
        ContentCase{"SceneFileIsAMap",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: {a: 1}}\n"); },
                    kList + ":2: scene 'Level': the file is a path to a scene file, relative to scenes/", SceneLoad::fails},
        ContentCase{"SceneListIsAPlainScalar",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "\x89PNG garbage \xff\xfe\n"); },
                    kList + ":1: expected a 'scenes' list", SceneLoad::absent},
        ContentCase{"SceneListHasAnUnknownKey",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: level.yaml}\nscene: []\n"); },
                    kList + ":3: unknown key 'scene'"},
        ContentCase{"SceneEntryHasAnUnknownKey",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: level.yaml, fiel: x}\n"); },
                    kList + ":2: scene 'Level': unknown key 'fiel'"},
        ContentCase{"BrokenEntryKeepsTheBuildIndexOfTheOthers",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - [Splash]\n  - {name: Level, file: level.yaml}\n"); },
                    kList + ":2: a scene entry needs a name and a file"},
        ContentCase{"SceneFileOutOfTheRoot",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: ../../outside/level.yaml}\n"); },
                    kList + ":2: scene 'Level': content path '../../outside/level.yaml' leads out of the content root",
                    SceneLoad::fails},
        ContentCase{"SceneFileIsALinkOutOfTheRoot",
                    [](ContentFolder& f, const fs::path& out) {
                      // create_symlink throws if the name exists. The link points at a good scene,
                      // so following it would load; only its target's place is wrong.
                      fs::remove(f.root() / "scenes/level.yaml");
                      fs::create_symlink(out / "level.yaml", f.root() / "scenes/level.yaml");
                    },
                    kList + ":2: scene 'Level': content path 'level.yaml' leads out of the content root", SceneLoad::fails},
        ContentCase{"SceneFileIsAFifo", [](ContentFolder& f, const fs::path&) { make_fifo(f.root() / "scenes/level.yaml"); },
                    kList + ":2: scene 'Level': content path 'level.yaml' is not a regular file", SceneLoad::fails},
        ContentCase{"SceneFileIsADevice",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/scenes.yaml", "scenes:\n  - {name: Level, file: /dev/zero}\n"); },
                    kList + ":2: scene 'Level': content path '/dev/zero' leads out of the content root", SceneLoad::fails},
        ContentCase{"SceneFileIsMissing", [](ContentFolder& f, const fs::path&) { fs::remove(f.root() / "scenes/level.yaml"); },
                    kList + ":2: scene 'Level': no scene file 'level.yaml'", SceneLoad::fails},
        ContentCase{"SceneFileIsLargerThanAContentFileMayBe",
                    [](ContentFolder& f, const fs::path&) {
                      // One byte over the limit, the smallest size to be refused. Growing the file
                      // keeps its text, so its start is still a good scene.
                      fs::resize_file(f.root() / "scenes/level.yaml", engine::kMaxContentFileBytes + 1);  // sparse
                    },
                    kList + ":2: scene 'Level': content path 'level.yaml' is larger than the 64 MB a content file may be",
                    SceneLoad::fails},
        // --- the scene file
        ContentCase{"SceneFileDoesNotParse", [](ContentFolder& f, const fs::path&) { f.write("scenes/level.yaml", "objects: [\n"); },
                    "content/scenes/level.yaml:2: end of sequence flow not found", SceneLoad::fails},
        ContentCase{"SceneFileIsNotAScene", [](ContentFolder& f, const fs::path&) { f.write("scenes/level.yaml", "- Lamp\n- Box\n"); },
                    "content/scenes/level.yaml:1: a scene needs an 'objects' list", SceneLoad::fails},
        ContentCase{"FiveHundredNestedChildren",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/level.yaml", nested(500, "objects: [")); },
                    "content/scenes/level.yaml:1: nested too deeply: lists and maps more than 499 levels deep",
                    SceneLoad::fails},
        ContentCase{"ChildrenNestedDeeperThanObjectsMayBe",
                    [](ContentFolder& f, const fs::path&) { f.write("scenes/level.yaml", nested(80, "objects: [")); },
                    "content/scenes/level.yaml:1: objects nested deeper than 64 levels (children and instances "
                    "together); the deeper ones are not read"},
        ContentCase{"InstancesNestedDeeperThanObjectsMayBe",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("parts/deep.yaml", "# the part is deep, the scene deeper\n" + nested(10, "object: "));
                      f.write("scenes/level.yaml", nested(60, "objects: [", "{instance: parts/deep.yaml}"));
                    },
                    "content/parts/deep.yaml:2: objects nested deeper than 64 levels (children and instances "
                    "together); the deeper ones are not read"},
        ContentCase{"KeyWithANewlineStaysOnOneLine",
                    [](ContentFolder& f, const fs::path&) {
                      // YAML turns `\n` in the quoted key into a real newline. Printed raw, it
                      // would split the message and its second half would look like a problem in
                      // content/fake.yaml; the expected text shows it as `\x0a`.
                      f.write("scenes/level.yaml", "objects:\n  - {name: A, \"x\\ncontent/fake.yaml:1: y\": 1}\n");
                    },
                    "content/scenes/level.yaml:2: unknown object key 'x\\x0acontent/fake.yaml:1: y'"},
        ContentCase{"PartIsAFifo", [](ContentFolder& f, const fs::path&) { make_fifo(f.root() / "parts/lamp.yaml"); },
                    "content/scenes/level.yaml:2: content path 'parts/lamp.yaml' is not a regular file"},
        // --- stored objects
        ContentCase{"StoredObjectHasAnUnknownTopLevelKey",
                    [](ContentFolder& f, const fs::path&) { f.write("stored/Box.yaml", "object: {name: Box}\nobjects: []\n"); },
                    "content/stored/Box.yaml:2: unknown key 'objects'"},
        ContentCase{"StoredObjectIsAFifo", [](ContentFolder& f, const fs::path&) { make_fifo(f.root() / "stored/Box.yaml"); },
                    "content/stored/Box.yaml: is not a regular file"},
        ContentCase{"StoredObjectIsALinkOutOfTheRoot",
                    [](ContentFolder& f, const fs::path& out) {
                      // The target would be wrong as a stored object as well (`objects` is an
                      // unknown key there), yet only its place is reported, as nothing outside the
                      // root is read.
                      fs::remove(f.root() / "stored/Box.yaml");
                      fs::create_symlink(out / "level.yaml", f.root() / "stored/Box.yaml");
                    },
                    "content/stored/Box.yaml: leads out of the content root"},
        // --- the asset catalogue and the files it names
        ContentCase{"CatalogueIsASequence", [](ContentFolder& f, const fs::path&) { f.write("assets/assets.yaml", "[1, 2]\n"); },
                    kCatalogue + ":1: expected a map of asset kinds (sprite, texture, material, sound, model)"},
        ContentCase{"CatalogueIsAFifo", [](ContentFolder& f, const fs::path&) { make_fifo(f.root() / "assets/assets.yaml"); },
                    kCatalogue + ": is not a regular file"},
        ContentCase{"SpriteOutOfTheRoot",
                    [](ContentFolder& f, const fs::path&) {
                      // From assets/ the first `..` reaches the root and the second its parent,
                      // where `outside` lies with the picture SetUp wrote.
                      f.write("assets/assets.yaml", "sprite:\n  dot: {file: ../../outside/picture.png}\n");
                    },
                    kCatalogue + ":2: asset path '../../outside/picture.png' leads out of the content root"},
        ContentCase{"SpriteIsADevice",
                    [](ContentFolder& f, const fs::path&) { f.write("assets/assets.yaml", "sprite:\n  dot: {file: /dev/zero}\n"); },
                    kCatalogue + ":2: asset path '/dev/zero' leads out of the content root"},
        ContentCase{"SpriteIsALinkToADevice",
                    [](ContentFolder& f, const fs::path&) {
                      // The catalogue stays as it was and its path, as written, is inside the
                      // root; the fault shows only when the link is resolved. The problem still
                      // names the written path, not the target.
                      fs::remove(f.root() / "sprites/dot.png");
                      fs::create_symlink("/dev/zero", f.root() / "sprites/dot.png");
                    },
                    kCatalogue + ":2: asset path '../sprites/dot.png' leads out of the content root"},
        ContentCase{"SoundIsAFifo",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("assets/assets.yaml", "sprite:\n  dot: {file: ../sprites/dot.png}\nsound:\n  beep: {file: beep.wav}\n");
                      make_fifo(f.root() / "assets/beep.wav");
                    },
                    kCatalogue + ":4: asset path 'beep.wav' is not a regular file"},
        ContentCase{"MaterialTextureIsADevice",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("assets/assets.yaml", "material:\n  Road: {texture: /dev/zero}\n");
                    },
                    kCatalogue + ":2: asset path '/dev/zero' leads out of the content root"},
        ContentCase{"ModelOutOfTheRoot",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("assets/assets.yaml", "model:\n  Cone: {file: ../../../../../../etc/passwd}\n");
                    },
                    kCatalogue + ":2: asset path '../../../../../../etc/passwd' leads out of the content root"},
        ContentCase{"ModelBufferOutOfTheRoot",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("assets/assets.yaml", "model:\n  Cone: {file: ../models/cone.gltf}\n");
                      // The catalogue's own path is fine here; the bad path is inside the model,
                      // so the problem gives the catalogue line, then the model, then the buffer
                      // as the model names it.
                      f.write("models/cone.gltf", model_with_buffer("../../../../../../../../etc/passwd"));
                    },
                    kCatalogue + ":2: model 'Cone': '../models/cone.gltf': buffer or image "
                                 "'../../../../../../../../etc/passwd' leads out of the content root"},
        ContentCase{"ModelBufferIsAFifoOutOfTheRoot",
                    [](ContentFolder& f, const fs::path& out) {
                      f.write("assets/assets.yaml", "model:\n  Cone: {file: ../models/cone.gltf}\n");
                      // Buffer paths start at the model's folder: from models/ two steps up lead
                      // to the root's parent.
                      f.write("models/cone.gltf", model_with_buffer("../../outside/buffer.bin"));
                      // Both faults apply, and the expected line gives the place, not the kind, so
                      // where the path leads has to be judged first.
                      make_fifo(out / "buffer.bin");  // opening it would wait for ever
                    },
                    kCatalogue + ":2: model 'Cone': '../models/cone.gltf': buffer or image "
                                 "'../../outside/buffer.bin' leads out of the content root"},
        ContentCase{"ModelBufferIsAFifo",
                    [](ContentFolder& f, const fs::path&) {
                      f.write("assets/assets.yaml", "model:\n  Cone: {file: ../models/cone.gltf}\n");
                      // Without any `..` the path stays beside the model, so here the kind of file
                      // is what is refused.
                      f.write("models/cone.gltf", model_with_buffer("buffer.bin"));
                      make_fifo(f.root() / "models/buffer.bin");
                    },
                    kCatalogue + ":2: model 'Cone': '../models/cone.gltf': buffer or image 'buffer.bin' is not a "
                                 "regular file"},
        // --- animations
        ContentCase{"AnimationClipIsAFifo",
                    [](ContentFolder& f, const fs::path&) {
                      // The clean root has no animations folder, and mkfifo does not make one. No
                      // other file names Swing.yaml either: the check has to find it by looking
                      // through the folder.
                      fs::create_directories(f.root() / "animations");
                      make_fifo(f.root() / "animations/Swing.yaml");
                    },
                    "content/animations/Swing.yaml: is not a regular file"},
        ContentCase{"AnimationClipIsALinkOutOfTheRoot",
                    [](ContentFolder& f, const fs::path& out) {
                      // create_symlink needs the folder too; no file has to be removed first, as
                      // none is there.
                      fs::create_directories(f.root() / "animations");
                      fs::create_symlink(out / "level.yaml", f.root() / "animations/Swing.yaml");
                    },
                    "content/animations/Swing.yaml: leads out of the content root"}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rh_test
