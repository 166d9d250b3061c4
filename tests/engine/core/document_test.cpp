// The compact Document: made from YAML text it answers as yaml-cpp's tree
// does, marks included, for every kind of node content writes; its binary
// form reads back exactly; a binary form that is cut short, damaged or
// points outside its arrays is refused whole, and reading one never reads
// out of bounds (the asan preset checks that).
#include "engine/core/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace rh_test {
namespace {

using engine::DocNode;
using engine::DocType;
using engine::Document;
using Bytes = std::vector<unsigned char>;

// --- answers like yaml-cpp's tree --------------------------------------------------

int line_of(const YAML::Node& y) { return y.Mark().is_null() ? 0 : y.Mark().line + 1; }
// yaml-cpp counts from 0 and Document from 1, which leaves 0 free to mean that there is no place.
// A mark at column 0 becomes 1.
int column_of(const YAML::Node& y) { return y.Mark().is_null() ? 0 : y.Mark().column + 1; }

// `d` answers as `y` does, all the way down. `check_yaml`: d.yaml() reaches
// the same node (with its marks) as `y`.
void expect_like(DocNode d, const YAML::Node& y, bool check_yaml, const std::string& where = "root") {
  SCOPED_TRACE(where);
  // An ASSERT in a helper leaves only that call, so the caller goes on with the next node; here it
  // avoids asking an undefined node for more.
  ASSERT_TRUE(d.defined());
  EXPECT_EQ(d.line(), line_of(y));
  EXPECT_EQ(d.column(), column_of(y));
  // Off for a document read from its binary form without its text, since yaml() has to work from
  // the source.
  if (check_yaml) {
    const YAML::Node again = d.yaml();
    ASSERT_TRUE(again.IsDefined());
    EXPECT_EQ(again.Type(), y.Type());
    EXPECT_EQ(line_of(again), line_of(y));
    EXPECT_EQ(column_of(again), column_of(y));
    if (y.IsScalar()) {
      EXPECT_EQ(again.Scalar(), y.Scalar());
    }
    if (y.IsSequence() || y.IsMap()) {
      EXPECT_EQ(again.size(), y.size());
    }
  }
  switch (y.Type()) {
    case YAML::NodeType::Undefined:
      ADD_FAILURE() << "yaml-cpp gave an undefined node";
      break;
    case YAML::NodeType::Null:
      EXPECT_EQ(d.type(), DocType::Null);
      EXPECT_TRUE(d.is_null());
      EXPECT_EQ(d.scalar(), "");
      EXPECT_EQ(d.size(), 0u);
      break;
    case YAML::NodeType::Scalar:
      EXPECT_TRUE(d.is_scalar());
      EXPECT_EQ(d.scalar(), y.Scalar());
      EXPECT_EQ(d.size(), 0u);
      EXPECT_FALSE(d[size_t{0}]);
      break;
    // Walks items() and the index side by side, so iteration and lookup by index must give the
    // same nodes in the same order.
    case YAML::NodeType::Sequence: {
      ASSERT_TRUE(d.is_sequence());
      ASSERT_EQ(d.size(), y.size());
      EXPECT_FALSE(d[d.size()]) << "past the last entry";
      EXPECT_FALSE(d["0"]) << "a sequence has no keys";
      size_t i = 0;
      for (DocNode item : d.items()) {
        // Ends the walk if items() yields too many, before y is asked for an entry it does not
        // have.
        ASSERT_LT(i, y.size());
        EXPECT_EQ(item, d[i]);
        expect_like(item, y[i], check_yaml, where + "[" + std::to_string(i) + "]");
        ++i;
      }
      // Catches an items() that stops short, which the checks inside the loop would not notice.
      EXPECT_EQ(i, y.size());
      break;
    }
    case YAML::NodeType::Map: {
      ASSERT_TRUE(d.is_map());
      ASSERT_EQ(d.size(), y.size());
      EXPECT_FALSE(d[size_t{0}]) << "a map has no entries by index";
      EXPECT_FALSE(d["no such key"]);
      // Both sides give pairs in document order, repeated keys included, so they can be compared
      // step by step.
      auto it = y.begin();
      size_t i = 0;
      for (auto [key, value] : d.pairs()) {
        ASSERT_NE(it, y.end());
        const std::string at = where + "{" + std::to_string(i) + "}";
        expect_like(key, it->first, check_yaml, at + " key");
        expect_like(value, it->second, check_yaml, at + " value");
        // Lookup is by text, so keys that are sequences, maps or null are compared as nodes only.
        if (it->first.IsScalar()) {
          // A lookup finds the first pair of that key, as yaml-cpp's does.
          const YAML::Node& const_y = y;
          const YAML::Node found = const_y[it->first.Scalar()];
          // In "a: 1, b: 2, a: 3" the third pair has the value 3, but looking up its key must give
          // the 1 of the first pair, with that pair's place.
          const DocNode mine = d[it->first.Scalar()];
          ASSERT_TRUE(mine) << "key " << it->first.Scalar();
          EXPECT_EQ(mine.line(), line_of(found));
          EXPECT_EQ(mine.column(), column_of(found));
          // A collection or null has no text, so both sides then compare as empty.
          EXPECT_EQ(mine.scalar(), found.IsScalar() ? found.Scalar() : "");
        }
        ++it;
        ++i;
      }
      EXPECT_EQ(it, y.end());
      break;
    }
  }
}

// The nodes reached from `node`, counted, every answer of each read (so a
// node pointing out of its arrays is read there); for a tree, all of them.
size_t walk(DocNode node) {
  EXPECT_GE(node.line(), 0);
  EXPECT_GE(node.column(), 0);
  (void)node.scalar();
  size_t count = 1;
  for (DocNode item : node.items()) count += walk(item);
  // items() is empty for a map and pairs() for a sequence, so both loops can run on any node and
  // only the fitting one does anything.
  for (auto [key, value] : node.pairs()) {
    (void)node[key.scalar()];
    count += walk(key) + walk(value);
  }
  // A node reached by two routes is counted twice, so the result equals node_count() only when
  // each node is held exactly once.
  return count;
}

struct YamlCase {
  const char* name;
  std::string text;
};

// Shared by the tests of parsing, of conversion from a yaml-cpp tree and of the binary round trip,
// so a row added here is checked in all three.
const YamlCase kYaml[] = {
    {"block map", "name: Lamp\nactive: true\ntag: Player\n"},
    {"block sequence", "- one\n- two\n- three\n"},
    {"flow map and flow sequences", "{position: [0, 3.5, -1], scale: [2], tag: Player}\n"},
    {"nested blocks",
     "objects:\n  - name: A\n    children:\n      - name: B\n        components:\n          - type: Marker\n"
     "            id: 3\n"},
    {"flow inside block inside flow", "- {a: [1, {b: [x, y]}]}\n- c:\n    - [p, q]\n"},
    {"sequence entries that are maps", "- name: A\n  id: a\n- name: B\n"},
    {"quoted scalars", "single: 'it''s'\ndouble: \"tab\\there \\u00e9\\n\"\nplain: hello world\n"},
    {"quoted null and tilde are text", "a: \"null\"\nb: '~'\nc: ''\n"},
    {"nulls", "a: ~\nb: null\nc: Null\nd:\ne: [~, null]\nf: {g: }\n"},
    {"empty sequence entries", "-\n- ~\n- x\n-\n"},
    {"empty collections", "a: []\nb: {}\nc: [[], {}]\n"},
    {"literal and folded block scalars",
     "lit: |\n  one\n  two\nfold: >\n  one\n  two\nkeep: |+\n  x\n\nstrip: |-\n  y\n"},
    {"a plain scalar over several lines", "text: one\n  two\n  three\nafter: 1\n"},
    {"numbers and booleans stay text", "a: 0x1F\nb: 1e3\nc: yes\nd: -0.0\ne: +5\n"},
    {"complex keys", "? [a, b]\n: c\n? {x: 1}\n: d\n~: e\n"},
    {"a repeated key", "a: 1\nb: 2\na: 3\n"},
    {"anchors and aliases", "base: &b {x: 1, y: [2, 3]}\ncopy: *b\nlist: [&s one, *s]\n"},
    {"a scalar document", "just text\n"},
    {"an empty document", ""},
    {"only a comment", "# nothing here\n"},
    {"comments and a document start", "# first\n---\na: 1  # after\n# between\nb: [2]  # end\n"},
    {"the first of several documents", "a: 1\n---\nb: 2\n"},
    {"windows line ends", "a: 1\r\nb:\r\n  - x\r\n  - 'y'\r\n"},
    {"text beyond ascii", "name: Müller\nsign: \"→ ok\"\nafter: [é, ü]\n"},
    {"indented deeper than needed", "a:\n        b:\n                  - c\n"},
    {"deep flow nesting", std::string(100, '[') + "x" + std::string(100, ']') + "\n"},
    {"a scene",
     "objects:\n"
     "  - name: Hero\n"
     "    position: [0, 1, 0]\n"
     "    components:\n"
     "      - {type: Recorder, label: \"a: b\", lights: [\"#a\", Hero/Arm]}\n"
     "      - type: Marker\n"
     "        id: 4\n"
     "    children:\n"
     "      - instance: parts/lamp.yaml\n"
     "        overrides:\n"
     "          - path: Bulb\n"
     "            active: false\n"},
};

TEST(Document, ParsedTextAnswersLikeYamlCpp) {
  for (const YamlCase& c : kYaml) {
    SCOPED_TRACE(c.name);
    const YAML::Node y = YAML::Load(c.text);
    const Document doc = Document::parse(c.text);
    expect_like(doc.root(), y, true);
    // Aliases are copied out, so each use has nodes of its own; a shared node would make the walk
    // count more than the document holds.
    EXPECT_EQ(walk(doc.root()), doc.node_count());
  }
}

// The same comparison for a document built from a finished yaml-cpp tree instead of from text.
TEST(Document, TreeFromYamlCppAnswersLikeIt) {
  for (const YamlCase& c : kYaml) {
    SCOPED_TRACE(c.name);
    const YAML::Node y = YAML::Load(c.text);
    const Document doc = Document::from_yaml(y);
    expect_like(doc.root(), y, true);
  }
}

TEST(Document, LookupsThatFindNothing) {
  const Document doc = Document::parse("map: {a: 1}\nlist: [x]\ntext: t\nnone: ~\n");
  const DocNode root = doc.root();
  struct Case {
    const char* name;
    DocNode node;
  };
  // Each row holds a node that was not found. A lookup on such a node gives another of the same
  // kind, so root["missing"]["deeper"][3] can be chained without checks in between.
  const Case cases[] = {
      {"a missing key", root["missing"]},
      {"a key of a scalar", root["text"]["a"]},
      {"a key of a null", root["none"]["a"]},
      {"a key of a sequence", root["list"]["x"]},
      {"an index of a map", root["map"][size_t{0}]},
      {"an index past the end", root["list"][size_t{1}]},
      {"an index of a scalar", root["text"][size_t{0}]},
      {"below an undefined node", root["missing"]["deeper"][size_t{3}]},
      {"a key that is a prefix of one", root["ma"]},
      {"a key with one more letter", root["maps"]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.node.defined());
    EXPECT_FALSE(c.node);
    // An undefined node also reports the type Null, so only defined() tells a missing key from one
    // whose value is null.
    EXPECT_EQ(c.node.type(), DocType::Null);
    EXPECT_FALSE(c.node.is_scalar() || c.node.is_sequence() || c.node.is_map());
    EXPECT_EQ(c.node.scalar(), "");
    EXPECT_EQ(c.node.size(), 0u);
    EXPECT_EQ(c.node.line(), 0);
    EXPECT_EQ(c.node.column(), 0);
    // Equal begin and end let callers loop over a missing node without testing it first.
    EXPECT_EQ(c.node.items().begin(), c.node.items().end());
    EXPECT_EQ(c.node.pairs().begin(), c.node.pairs().end());
    EXPECT_FALSE(c.node.yaml().IsDefined());
  }
  EXPECT_TRUE(root["none"].defined()) << "a null value is there";
  EXPECT_TRUE(root["none"].is_null());
}

// Even an empty document has a root, so root() gives a defined null at place 0, 0 and not an
// undefined node.
TEST(Document, DefaultDocumentIsOneNullWithoutAPlace) {
  const Document doc;
  EXPECT_EQ(doc.node_count(), 1u);
  EXPECT_TRUE(doc.root().defined());
  EXPECT_TRUE(doc.root().is_null());
  EXPECT_EQ(doc.root().line(), 0);
  EXPECT_EQ(doc.root().column(), 0);
}

// yaml-cpp runs first on each text, and its exception supplies the expected place and message, so
// none of them are written down here.
TEST(Document, BadTextThrowsAsYamlCppDoes) {
  const char* cases[] = {
      "a: [1, 2\n",
      "a: b: c\n",
      "a: 'x' y\n",
      "a: 1\n  b: 2\n",
      "[a, b]]\n",
      "a: \"\\q\"\n",
      "a: 1\n- b\n",
      "{a: 1\n",
      "a:\n\t- b\n",
      "a: *nowhere\n",
      "list:\n  - x\n - y\n",
      "object:\n  name: Lamp\n  children: [\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    YAML::Mark expected;
    std::string message;
    try {
      YAML::Load(text);
      ADD_FAILURE() << "yaml-cpp took it";
      // Without an exception from yaml-cpp there is nothing to compare with, so the case ends
      // here.
      continue;
    } catch (const YAML::ParserException& e) {
      expected = e.mark;
      message = e.msg;
    }
    try {
      Document::parse(text);
      ADD_FAILURE() << "parsed";
    } catch (const YAML::ParserException& e) {
      EXPECT_EQ(e.mark.line, expected.line);
      EXPECT_EQ(e.mark.column, expected.column);
      EXPECT_EQ(e.msg, message);
    }
  }
}

TEST(Document, AliasInsideWhatItNamesIsRefusedAsTooDeep) {
  // yaml-cpp makes a cycle of it; copied out, it would never end.
  for (const char* text : {"a: &loop [1, *loop]\n", "&loop {a: *loop}\n"}) {
    SCOPED_TRACE(text);
    // Shows that yaml-cpp itself accepts the text, so the refusal below comes from Document.
    ASSERT_NO_THROW(YAML::Load(text));
    try {
      Document::parse(text);
      ADD_FAILURE() << "parsed";
    } catch (const YAML::Exception& e) {
      EXPECT_NE(e.msg.find("nested too deeply"), std::string::npos) << e.msg;
    }
  }
}

// --- the binary form ----------------------------------------------------------------

Bytes binary_of(const Document& doc) {
  Bytes out;
  doc.write_binary(out);
  return out;
}

// Goes from text to bytes and back, then compares the tree, the marks and the bytes written a
// second time.
TEST(DocumentBinary, RoundTripsExactly) {
  for (const YamlCase& c : kYaml) {
    SCOPED_TRACE(c.name);
    const Document doc = Document::parse(c.text);
    const Bytes bytes = binary_of(doc);
    Document back;
    std::string why;
    ASSERT_TRUE(Document::read_binary(bytes, back, why)) << why;
    EXPECT_TRUE(why.empty()) << why;
    // Compared both ways round, so that same_tree cannot pass by checking only what one side has.
    EXPECT_TRUE(back.same_tree(doc));
    EXPECT_TRUE(doc.same_tree(back));
    EXPECT_EQ(back.node_count(), doc.node_count());
    EXPECT_EQ(binary_of(back), bytes) << "written again, the same bytes";
    // Marks and answers without the text; DocNode::yaml once the text is kept.
    expect_like(back.root(), YAML::Load(c.text), false);
    back.keep_source(c.text);
    expect_like(back.root(), YAML::Load(c.text), true);
  }
}

// The three bytes put in first must survive, so a caller can write the form after data of its own.
TEST(DocumentBinary, WritingAppendsToWhatIsThere) {
  const Document doc = Document::parse("a: [1, 2]\n");
  Bytes out = {7, 7, 7};
  doc.write_binary(out);
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{7, 7, 7}));
  EXPECT_EQ(Bytes(out.begin() + 3, out.end()), binary_of(doc));
}

