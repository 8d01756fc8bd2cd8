// The element tree of an XML document: MyXML is one element, owning its children and attributes.
// Built once by the loader (xml_loader.h) and read-only afterwards; pointers into the tree stay
// valid as long as its root lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Name and value exactly as the parser delivers them: UTF-8, letter case kept.
struct Attribute {
  std::string name;
  std::string value;
};

class MyXML {
 public:
  MyXML() = default;
  virtual ~MyXML();
  MyXML(const MyXML&) = delete;
  MyXML& operator=(const MyXML&) = delete;

  // The first node of exactly that name in a depth-first pre-order walk that starts with this
  // node; null when there is none.
  const MyXML* FindNode(std::string_view wanted) const;

  // The value of the first attribute of exactly that name; null when there is none.
  const std::string* GetAttribute(std::string_view wanted) const;

  // That attribute read as the C library's atoi reads it; 0 when it is missing.
  std::int32_t GetIntegerAttribute(std::string_view wanted) const;

  std::size_t ChildCount() const { return children_.size(); }
  const MyXML& ChildAt(std::size_t index) const { return *children_[index]; }
  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  const MyXML* parent() const { return parent_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }

  // Debug print of the subtree on standard output (or the given stream): each node's name in
  // brackets, its attributes, and its text between dashed lines; no indentation by depth.
  void Dump(std::FILE* out = stdout) const;

  // Building, for the loader's parse handlers only.
  void SetName(std::string name) { name_ = std::move(name); }
  MyXML& AppendChild();  // the new child's parent is this node
  void AppendAttribute(std::string name, std::string value);
  void AppendText(std::string_view text) { text_.append(text); }
  MyXML* mutableParent() { return parent_; }
  void ClearContent();  // drops the children and the text; name and attributes stay

 private:
  std::string name_;       // ASCII letters folded to lower case; "root tag" for a parsed root
  std::vector<std::unique_ptr<MyXML>> children_;  // in document order
  MyXML* parent_ = nullptr;  // null for the root
  std::vector<Attribute> attributes_;  // in document order
  std::string text_;       // character data directly inside this element, Shift-JIS
};
