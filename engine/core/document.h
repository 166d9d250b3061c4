#pragma once
// Document: a parsed YAML document in a compact, read-only form — the form
// the scene loader and the field codecs read. yaml-cpp does the parsing
// (Document::parse); the result is one array of nodes and one pool of text,
// quick to walk, and the form the parse cache keeps on disk
// (engine/scene/parse_cache.h), so a file whose bytes have not changed is
// not parsed again.
//
// It holds what yaml-cpp's tree holds that scene data reads: each node's
// kind (null, scalar, sequence, map), a scalar's text, a map's pairs in file
// order (keys are nodes too; a repeated key stays, and a lookup finds the
// first), and each node's line and column. Tags, styles and anchors are not
// kept: an alias reads as a copy of what it names.
//
//   const Document doc = Document::parse("a: [1, 2]\n");   // throws YAML::Exception as YAML::Load does
//   DocNode a = doc.root()["a"];          // undefined (false) when there is no such key
//   for (DocNode item : a.items()) ...    // a sequence's entries
//   for (auto [key, value] : doc.root().pairs()) ...
//   int line = a.line();                  // 1-based; 0 when the node has no place in a file
//
// Codecs written against YAML::Node reach the same node as yaml-cpp builds
// it, marks included, through DocNode::yaml().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace engine {

enum class DocType : uint8_t { Null = 0, Scalar = 1, Sequence = 2, Map = 3 };

// YAML::Load as content is parsed: lists and maps nested deeper than
// yaml-cpp reads are a YAML::ParserException that says "nested too deeply"
// (yaml-cpp's own says "bad file").
YAML::Node load_yaml(const std::string& text);

class Document;

// A node of a Document, or an undefined node (what a lookup that finds
// nothing gives). A small value: pass it by copy. It stays valid as long as
// its Document.
class DocNode {
 public:
  DocNode() = default;

  bool defined() const { return doc_ != nullptr; }
  explicit operator bool() const { return defined(); }
  // Null for an undefined node.
  DocType type() const;
  bool is_null() const { return type() == DocType::Null; }
  bool is_scalar() const { return defined() && type() == DocType::Scalar; }
  bool is_sequence() const { return defined() && type() == DocType::Sequence; }
  bool is_map() const { return defined() && type() == DocType::Map; }

  // A scalar's text; empty for any other node.
  std::string_view scalar() const;
  // The entries of a sequence, the pairs of a map; 0 for any other node.
  size_t size() const;
  // The value of a map's first pair whose key is a scalar of that text;
  // undefined when there is none or this is not a map.
  DocNode operator[](std::string_view key) const;
  DocNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  // A sequence's entry; undefined when there is none or this is not a sequence.
  DocNode operator[](size_t index) const;

  // Where the node starts in its file, 1-based; 0 when it has no place (an
  // undefined node, a node made in code).
  int line() const;
  int column() const;

  // Ranges over a sequence's entries and a map's pairs, in file order; empty
  // for any other node.
  class Items;
  class Pairs;
  Items items() const;
  Pairs pairs() const;

  // This node as yaml-cpp builds it, marks included: for codecs written
  // against YAML::Node. Slow (the first call on a document parses its text
  // again); an undefined node gives an undefined YAML::Node.
  YAML::Node yaml() const;

  friend bool operator==(const DocNode&, const DocNode&) = default;

 private:
  friend class Document;
  DocNode(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}

  const Document* doc_ = nullptr;
  uint32_t index_ = 0;
};

// A pair of a map.
struct DocPair {
  DocNode first;   // the key
  DocNode second;  // the value
};

class DocNode::Items {
 public:
  class iterator {
   public:
    DocNode operator*() const { return DocNode(doc_, index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const iterator&) const = default;

   private:
    friend class Items;
    iterator(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}
    const Document* doc_;
    uint32_t index_;
  };
  iterator begin() const { return {doc_, first_}; }
  iterator end() const { return {doc_, first_ + count_}; }

 private:
  friend class DocNode;
  Items(const Document* doc, uint32_t first, uint32_t count) : doc_(doc), first_(first), count_(count) {}
  const Document* doc_;
  uint32_t first_, count_;
};

class DocNode::Pairs {
 public:
  class iterator {
   public:
    DocPair operator*() const { return {DocNode(doc_, index_), DocNode(doc_, index_ + 1)}; }
    iterator& operator++() {
      index_ += 2;
      return *this;
    }
    bool operator==(const iterator&) const = default;

   private:
    friend class Pairs;
    iterator(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}
    const Document* doc_;
    uint32_t index_;
  };
  iterator begin() const { return {doc_, first_}; }
  iterator end() const { return {doc_, first_ + 2 * count_}; }

 private:
  friend class DocNode;
  Pairs(const Document* doc, uint32_t first, uint32_t count) : doc_(doc), first_(first), count_(count) {}
  const Document* doc_;
  uint32_t first_, count_;
};

class Document {
 public:
  // Deeper nesting than yaml-cpp itself accepts, or more nodes than this,
  // is refused (an alias may name a node that holds it, or be repeated
  // until the copies would not fit in memory).
  static constexpr uint32_t kMaxDepth = 4096;
  static constexpr uint32_t kMaxNodes = 1u << 26;

  // A document of one null node, as YAML::Node() is.
  Document();

  // The first document of `text`, parsed by load_yaml; throws what it throws
  // (YAML::ParserException with the mark of the fault), and
  // YAML::Exception when the document is nested deeper than kMaxDepth or
  // holds more than kMaxNodes nodes.
  static Document parse(std::string text);
  // The same tree as `root` (and its marks); throws YAML::Exception as parse
  // does for a tree too deep or too large.
  static Document from_yaml(const YAML::Node& root);

  DocNode root() const { return DocNode(this, 0); }
  size_t node_count() const { return nodes_.size(); }

  // The compact binary form (for the parse cache), in this machine's byte
  // order: node count (u32), text size (u32), each node (5 × 32 bits: kind,
  // first child or text offset, child or text size, line, column), the text.
  void write_binary(std::vector<unsigned char>& out) const;
  // The document of write_binary's bytes, checked whole: every kind known,
  // every child range and text range inside the arrays, each node the child
  // of one node that comes before it (so it is a tree), no deeper than
  // kMaxDepth, every mark a place in a file (line and column from 0 to below
  // INT32_MAX) or none (both -1). False, with the reason in `why` and `out`
  // untouched, for anything else.
  static bool read_binary(std::span<const unsigned char> bytes, Document& out, std::string& why);
  // The YAML text the document was parsed from, for DocNode::yaml() of a
  // document read back from its binary form.
  void keep_source(std::string text);

  // Same nodes, texts and marks.
  bool same_tree(const Document& other) const;

 private:
  friend class DocNode;
  friend class DocumentBuilder;
  struct Node {
    DocType type = DocType::Null;
    uint32_t a = 0;  // first child (sequence, map) or text offset (scalar)
    uint32_t b = 0;  // child count (a map's is twice its pairs) or text size
    int32_t line = -1;    // 0-based, as yaml-cpp's mark; -1 when none
    int32_t column = -1;
  };

  const Node& node(uint32_t index) const { return nodes_[index]; }
  // The node's index among its parent's children, walking up to the root.
  std::vector<uint32_t> path_to(uint32_t index) const;
  const YAML::Node& yaml_root() const;

  std::vector<Node> nodes_;
  std::vector<uint32_t> parents_;  // of each node; the root's is itself
  std::string text_;
  // For DocNode::yaml: the text parsed, or the tree converted.
  std::string source_;
  mutable std::shared_ptr<YAML::Node> yaml_;
};

}  // namespace engine