TEST(DocumentBinary, SameTreeTellsDocumentsApart) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
  };
  // The rows on line and column hold the same keys and values and differ only in where they stand,
  // so marks are part of what same_tree compares.
  const Case cases[] = {
      {"another scalar", "a: 1\n", "a: 2\n"},
      {"another key", "a: 1\n", "b: 1\n"},
      {"another kind", "a: [1]\n", "a: {1: }\n"},
      {"one entry more", "a: [1]\n", "a: [1, 1]\n"},
      {"another line", "a: 1\n", "\na: 1\n"},
      {"another column", "a: 1\n", "a:  1\n"},
      {"null and empty text", "a: ~\n", "a: ''\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Document::parse(c.a).same_tree(Document::parse(c.b)));
    // Two separate parses of one text must match, or a same_tree that always said no would pass
    // the line above.
    EXPECT_TRUE(Document::parse(c.a).same_tree(Document::parse(c.a)));
  }
}

// The binary form's layout (document.h): two sizes, then five words a node.
constexpr size_t kSizesBytes = 8;
// Five words of four bytes each.
constexpr size_t kNodeBytes = 20;
// Positions of the words within a node, counted in words. For a scalar, kFirst and kCount are
// offset and length in the text pool; for a collection they are the index of the first child and
// the number of child nodes.
enum Word : size_t { kKind = 0, kFirst = 1, kCount = 2, kLine = 3, kColumn = 4 };

