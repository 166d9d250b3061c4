// Fields that may hold no value (`std::optional` of a plain value: YAML null
// or no entry is empty) and maps of texts by text key: how they load, and
// that a dump of them loads back to the same and a copy keeps them.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <map>
#include <optional>
#include <sstream>

#include "engine/scene/dump.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

// A component made for these tests, with an optional number, text and vector and a map of texts.
// describe() turns its state into one line, so a case can state all four fields at once and also
// notice a change in a field it didn't write.
class Sign : public engine::Component {
 public:
  std::optional<float> limit_kph;
  std::optional<std::string> caption;
  std::optional<engine::Vec3> anchor;
  std::map<std::string, std::string> words;
  // The names given here are the keys in the scene text and the names that problem messages quote.
  static void reflect(engine::TypeBuilder<Sign>& t) {
    t.field<&Sign::limit_kph>("limit_kph")
        .field<&Sign::caption>("caption")
        .field<&Sign::anchor>("anchor")
        .field<&Sign::words>("words");
  }
};

// "limit=50 caption=- anchor=(1,2,3) words={a:b}"; "-" for empty.
std::string describe(const Sign& s) {
  std::ostringstream out;
  out << "limit=";
  if (s.limit_kph) out << *s.limit_kph;
  else out << "-";
  // The quotes tell an empty text, shown as "", from no value, shown as -.
  out << " caption=" << (s.caption ? "\"" + *s.caption + "\"" : "-");
  out << " anchor=";
  if (s.anchor) out << "(" << s.anchor->x << "," << s.anchor->y << "," << s.anchor->z << ")";
  else out << "-";
  out << " words={";
  // std::map goes through its keys in sorted order, so {stop: Halt, go: Walk} prints as
  // go:Walk,stop:Halt whatever the order in the scene.
  for (auto it = s.words.begin(); it != s.words.end(); ++it)
    out << (it == s.words.begin() ? "" : ",") << it->first << ":" << it->second;
  out << "}";
  return out.str();
}

// The field lines are appended as they are, so they must line up with `type` at 8 spaces. An empty
// string gives a Sign with nothing written.
std::string scene_with(const std::string& fields) {
  return "objects:\n  - name: Sign\n    components:\n      - type: Sign\n" + fields;
}

