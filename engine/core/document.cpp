/*
 * Flattens a yaml-cpp tree into one node array and one text pool, then answers lookups by index.
 * The converter from YAML and the binary reader both give a filled list or map one unbroken run of
 * children placed after it, so a first index and a count name them all. A parallel array of
 * parents traces a node back to the root, which is how the matching yaml-cpp node is found again
 * on demand. That yaml-cpp tree is built from the kept text at first need and then cached.
 */
#include "engine/core/document.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <yaml-cpp/depthguard.h>

namespace engine {

// ---------------------------------------------------------------------------
// DocNode

DocType DocNode::type() const { return doc_ ? doc_->node(index_).type : DocType::Null; }

// The view points into the shared text pool, where the next scalar's text may follow at once, so
// it has no terminating zero of its own.
std::string_view DocNode::scalar() const {
  if (!doc_) return {};
  const Document::Node& n = doc_->node(index_);
  if (n.type != DocType::Scalar) return {};
  return std::string_view(doc_->text_).substr(n.a, n.b);
}

// A map's `b` counts keys and values alike: {x: 1, y: 2} has b = 4 and size 2.
size_t DocNode::size() const {
  if (!doc_) return 0;
  const Document::Node& n = doc_->node(index_);
  if (n.type == DocType::Sequence) return n.b;
  if (n.type == DocType::Map) return n.b / 2;
  return 0;
}

DocNode DocNode::operator[](std::string_view key) const {
  if (!doc_) return {};
  const Document::Node& n = doc_->node(index_);
  if (n.type != DocType::Map) return {};
  // Keys and values alternate. With a = 5 and b = 4 the keys are nodes 5 and 7 and their values 6
  // and 8.
  for (uint32_t k = n.a; k < n.a + n.b; k += 2) {
    const Document::Node& candidate = doc_->node(k);
    if (candidate.type == DocType::Scalar && std::string_view(doc_->text_).substr(candidate.a, candidate.b) == key)
      return DocNode(doc_, k + 1);
  }
  return {};
}

DocNode DocNode::operator[](size_t index) const {
  if (!doc_) return {};
  const Document::Node& n = doc_->node(index_);
  // The index is compared at full width before the cast below, so a huge one cannot wrap round to
  // a real child.
  if (n.type != DocType::Sequence || index >= n.b) return {};
  return DocNode(doc_, n.a + static_cast<uint32_t>(index));
}

int DocNode::line() const {
  if (!doc_) return 0;
  const Document::Node& n = doc_->node(index_);
  return n.line < 0 && n.column < 0 ? 0 : n.line + 1;
}

int DocNode::column() const {
  if (!doc_) return 0;
  const Document::Node& n = doc_->node(index_);
  return n.line < 0 && n.column < 0 ? 0 : n.column + 1;
}

DocNode::Items DocNode::items() const {
  // An empty range starts and ends at index 0, so a loop over it never reads a node, even with a
  // null document.
  if (!doc_ || doc_->node(index_).type != DocType::Sequence) return Items(doc_, 0, 0);
  const Document::Node& n = doc_->node(index_);
  return Items(doc_, n.a, n.b);
}

DocNode::Pairs DocNode::pairs() const {
  if (!doc_ || doc_->node(index_).type != DocType::Map) return Pairs(doc_, 0, 0);
  const Document::Node& n = doc_->node(index_);
  // Halved because Pairs counts pairs and doubles the number again in its end().
  return Pairs(doc_, n.a, n.b / 2);
}

YAML::Node DocNode::yaml() const {
  if (!doc_) return YAML::Node(YAML::NodeType::Undefined);
  // Down from the root by each step's place among its parent's children, as
  // from_yaml walked them. Node::reset rebinds; assigning would change the tree.
  YAML::Node at = doc_->yaml_root();
  for (const uint32_t place : doc_->path_to(index_)) {
    // Reached when the kept text does not have the shape of the nodes: a step down is needed where
    // there is nothing to step into.
    if (!at.IsSequence() && !at.IsMap()) return YAML::Node(YAML::NodeType::Undefined);
    auto it = at.begin();
    // A map's iterator moves by pairs while places count keys and values: place 5 is two steps on,
    // and being odd it is the value of the third pair.
    const uint32_t steps = at.IsMap() ? place / 2 : place;
    for (uint32_t i = 0; i < steps && it != at.end(); ++i) ++it;
    if (it == at.end()) return YAML::Node(YAML::NodeType::Undefined);
    if (at.IsMap()) {
      const YAML::Node next = place % 2 == 0 ? it->first : it->second;
      at.reset(next);
    } else {
      const YAML::Node next = *it;
      at.reset(next);
    }
  }
  return at;
}

// ---------------------------------------------------------------------------
// Document

namespace {
[[noreturn]] void refuse(const YAML::Mark& mark, const std::string& why) { throw YAML::Exception(mark, why); }
}  // namespace

// Node 0 exists from the start and is its own parent, so root() has a node to read and from_yaml a
// slot to fill.
Document::Document() : nodes_(1), parents_(1, 0) {}

// The depth told is one less than the exception's own, and at least 1: a depth() of 501 reads
// "more than 500 levels deep". The mark is passed on, so the error keeps its place in the text.
YAML::Node load_yaml(const std::string& text) {
  try {
    return YAML::Load(text);
  } catch (const YAML::DeepRecursion& e) {
    // yaml-cpp's own message is "bad file".
    throw YAML::ParserException(e.mark, "nested too deeply: lists and maps more than " +
                                            std::to_string(std::max(e.depth() - 1, 1)) + " levels deep");
  }
}

Document Document::parse(std::string text) {
  Document doc = from_yaml(load_yaml(text));
  // Kept to parse again for DocNode::yaml, rather than the yaml-cpp tree.
  doc.yaml_.reset();
  doc.source_ = std::move(text);
  return doc;
}

// Works from an explicit stack, so deep input does not use up the call stack. A popped node fills
// the slot its parent reserved, then reserves a run at the array's end for its own children. {a:
// [1, 2]} gives node 0 a map (a = 1, b = 2), node 1 the key, node 2 the list (a = 3, b = 2), nodes
// 3 and 4 its entries, and the pool "a12".
Document Document::from_yaml(const YAML::Node& root) {
  Document doc;
  struct Pending {
    YAML::Node node;
    uint32_t index;
    uint32_t depth;
  };
  std::vector<Pending> stack;
  stack.push_back({root, 0, 0});
  std::vector<YAML::Node> children;
  while (!stack.empty()) {
    // A copy, since pop_back destroys the element and the pushes below may move the rest.
    const Pending p = stack.back();
    stack.pop_back();
    const YAML::Mark mark = p.node.Mark();
    Node made;
    if (!mark.is_null()) {
      made.line = mark.line;
      made.column = mark.column;
    }
    children.clear();
    switch (p.node.Type()) {
      case YAML::NodeType::Undefined:
      case YAML::NodeType::Null:
        made.type = DocType::Null;
        break;
      case YAML::NodeType::Scalar: {
        const std::string& s = p.node.Scalar();
        // Offsets and sizes are stored in 32 bits, so the pool is refused before it outgrows them.
        if (doc.text_.size() + s.size() > std::numeric_limits<uint32_t>::max()) refuse(mark, "document too large");
        made.type = DocType::Scalar;
        made.a = static_cast<uint32_t>(doc.text_.size());
        made.b = static_cast<uint32_t>(s.size());
        doc.text_ += s;
        break;
      }
      case YAML::NodeType::Sequence:
        made.type = DocType::Sequence;
        for (auto it = p.node.begin(); it != p.node.end(); ++it) children.push_back(*it);
        break;
      case YAML::NodeType::Map:
        made.type = DocType::Map;
        for (auto it = p.node.begin(); it != p.node.end(); ++it) {
          // Key first, then value: lookups, pairs() and DocNode::yaml all take an even place for a
          // key.
          children.push_back(it->first);
          children.push_back(it->second);
        }
        break;
    }
    if (made.type == DocType::Sequence || made.type == DocType::Map) {
      // The root is at depth 0. An empty list may sit at kMaxDepth, but nothing may be put inside
      // one there.
      if (!children.empty() && p.depth + 1 > kMaxDepth) refuse(mark, "document nested too deeply");
      // Checked before the arrays grow, so repeated aliases are stopped before their copies take
      // memory. It also keeps every index well within 32 bits.
      if (doc.nodes_.size() + children.size() > kMaxNodes) refuse(mark, "document too large");
      // An empty collection must have offset 0, or read_binary refuses it.
      made.a = children.empty() ? 0 : static_cast<uint32_t>(doc.nodes_.size());
      made.b = static_cast<uint32_t>(children.size());
      doc.nodes_.resize(doc.nodes_.size() + children.size());
      doc.parents_.resize(doc.nodes_.size(), p.index);
      // Last first, so the first child's own children come next in the array.
      for (size_t k = children.size(); k-- > 0;)
        stack.push_back({children[k], made.a + static_cast<uint32_t>(k), p.depth + 1});
    }
    // Stored by index at the end, because the resize above may have moved the array.
    doc.nodes_[p.index] = made;
  }
  // A YAML::Node is a handle, so this shares the caller's tree instead of copying it.
  doc.yaml_ = std::make_shared<YAML::Node>(root);
  return doc;
}

// Subtracts the parent's first child at each step up, then turns the list round so it reads from
// the root down. In {a: [1, 2]} the 2 is node 4: 4 - 3 = 1 in the list, then 2 - 1 = 1 in the map,
// so the path is {1, 1}. Parents have lower indexes than their children, so the climb ends at 0.
std::vector<uint32_t> Document::path_to(uint32_t index) const {
  std::vector<uint32_t> path;
  while (index != 0) {
    const uint32_t parent = parents_[index];
    path.push_back(index - nodes_[parent].a);
    index = parent;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// A failed parse is cached too, as an undefined root, so the text is not tried again on each call.
const YAML::Node& Document::yaml_root() const {
  if (!yaml_) {
    try {
      yaml_ = std::make_shared<YAML::Node>(YAML::Load(source_));
    } catch (const YAML::Exception&) {
      // Not the text this document was parsed from: nothing to point into.
      yaml_ = std::make_shared<YAML::Node>(YAML::NodeType::Undefined);
    }
  }
  return *yaml_;
}

// ---------------------------------------------------------------------------
// Binary form

namespace {
// Nodes are stored as five whole words, not as a raw copy of Node, whose one-byte kind is followed
// by padding. The order of the words must match in write_binary and read_binary.
constexpr size_t kNodeWords = 5;
constexpr size_t kNodeBytes = kNodeWords * 4;
constexpr int32_t kMaxMark = std::numeric_limits<int32_t>::max();

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &v, 4);
}

// Copied out because the bytes may not be aligned for a 32-bit read; four must be readable at `p`.
uint32_t get_u32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

// Appends, leaving what `out` already holds. A document of one null node takes 8 + 20 = 28 bytes.
// Parents are not written, since read_binary works them out from the child ranges.
void Document::write_binary(std::vector<unsigned char>& out) const {
  out.reserve(out.size() + 8 + nodes_.size() * kNodeBytes + text_.size());
  put_u32(out, static_cast<uint32_t>(nodes_.size()));
  put_u32(out, static_cast<uint32_t>(text_.size()));
  const size_t at = out.size();
  out.resize(at + nodes_.size() * kNodeBytes);
  // Taken after the resize, which may move the buffer.
  unsigned char* p = out.data() + at;
  for (const Node& n : nodes_) {
    const uint32_t words[kNodeWords] = {static_cast<uint32_t>(n.type), n.a, n.b, static_cast<uint32_t>(n.line),
                                        static_cast<uint32_t>(n.column)};
    std::memcpy(p, words, kNodeBytes);
    p += kNodeBytes;
  }
  // resize and copy, not insert: GCC 12 at -O3 takes insert of a few bytes for an overflow.
  const size_t text_at = out.size();
  out.resize(text_at + text_.size());
  if (!text_.empty()) std::memcpy(out.data() + text_at, text_.data(), text_.size());
}

// The text must be the one the nodes came from; it is not compared with them here. Dropping the
// cached tree makes the next DocNode::yaml parse this text.
void Document::keep_source(std::string text) {
  source_ = std::move(text);
  yaml_.reset();
}

// Checks everything in one forward pass. Children may only lie after their parent, so by the time
// a node is reached its parent and depth are already final. The result is built aside and moved to
// `out` at the very end.
bool Document::read_binary(std::span<const unsigned char> bytes, Document& out, std::string& why) {
  if (bytes.size() < 8) {
    why = "cut short before its sizes";
    return false;
  }
  // Held in 64 bits so that the size sum below cannot wrap.
  const uint64_t count = get_u32(bytes.data());
  const uint64_t text_size = get_u32(bytes.data() + 4);
  // Comes before any allocation, so a damaged count cannot ask for a huge array.
  if (count == 0 || count > kMaxNodes) {
    why = "node count out of range";
    return false;
  }
  // An exact match, which keeps the reads below inside `bytes`: one node and 3 bytes of text must
  // be 8 + 20 + 3 = 31.
  if (bytes.size() != 8 + count * kNodeBytes + text_size) {
    why = "its size is not that of its nodes and text";
    return false;
  }
  Document doc;
  doc.nodes_.resize(count);
  // Every node but the root gets its parent from the one node that lists it.
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  doc.parents_.assign(count, kNone);
  doc.parents_[0] = 0;
  std::vector<uint32_t> depth(count, 0);
  const unsigned char* p = bytes.data() + 8;
  for (uint32_t i = 0; i < count; ++i, p += kNodeBytes) {
    uint32_t words[kNodeWords];
    std::memcpy(words, p, kNodeBytes);
    Node& n = doc.nodes_[i];
    // Tested before the cast, so the switch below meets known kinds only.
    if (words[0] > static_cast<uint32_t>(DocType::Map)) {
      why = "unknown node kind";
      return false;
    }
    n.type = static_cast<DocType>(words[0]);
    n.a = words[1];
    n.b = words[2];
    n.line = static_cast<int32_t>(words[3]);
    n.column = static_cast<int32_t>(words[4]);
    // A place in a file (line() and column() add one to it) or none, as from_yaml writes them.
    const bool no_place = n.line == -1 && n.column == -1;
    const bool place = n.line >= 0 && n.column >= 0 && n.line < kMaxMark && n.column < kMaxMark;
    if (!no_place && !place) {
      why = "a mark that is no place in a file";
      return false;
    }
    // Later nodes can only claim nodes after themselves, so one unclaimed by now would stay so.
    if (i > 0 && doc.parents_[i] == kNone) {
      why = "a node that no node holds";
      return false;
    }
    switch (n.type) {
      case DocType::Null:
        if (n.a != 0 || n.b != 0) {
          why = "a null node with contents";
          return false;
        }
        break;
      case DocType::Scalar:
        // Added in 64 bits: offset 4294967295 with size 2 would wrap to 1 in 32 bits and pass.
        if (uint64_t{n.a} + n.b > text_size) {
          why = "a text outside the text pool";
          return false;
        }
        break;
      case DocType::Sequence:
      case DocType::Map:
        if (n.type == DocType::Map && n.b % 2 != 0) {
          why = "a map with a key and no value";
          return false;
        }
        if (n.b > 0) {
          // Children come after their parent, so following them never loops.
          if (n.a <= i || uint64_t{n.a} + n.b > count) {
            why = "children outside the node array";
            return false;
          }
          if (depth[i] + 1 > kMaxDepth) {
            why = "nested too deeply";
            return false;
          }
          // A node can be claimed once, so this loop's total work stays within the node count
          // however the ranges are laid out.
          for (uint32_t c = n.a; c < n.a + n.b; ++c) {
            if (doc.parents_[c] != kNone) {
              why = "a node held twice";
              return false;
            }
            doc.parents_[c] = i;
            depth[c] = depth[i] + 1;
          }
        } else if (n.a != 0) {
          why = "an empty collection with a child offset";
          return false;
        }
        break;
    }
  }
  // `p` has moved past the last node and now stands at the text.
  doc.text_.assign(reinterpret_cast<const char*>(p), text_size);
  out = std::move(doc);
  return true;
}

// Walks both trees in step from their roots, comparing content and not offsets, so two documents
// laid out differently can still match. Order counts: the same pairs in another order are a
// difference.
bool Document::same_tree(const Document& other) const {
  std::vector<std::pair<uint32_t, uint32_t>> stack{{0, 0}};
  while (!stack.empty()) {
    const auto [i, j] = stack.back();
    stack.pop_back();
    const Node& a = nodes_[i];
    const Node& b = other.nodes_[j];
    if (a.type != b.type || a.line != b.line || a.column != b.column) return false;
    if (a.type == DocType::Scalar) {
      if (std::string_view(text_).substr(a.a, a.b) != std::string_view(other.text_).substr(b.a, b.b)) return false;
    } else if (a.type != DocType::Null) {
      // Equal counts are needed before pushing, so that each child has a partner in the other
      // tree.
      if (a.b != b.b) return false;
      for (uint32_t k = 0; k < a.b; ++k) stack.emplace_back(a.a + k, b.a + k);
    }
  }
  return true;
}

}  // namespace engine