// The byte offset of one word: the line of node 3 is at 8 + 3 * 20 + 3 * 4 = 80.
size_t word_at(size_t node, Word word) { return kSizesBytes + node * kNodeBytes + word * 4; }
// Copies the bytes because the offset in the buffer need not be aligned for a uint32_t; the value
// is read in the machine's own byte order.
uint32_t get_u32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void put_u32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void set_word(Bytes& b, size_t node, Word word, uint32_t v) { put_u32(b, word_at(node, word), v); }

// Ten nodes, their layout checked below:
//   0 sequence [1..5]   1 sequence [6]   2 sequence [7]   3 map [8, 9]   4 null   5 empty sequence
//   6 "a"   7 "b"   8 "k"   9 "v"        text "abkv"
constexpr const char* kFixture = "- [a]\n- [b]\n- {k: v}\n- ~\n- []\n";

// The damage table names nodes by number. If the writer ordered nodes or text differently, its
// rows would hit other nodes, and this test would show that first.
TEST(DocumentBinary, FixtureHasTheLayoutTheDamagesExpect) {
  const Bytes b = binary_of(Document::parse(kFixture));
  // 8 bytes of sizes, 200 for ten nodes and 4 of text make 212.
  ASSERT_EQ(b.size(), kSizesBytes + 10 * kNodeBytes + 4);
  EXPECT_EQ(get_u32(b, 0), 10u);
  EXPECT_EQ(get_u32(b, 4), 4u);
  // Each row is kind, first and count, with the kinds 0 null, 1 scalar, 2 sequence and 3 map. A
  // map counts keys and values separately, so {k: v} has a count of 2.
  const uint32_t expected[10][3] = {{2, 1, 5}, {2, 6, 1}, {2, 7, 1}, {3, 8, 2}, {0, 0, 0},
                                    {2, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1}};
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(get_u32(b, word_at(i, kKind)), expected[i][0]);
    EXPECT_EQ(get_u32(b, word_at(i, kFirst)), expected[i][1]);
    EXPECT_EQ(get_u32(b, word_at(i, kCount)), expected[i][2]);
  }
  EXPECT_EQ(std::string(b.end() - 4, b.end()), "abkv");
}

