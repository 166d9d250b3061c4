// What the content check reports about the mode and level selection: the
// lists the components index shorter than they need, a level button without
// its named children or its pulse, a mode button without its pulse, a scroll
// target that no viewport scrolls. Each case breaks one thing in a copy of
// the shipped content and expects its problem at the component that relies
// on it, file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/register_types.h"
#include "engine/scene/content.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"
#include "tests/support/rescue_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kScene = "scenes/mode_level_selection.yaml";

struct CheckCase {
  std::string name;
  std::string file;     // relative to the content root
  std::string find;     // its first occurrence is replaced
  std::string replace;
  std::string at_file;  // where the problem is reported, relative to the content root
  std::string at_line;  // text of the reported line (its first occurrence, after the change)
  std::string message;  // the problem's message contains it
};
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

const CheckCase kChecks[] = {
    {"LevelButtonWithoutLock", "parts/menus/level_button.yaml", "    - name: Lock\n", "    - name: Padlock\n", kScene,
     "- type: KX_LevelSelection",
     "Levels[0] 'Canvas/LevelLists/CityLevels/Viewport/Content/CityLevel00' has no child 'Lock'"},
    {"LevelButtonWithoutChosen", "parts/menus/level_button.yaml", "    - name: Chosen\n", "    - name: Tick\n", kScene,
     "- type: KX_LevelSelection",
     "Levels[34] 'Canvas/LevelLists/StuntLevels/Viewport/Content/StuntLevel14' has no child 'Chosen'"},
    {"LevelButtonWithoutPulse", "parts/menus/level_button.yaml",
     "    - {type: ClipPlayer, enabled: false, clips: [LevelButtonPulse], play_on_enable: LevelButtonPulse}\n", "",
     kScene, "- type: KX_LevelSelection",
     "Levels[12] 'Canvas/LevelLists/JungleLevels/Viewport/Content/JungleLevel02' has no ClipPlayer"},
    {"ModeButtonWithoutPulse", "parts/menus/mode_button.yaml",
     "    - {type: ClipPlayer, enabled: false, clips: [LevelButtonPulse], play_on_enable: LevelButtonPulse}\n", "",
     kScene, "- type: ModeSelection", "modesBt[2] 'Canvas/ModePanel/StuntMode' has no ClipPlayer"},
    {"ThirtyFourLevelButtons", kScene, "          - Canvas/LevelLists/StuntLevels/Viewport/Content/StuntLevel14\n", "",
     kScene, "- type: KX_LevelSelection", "field 'Levels' of KX_LevelSelection on 'LevelSelection': needs at least 35"},
    {"TwentyNineHighlights", kScene,
     "          - Canvas/LevelLists/StuntLevels/Viewport/Content/StuntLevel09/Highlight\n", "", kScene,
     "- type: KX_LevelSelection", "field 'buttonHighlights' of KX_LevelSelection on 'LevelSelection': needs at least 30"},
    {"TwoLevelLists", kScene, ", Canvas/LevelLists/StuntLevels]", "]", kScene, "- type: ModeSelection",
     "field 'levels' of ModeSelection on 'Canvas/ModePanel': needs at least 3"},
    {"TwoModeButtons", kScene, ", Canvas/ModePanel/StuntMode]", "]", kScene, "- type: ModeSelection",
     "field 'modesBt' of ModeSelection on 'Canvas/ModePanel': needs at least 3"},
    {"ScrollTargetNotTheContent", kScene, "content: Canvas/LevelLists/CityLevels/Viewport/Content",
     "content: Canvas/LevelLists/CityLevels/Viewport", kScene, "- type: LevelsScrollPosition",
     "content 'Canvas/LevelLists/CityLevels/Viewport' is not the content of a horizontal ScrollContent"},
};

class LevelSelectionChecks : public testing::TestWithParam<CheckCase> {};

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// 1-based number of the first line of `text` containing `what`; 0 when none.
int line_of(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) return 0;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

TEST(LevelSelectionContent, HasNoProblemsAsShipped) {
  engine::register_engine_types();
  game::register_types();
  const engine::Problems problems = engine::ContentLibrary::check_all(RH_CONTENT_DIR);
  for (const engine::Problem& p : problems) ADD_FAILURE() << p.to_string();
}

TEST_P(LevelSelectionChecks, ReportsTheBreakAtTheComponent) {
  const CheckCase& c = GetParam();
  engine::register_engine_types();
  game::register_types();
  rh_test::ScratchDir scratch("rh-levelsel-check");
  const fs::path root = scratch.path() / "content";
  fs::copy(RH_CONTENT_DIR, root, fs::copy_options::recursive);

  std::string text = read_file(root / c.file);
  const size_t at = text.find(c.find);
  ASSERT_NE(at, std::string::npos) << c.file << " has no '" << c.find << "' to break";
  text.replace(at, c.find.size(), c.replace);
  std::ofstream(root / c.file) << text;

  const int line = line_of(read_file(root / c.at_file), c.at_line);
  ASSERT_GT(line, 0) << c.at_file << " has no line with '" << c.at_line << "'";
  const std::string where = "content/" + c.at_file + ":" + std::to_string(line) + ": ";
  const engine::Problems problems = engine::ContentLibrary::check_all(root);
  bool found = false;
  std::string all;
  for (const engine::Problem& p : problems) {
    const std::string shown = p.to_string();
    all += shown + "\n";
    found = found || (shown.rfind(where, 0) == 0 && shown.find(c.message) != std::string::npos);
  }
  EXPECT_TRUE(found) << "expected at " << where << "'" << c.message << "', got:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Breaks, LevelSelectionChecks, testing::ValuesIn(kChecks), rh_test::CaseName{});

}  // namespace
