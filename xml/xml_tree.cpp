/*
 * Reads and builds the MyXML tree. Lookups walk the nodes in document order and return the first
 * exact match, and Dump prints nodes in the same pre-order as FindNode. Each child lives in its
 * own allocation, so pointers into the tree survive later appends.
 */
#include "xml/xml_tree.h"

#include "scene/scene_lexer.h"

// The loader bounds the depth of a tree, so the recursion below is bounded too.
MyXML::~MyXML() = default;

const MyXML* MyXML::FindNode(std::string_view wanted) const {
  if (name_ == wanted) return this;
  for (const auto& child : children_) {
    if (const MyXML* found = child->FindNode(wanted)) return found;
  }
  return nullptr;
}

const std::string* MyXML::GetAttribute(std::string_view wanted) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.name == wanted) return &attribute.value;
  }
  return nullptr;
}

std::int32_t MyXML::GetIntegerAttribute(std::string_view wanted) const {
  const std::string* value = GetAttribute(wanted);
  return value == nullptr ? 0 : ReadLeadingInt(value->c_str());
}

void MyXML::Dump(std::FILE* out) const {
  static constexpr char kRule[] = "---------------------------------------";  // 39 dashes
  std::fprintf(out, "[%s]\n", name_.c_str());
  for (const Attribute& attribute : attributes_) {
    std::fprintf(out, "  %s = %s\n", attribute.name.c_str(), attribute.value.c_str());
  }
  if (!text_.empty()) std::fprintf(out, "%s\n%s\n%s\n", kRule, text_.c_str(), kRule);
  for (const auto& child : children_) child->Dump(out);
}

// The reference returned stays valid when children_ reallocates, since only the owning pointer
// moves.
MyXML& MyXML::AppendChild() {
  auto child = std::make_unique<MyXML>();
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void MyXML::AppendAttribute(std::string name, std::string value) {
  attributes_.push_back({std::move(name), std::move(value)});
}

// Destroys the whole subtree below this node, so any pointer into it, such as the loader's cursor,
// then dangles.
void MyXML::ClearContent() {
  children_.clear();
  text_.clear();
}