// One change to the fixture's bytes and the reason expected for refusing it.
struct BinaryDamage {
  const char* name;
  std::function<void(Bytes&)> damage;
  const char* why;  // a part of the reason given
};

constexpr uint32_t kMax32 = std::numeric_limits<uint32_t>::max();

// Each row must fail on the check it names, so the rest of the form stays valid up to that point.
// With a root count of 4 the root holds nodes 1 to 4 and node 5 is left over; with a first child
// of 6, node 2 claims the child that node 1 already holds. The rows that flip a top byte through
// index + 3 take the words as little-endian.
const BinaryDamage kBinaryDamage[] = {
    {"empty", [](Bytes& b) { b.clear(); }, "cut short"},
    {"cut inside the sizes", [](Bytes& b) { b.resize(7); }, "cut short"},
    {"only the sizes", [](Bytes& b) { b.resize(kSizesBytes); }, "size is not"},
    {"cut inside a node", [](Bytes& b) { b.resize(word_at(3, kLine)); }, "size is not"},
    {"cut by one byte", [](Bytes& b) { b.pop_back(); }, "size is not"},
    {"one byte more", [](Bytes& b) { b.push_back('x'); }, "size is not"},
    {"no nodes", [](Bytes& b) { put_u32(b, 0, 0); }, "node count"},
    {"more nodes than allowed", [](Bytes& b) { put_u32(b, 0, Document::kMaxNodes + 1); }, "node count"},
    {"a node counted that is not there", [](Bytes& b) { put_u32(b, 0, 11); }, "size is not"},
    {"the node count's top byte flipped", [](Bytes& b) { b[3] ^= 0x80; }, "node count"},
    {"one text byte more counted", [](Bytes& b) { put_u32(b, 4, 5); }, "size is not"},
    {"the largest text size", [](Bytes& b) { put_u32(b, 4, kMax32); }, "size is not"},
    {"an unknown kind", [](Bytes& b) { set_word(b, 6, kKind, 4); }, "unknown node kind"},
    {"a kind's top bit flipped", [](Bytes& b) { b[word_at(0, kKind) + 3] ^= 0x80; }, "unknown node kind"},
    {"a text past the pool", [](Bytes& b) { set_word(b, 9, kFirst, 4); }, "text outside"},
    {"a text longer than the pool", [](Bytes& b) { set_word(b, 6, kCount, 5); }, "text outside"},
    {"a text whose end wraps around",
     [](Bytes& b) {
       // In 32 bits, 0xffffffff + 2 is 1, which would seem to lie inside the four bytes of text.
       // The check has to catch the range without being misled by the wrapped sum.
       set_word(b, 7, kFirst, kMax32);
       set_word(b, 7, kCount, 2);
     },
     "text outside"},
    {"a text of the largest size", [](Bytes& b) { set_word(b, 8, kCount, kMax32); }, "text outside"},
    {"a null with a child offset", [](Bytes& b) { set_word(b, 4, kFirst, 6); }, "null node with contents"},
    {"a null with a size", [](Bytes& b) { set_word(b, 4, kCount, 1); }, "null node with contents"},
    {"a map with a key and no value", [](Bytes& b) { set_word(b, 3, kCount, 1); }, "key and no value"},
    {"children past the last node", [](Bytes& b) { set_word(b, 2, kFirst, 10); }, "children outside"},
    {"children running past the last node", [](Bytes& b) { set_word(b, 3, kCount, 4); }, "children outside"},
    {"a child count that wraps around", [](Bytes& b) { set_word(b, 2, kCount, kMax32); }, "children outside"},
    {"a node its own child", [](Bytes& b) { set_word(b, 1, kFirst, 1); }, "children outside"},
    {"a child before its parent", [](Bytes& b) { set_word(b, 2, kFirst, 1); }, "children outside"},
    {"the root as a child", [](Bytes& b) { set_word(b, 3, kFirst, 0); }, "children outside"},
    {"a node held twice", [](Bytes& b) { set_word(b, 2, kFirst, 6); }, "held twice"},
    {"a node that no node holds", [](Bytes& b) { set_word(b, 0, kCount, 4); }, "no node holds"},
    {"an empty sequence with a child offset", [](Bytes& b) { set_word(b, 5, kFirst, 6); }, "empty collection"},
    {"a line past the largest", [](Bytes& b) { set_word(b, 6, kLine, 0x7fffffff); }, "mark"},
    {"a column past the largest", [](Bytes& b) { set_word(b, 6, kColumn, 0x7fffffff); }, "mark"},
    {"a negative line", [](Bytes& b) { set_word(b, 7, kLine, static_cast<uint32_t>(-5)); }, "mark"},
    {"a line's top byte flipped", [](Bytes& b) { b[word_at(8, kLine) + 3] ^= 0x80; }, "mark"},
    {"a column and no line", [](Bytes& b) { set_word(b, 9, kLine, static_cast<uint32_t>(-1)); }, "mark"},
};

