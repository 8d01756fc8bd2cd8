/*
 * Queries on a parsed tree. The fixture parses one document whose mixed-case element names the
 * loader folds to lower case. FindNode searches pre-order from the node it is called on,
 * GetAttribute returns a pointer or null by exact name, and GetIntegerAttribute reads a number as
 * atoi does, giving 0 when the attribute is absent.
 */
#include "xml/xml_tree.h"

#include <gtest/gtest.h>

#include "tests/unit/xml/xml_outline.h"

namespace {

class TreeQueries : public testing::Test {
 protected:
  const ParsedDocument parsed_ = ParseDocument(
      "<Nimbet>"
      "<sequence name=\"first\" pick=\"head\" start=\"10\" end=\"x\"/>"
      "<group><sequence name=\"nested\"/></group>"
      "<sequence Name=\"upper\" name=\"second\" start=\" -25frames\"/>"
      "</Nimbet>");
  // This reference into parsed_.root is valid because parsed_ is declared, and so built, first.
  const MyXML& root_ = *parsed_.root;
};

TEST_F(TreeQueries, TheDocumentIsWellFormed) { EXPECT_EQ(parsed_.errors, ""); }

TEST_F(TreeQueries, FindNodeWalksDepthFirstFromTheNodeItself) {
  EXPECT_EQ(root_.FindNode("root tag"), &root_);
  const MyXML* nimbet = root_.FindNode("nimbet");
  ASSERT_NE(nimbet, nullptr);
  EXPECT_EQ(nimbet->parent(), &root_);
  const MyXML* sequence = root_.FindNode("sequence");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(*sequence->GetAttribute("name"), "first");
  // Pre-order: the group's child comes before the later sibling.
  const MyXML& group = nimbet->ChildAt(1);
  EXPECT_EQ(*group.FindNode("sequence")->GetAttribute("name"), "nested");
  EXPECT_EQ(group.FindNode("nimbet"), nullptr);  // the walk never goes up
}

TEST_F(TreeQueries, NamesAreComparedExactly) {
  EXPECT_EQ(root_.FindNode("Nimbet"), nullptr);  // the tree holds names in lower case
  EXPECT_EQ(root_.FindNode("nimbe"), nullptr);
  EXPECT_EQ(root_.FindNode("sequence "), nullptr);
  EXPECT_EQ(root_.FindNode(""), nullptr);
  const MyXML& second = root_.FindNode("nimbet")->ChildAt(2);
  EXPECT_EQ(*second.GetAttribute("Name"), "upper");
  // Attribute names keep their case, so only the exact spelling Name finds upper.
  EXPECT_EQ(second.GetAttribute("NAME"), nullptr);
  EXPECT_EQ(second.GetAttribute("pick"), nullptr);
}

TEST_F(TreeQueries, IntegerAttributesReadLikeAtoi) {
  const MyXML& first = root_.FindNode("nimbet")->ChildAt(0);
  EXPECT_EQ(first.GetIntegerAttribute("start"), 10);
  EXPECT_EQ(first.GetIntegerAttribute("end"), 0);      // not a number
  EXPECT_EQ(first.GetIntegerAttribute("missing"), 0);
  // " -25frames" gives -25: the leading blank is skipped and the letters after the digits are
  // ignored.
  EXPECT_EQ(root_.FindNode("nimbet")->ChildAt(2).GetIntegerAttribute("start"), -25);
}

}  // namespace