// `expected` holds for the loaded component, for its dump loaded again and for its copy.
struct FieldCase {
  std::string name;
  std::string fields;    // lines of the component entry, indented by 8
  std::string expected;  // describe() of the loaded component
  std::string problem;   // part of the one problem, or "" for none
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class OptionalAndMapFields : public testing::TestWithParam<FieldCase> {
 protected:
  // Registered before the test body runs, because the scene names the type as "Sign" and loading
  // has to find it.
  void SetUp() override { engine::register_component<Sign>("Sign"); }
};

TEST_P(OptionalAndMapFields, LoadAsWritten) {
  TestWorld w;
  const engine::Problems problems = w.load(scene_with(GetParam().fields));
  if (GetParam().problem.empty()) {
    // The streamed text is evaluated only when the check fails, and then there is a first problem
    // to show.
    EXPECT_TRUE(problems.empty()) << problems[0].to_string();
  } else {
    // Stops the test unless there is exactly one problem, so that the index below is valid.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find(GetParam().problem), std::string::npos) << problems[0].to_string();
  }
  // Checked after a problem too: a bad field leaves the component in place with its other fields
  // loaded.
  EXPECT_EQ(describe(*w.object("Sign").get_component<Sign>()), GetParam().expected);
}

TEST_P(OptionalAndMapFields, DumpLoadsBackToTheSameAndACopyKeepsThem) {
  TestWorld w;
  // The problems are not looked at here, since the table also has cases with bad fields; what
  // matters is the state they leave.
  w.load(scene_with(GetParam().fields));
  // The dumped component, alone in a scene of its own.
  YAML::Node object;
  object["name"] = "Sign";
  // Sign is the one object of the scene and its one component, hence index 0 twice.
  object["components"].push_back(YAML::Load(engine::dump_world(w.world))["objects"][0]["components"][0]);
  YAML::Node scene;
  scene["objects"].push_back(object);
  TestWorld again;
  const engine::Problems problems = again.load(YAML::Dump(scene));
  // Holds for the bad-field cases as well: "limit_kph: fast" loads as empty, and the dump is made
  // from that state, not from the original text.
  EXPECT_TRUE(problems.empty()) << problems[0].to_string();
  EXPECT_EQ(describe(*again.object("Sign").get_component<Sign>()), GetParam().expected);

  // The copy is made from the live object, without going through YAML text in this test.
  const engine::GameObject& copy = w.world.instantiate(w.object("Sign"));
  EXPECT_EQ(describe(*copy.get_component<Sign>()), GetParam().expected);
}

// Two pairs are easily broken: null against a quoted empty text for `caption`, where only the
// second is a value, and null for the map against null inside it, where the first gives no entries
// and the second an entry with empty text.
INSTANTIATE_TEST_SUITE_P(
    Core, OptionalAndMapFields,
    testing::Values(
        FieldCase{"NothingWrittenIsEmpty", "", "limit=- caption=- anchor=- words={}", ""},
        FieldCase{"NumberSetsIt", "        limit_kph: 50\n", "limit=50 caption=- anchor=- words={}", ""},
        FieldCase{"NullLeavesItEmpty", "        limit_kph: ~\n", "limit=- caption=- anchor=- words={}", ""},
        FieldCase{"NullWordLeavesTextEmpty", "        caption: null\n", "limit=- caption=- anchor=- words={}", ""},
        FieldCase{"QuotedEmptyTextIsAValue", "        caption: \"\"\n", "limit=- caption=\"\" anchor=- words={}", ""},
        FieldCase{"TextThatLooksLikeANumberStaysText", "        caption: \"30\"\n",
                  "limit=- caption=\"30\" anchor=- words={}", ""},
        FieldCase{"VectorSetsIt", "        anchor: [1, 2, 3]\n", "limit=- caption=- anchor=(1,2,3) words={}", ""},
        FieldCase{"WordWhereANumberGoesIsAProblemAndLeavesItEmpty", "        limit_kph: fast\n",
                  "limit=- caption=- anchor=- words={}", "field 'limit_kph' of Sign: expected a number, got 'fast'"},
        FieldCase{"ShortVectorIsAProblemAndLeavesItEmpty", "        anchor: [1, 2]\n",
                  "limit=- caption=- anchor=- words={}", "expected a list of 3 numbers"},
        FieldCase{"MapOfTexts", "        words: {stop: Halt, go: Walk}\n",
                  "limit=- caption=- anchor=- words={go:Walk,stop:Halt}", ""},
        FieldCase{"NumbersAndBoolsInAMapAreText", "        words: {speed: 30, open: true}\n",
                  "limit=- caption=- anchor=- words={open:true,speed:30}", ""},
        FieldCase{"NullInAMapIsEmptyText", "        words: {stop: ~}\n", "limit=- caption=- anchor=- words={stop:}", ""},
        FieldCase{"NullMapIsEmpty", "        words: ~\n", "limit=- caption=- anchor=- words={}", ""},
        FieldCase{"ListWhereAMapGoesIsAProblem", "        words: [stop, go]\n", "limit=- caption=- anchor=- words={}",
                  "field 'words' of Sign: expected a map of texts"},
        FieldCase{"ListInAMapIsAProblemAndTheRestLoads", "        words: {stop: [a, b], go: Walk}\n",
                  "limit=- caption=- anchor=- words={go:Walk}", "field 'words' of Sign: expected a text"},
        FieldCase{"ListAsAKeyIsAProblem", "        words: {[a]: b}\n", "limit=- caption=- anchor=- words={}",
                  "expected a text key"}),
    CaseName{});

}  // namespace
}  // namespace rh_test