TEST(DocumentBinary, DamagedFormIsRefusedWholeWithTheReason) {
  // The undamaged bytes are read first, so each refusal below is due to the damage and not to the
  // fixture.
  const Bytes good = binary_of(Document::parse(kFixture));
  {
    Document back;
    std::string why;
    ASSERT_TRUE(Document::read_binary(good, back, why)) << why;
  }
  const Document before = Document::parse("kept: [as, it, was]\n");
  for (const BinaryDamage& c : kBinaryDamage) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    c.damage(bad);
    ASSERT_NE(bad, good) << "the case changed nothing";
    // Starts from a document with contents of its own, so a reader that filled in some nodes
    // before it refused would be noticed.
    Document out = before;
    std::string why;
    EXPECT_FALSE(Document::read_binary(bad, out, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_TRUE(out.same_tree(before)) << "the document given is untouched";
  }
}

// `levels` sequences, one in another, around a scalar "x", written by hand.
Bytes chain(uint32_t levels) {
  // One node per level, one for the scalar, and one byte of text: chain(3) takes 8 + 4 * 20 + 1 =
  // 89 bytes.
  Bytes b(kSizesBytes + (levels + 1) * kNodeBytes + 1);
  put_u32(b, 0, levels + 1);
  put_u32(b, 4, 1);
  for (uint32_t i = 0; i <= levels; ++i) {
    const bool leaf = i == levels;
    set_word(b, i, kKind, static_cast<uint32_t>(leaf ? DocType::Scalar : DocType::Sequence));
    // Each sequence holds the node right after it, which keeps children behind their parents as
    // the reader demands. The scalar's value is instead an offset into the text, where "x" is at
    // 0.
    set_word(b, i, kFirst, leaf ? 0 : i + 1);
    set_word(b, i, kCount, 1);
    // A line and column of -1 stand for no mark, as for nodes that were built in code and not
    // parsed.
    set_word(b, i, kLine, static_cast<uint32_t>(-1));
    set_word(b, i, kColumn, static_cast<uint32_t>(-1));
  }
  b.back() = 'x';
  return b;
}

TEST(DocumentBinary, NestingDeeperThanTheLimitIsRefused) {
  // The chain as from_yaml writes it: the hand-made one means what it says.
  YAML::Node tree("x");
  // Wraps the scalar three times from the inside out, which gives the tree that chain(3)
  // describes.
  for (int i = 0; i < 3; ++i) {
    YAML::Node outer(YAML::NodeType::Sequence);
    outer.push_back(tree);
    tree.reset(outer);  // rebinds: assigning would change the tree
  }
  EXPECT_EQ(binary_of(Document::from_yaml(tree)), chain(3));
  Document out;
  std::string why;
  // The limit itself is allowed and one level more is not. Both forms differ only in depth, so the
  // refusal cannot have another cause.
  ASSERT_TRUE(Document::read_binary(chain(Document::kMaxDepth), out, why)) << why;
  EXPECT_EQ(out.node_count(), Document::kMaxDepth + 1);
  EXPECT_FALSE(Document::read_binary(chain(Document::kMaxDepth + 1), out, why));
  EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
}

TEST(DocumentBinary, EveryFlippedBitIsRefusedOrReadsAsATree) {
  // Whatever one flipped bit makes of the sizes, the nodes or the text, the
  // form is refused or what it reads is a tree whose every answer stays in
  // its arrays (run under asan, a read out of them fails the test).
  const Document source = Document::parse(
      "name: Lamp\nlist: [1, {k: v}, ~]\nempty: {}\nnote: 'it''s'\nblock: |\n  two\n  lines\n");
  const Bytes good = binary_of(source);
  size_t refused = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    // Each round starts from a fresh copy, so exactly one bit differs from the good form. A flip
    // in the text may just turn one letter into another, and such a form may be accepted.
    for (int bit = 0; bit < 8; ++bit) {
      Bytes bad = good;
      bad[at] ^= static_cast<unsigned char>(1u << bit);
      Document out;
      std::string why;
      if (!Document::read_binary(bad, out, why)) {
        ++refused;
        EXPECT_FALSE(why.empty()) << "byte " << at << " bit " << bit;
        // A refused read leaves the default document, which is a single null node.
        EXPECT_EQ(out.node_count(), 1u) << "byte " << at << " bit " << bit;
        continue;
      }
      // For an accepted form, the walk calls the accessors on each node it reaches, and the equal
      // counts show that no node is shared or left out.
      EXPECT_EQ(walk(out.root()), out.node_count()) << "byte " << at << " bit " << bit;
    }
  }
  // Flips in the sizes and in the kinds are always refused, so some were.
  EXPECT_GT(refused, 0u);
}

// The bytes come from a formula, so a failure can be repeated. The sizes cover a form with nothing
// after its header, one with room for exactly one node, and longer ones.
TEST(DocumentBinary, GarbageIsRefused) {
  for (size_t size : {size_t{8}, size_t{28}, size_t{100}, size_t{1000}}) {
    SCOPED_TRACE(size);
    Bytes b(size);
    // The first four bytes are 7, 138, 13 and 144, which read as a little-endian node count give
    // over two billion.
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>(i * 131 + 7);
    Document out;
    std::string why;
    EXPECT_FALSE(Document::read_binary(b, out, why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace rh_test
