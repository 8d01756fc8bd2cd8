/*
 * Checks the XML loader end to end. ParseDocument gives a document to MyInternetClass2 through
 * AppendDocument, calls Parse on a fresh root and captures standard error, and the tables compare
 * the tree's outline and that report exactly. A declared Shift-JIS or EUC-JP name first draws an
 * unknown encoding report yet ends in a converted tree, and an undeclared non-UTF-8 document is
 * read again in the system code page. Other tests push the depth, text, tree and file size limits,
 * and read files written to a temporary folder per test.
 */
#include "xml/xml_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/xml/xml_outline.h"
#include "tests/unit/case_name.h"

namespace {

// Plain literals in these tests are Shift-JIS (the compiler's execution character set); u8
// literals are UTF-8. "ソ" and "表" end in the byte 0x5C, a backslash in ASCII.
constexpr char kUnknownEncodingReport[] = "  *** Parse error at line 1:\n   (18)unknown encoding\n";

// One row: the document's raw bytes, the outline its tree must give, and the exact text written on
// standard error, which is empty when nothing is reported.
struct DocumentCase {
  std::string name;
  std::string document;
  std::string outline;  // of the tree built
  std::string errors;   // written on standard error
};

class DocumentTree : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTree, BuildsTheTreeAndReportsFaults) {
  const DocumentCase& test = GetParam();
  const ParsedDocument parsed = ParseDocument(test.document);
  // Parse returns 1 on every row, malformed ones included: faults go to standard error while the
  // tree keeps what was read.
  EXPECT_EQ(parsed.result, 1);
  EXPECT_EQ(Outline(*parsed.root), test.outline);
  EXPECT_EQ(parsed.errors, test.errors);
}

// Every declared Japanese name, whatever its spelling, expects the same single unknown encoding
// report and then the right tree. ISO-2022-JP ends with only the root and a second report laid out
// without the indent and asterisks. The undeclared row reports an invalid token yet keeps both
// elements.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DocumentTree,
    testing::Values(
        DocumentCase{"Utf8WithoutDeclarationInOnePass", Utf8Bytes(u8"<msg>こんにちは</msg>"),
                     "root tag(msg\"こんにちは\")", ""},
        DocumentCase{"Utf8Declared",
                     Utf8Bytes(u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<msg>ソ表</msg>"),
                     "root tag(msg\"ソ表\")", ""},
        DocumentCase{"ShiftJisReadOnTheSecondPass",
                     "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\n<msg>ソ表示</msg>",
                     "root tag(msg\"ソ表示\")", kUnknownEncodingReport},
        DocumentCase{"ShiftJisNameInAnyCase",
                     "<?xml version=\"1.0\" encoding=\"SHIFT-Jis\"?>\n<a><b k=\"v\">はい</b></a>",
                     "root tag(a(b[k=v]\"はい\"))", kUnknownEncodingReport},
        DocumentCase{"EucJp",
                     "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n"
                     "<msg>\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF</msg>",
                     "root tag(msg\"こんにちは\")", kUnknownEncodingReport},
        DocumentCase{"ShiftJisRegisteredName",
                     "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<msg>はい</msg>",
                     "root tag(msg\"はい\")", kUnknownEncodingReport},
        DocumentCase{"EucJpAlias",
                     "<?xml version=\"1.0\" encoding=\"x-euc-jp\"?>\n<msg>\xA4\xCF\xA4\xA4</msg>",
                     "root tag(msg\"はい\")", kUnknownEncodingReport},
        // Read as Shift-JIS, a document in another encoding would show wrong characters.
        DocumentCase{"OtherNamesNotRead",
                     "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n<msg>hai</msg>",
                     "root tag",
                     std::string(kUnknownEncodingReport) +
                         "Parse error at line 1:\n(3)no element found\n"},
        // Elements read before the first byte that is not UTF-8 are not kept twice.
        DocumentCase{"UndeclaredShiftJisReadInTheSystemCodePage",
                     "<a><b>x</b><msg>ソ</msg></a>", "root tag(a(b\"x\" msg\"ソ\"))",
                     "  *** Parse error at line 1:\n   (4)not well-formed (invalid token)\n"}),
    CaseName<DocumentCase>);

INSTANTIATE_TEST_SUITE_P(
    Malformed, DocumentTree,
    testing::Values(
        DocumentCase{"MismatchedTagKeepsWhatCameBefore", Utf8Bytes(u8"<a><b>x</b><c>ソ</a>"),
                     "root tag(a(b\"x\" c\"ソ\"))",
                     "  *** Parse error at line 1:\n   (7)mismatched tag\n"},
        DocumentCase{"CutOffDocument", "<a>\n<b>\n<c>", "root tag(a(b(c)))",
                     "  *** Parse error at line 3:\n   (3)no element found\n"},
        DocumentCase{"NotXml", "hello", "root tag",
                     "  *** Parse error at line 1:\n   (2)syntax error\n"},
        DocumentCase{"TwoRoots", "<a/><b/>", "root tag(a)",
                     "  *** Parse error at line 1:\n   (9)junk after document element\n"},
        DocumentCase{"UndefinedEntity", "<a>&nothing;</a>", "root tag(a)",
                     "  *** Parse error at line 1:\n   (11)undefined entity\n"}),
    CaseName<DocumentCase>);

// Element names are folded to lower case, while attribute names and their order stay as written,
// and a 300-byte name is cut to 255. A backslash followed by n becomes a blank and a line break,
// but not when that backslash byte is the second half of ソ or 表. Text on both sides of a child
// joins with its blanks, so Hello and world end up two blanks apart.
INSTANTIATE_TEST_SUITE_P(
    Content, DocumentTree,
    testing::Values(
        DocumentCase{"ElementNamesFoldedAttributesKept", "<A Name=\"X\"><B/></A>",
                     "root tag(a[Name=X](b))", ""},
        DocumentCase{"AttributesInDocumentOrder", "<a z=\"1\" b=\"2\" m=\"3\"/>",
                     "root tag(a[z=1,b=2,m=3])", ""},
        // Built by appending: GCC 12 at -O3 takes "<" + std::string(...) for an overlapping copy.
        DocumentCase{"NameCutTo255Bytes", std::string("<").append(300, 'n').append("/>"),
                     std::string("root tag(").append(255, 'n').append(")"), ""},
        DocumentCase{"BackslashNIsALineBreak", "<m>one\\ntwo</m>", "root tag(m\"one \ntwo\")", ""},
        DocumentCase{"SecondHalfOfACharacterIsNoBackslash", Utf8Bytes(u8"<m>ソn表n</m>"),
                     "root tag(m\"ソn表n\")", ""},
        DocumentCase{"TextAroundAChildJoined", "<p>Hello <b>x</b> world</p>",
                     "root tag(p\"Hello  world\"(b\"x\"))", ""},
        DocumentCase{"LineBreaksBetweenElementsDropIndentationStays", "<a>\n  <b/>\n</a>",
                     "root tag(a\"  \"(b))", ""},
        DocumentCase{"CharacterReferences", "<a>&lt;&#x30BD;&gt;</a>", "root tag(a\"<ソ>\")", ""},
        DocumentCase{"CharacterShiftJisLacksReplaced", Utf8Bytes(u8"<a>x\U0001F600y</a>"),
                     "root tag(a\"x?y\")", ""}),
    CaseName<DocumentCase>);

// With nothing appended, Parse returns 0 and leaves the root's name and children as they were;
// with a null root it returns 0 even once a document is there.
TEST(DocumentTree, EmptyDocumentLeavesTheRootUntouched) {
  IconvCodePages converter;
  MyInternetClass2 loader(converter);
  MyXML root;
  EXPECT_EQ(loader.Parse(&root), 0);
  EXPECT_EQ(root.name(), "");
  EXPECT_EQ(root.ChildCount(), 0u);
  loader.AppendDocument("<a/>");
  EXPECT_EQ(loader.Parse(nullptr), 0);
}

TEST(DocumentTree, NestingBeyondTheLimitIsLeftOutWithItsText) {
  std::string document;
  // Each level opens d and gives it the text deep before the next level opens, going ten levels
  // past the limit; all are closed at the end.
  for (int level = 0; level < kMaxXmlDepth + 10; ++level) document += "<d>deep";
  for (int level = 0; level < kMaxXmlDepth + 10; ++level) document += "</d>";
  const ParsedDocument parsed = ParseDocument("<top>" + document + "<after/></top>");

  const MyXML* node = &parsed.root->ChildAt(0);  // top, at depth 1
  int depth = 1;
  while (node->ChildCount() > 0 && node->ChildAt(0).name() == "d") {
    node = &node->ChildAt(0);
    ++depth;
    EXPECT_EQ(node->text(), "deep");
  }
  // top counts as depth 1, so reaching kMaxXmlDepth means top plus kMaxXmlDepth − 1 levels of d,
  // and the deepest of them has no child.
  EXPECT_EQ(depth, kMaxXmlDepth);
  EXPECT_EQ(node->ChildCount(), 0u);
  // The parse goes on after the deep part, under the right parent.
  const MyXML& top = parsed.root->ChildAt(0);
  ASSERT_EQ(top.ChildCount(), 2u);
  EXPECT_EQ(top.ChildAt(1).name(), "after");
  EXPECT_EQ(parsed.errors, "XML: elements nested deeper than 64 levels are left out (line 1)\n");
}

TEST(DocumentTree, TextBeyondTheLimitIsCutBetweenCharacters) {
  // An odd number of ASCII bytes first, so that the limit falls inside a double-byte character.
  std::string text = "x";
  // Each ソ is three bytes here but two once converted. With the 65536-byte limit the report names,
  // the text kept is x plus 32767 characters, which is 65535 bytes; the next character would end
  // past the limit.
  for (std::size_t half = 0; half < kMaxXmlTextBytes; ++half) text += Utf8Bytes(u8"ソ");
  const ParsedDocument parsed = ParseDocument("<a>" + text + "</a><!-- -->");
  const std::string& kept = parsed.root->ChildAt(0).text();
  EXPECT_EQ(kept.size(), kMaxXmlTextBytes - 1);
  EXPECT_EQ(kept.substr(kept.size() - 2), "ソ");
  EXPECT_EQ(parsed.errors, "XML: element text beyond 65536 bytes is cut (line 1)\n");
}

TEST(DocumentTree, ExpandingEntitiesStopAtTheTreeSizeLimit) {
  // Each level holds ten of the one below: a few hundred bytes that expand to ten million
  // elements.
  std::string document = "<!DOCTYPE r [<!ENTITY e0 \"<x/>\">";
  for (int level = 1; level <= 7; ++level) {
    document += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int copy = 0; copy < 10; ++copy) document += "&e" + std::to_string(level - 1) + ";";
    document += "\">";
  }
  document += "]><r>&e7;</r>";
  const ParsedDocument parsed = ParseDocument(document);
  ASSERT_EQ(parsed.root->ChildCount(), 1u);
  const std::size_t elements = parsed.root->ChildAt(0).ChildCount();
  EXPECT_GT(elements, 1000u);
  // The tree stops short of kMaxXmlTreeBytes yet has kept over a thousand elements, so expansion
  // runs up to the limit rather than giving up early.
  EXPECT_LT(elements * sizeof(MyXML), kMaxXmlTreeBytes);
  EXPECT_EQ(parsed.errors,
            "XML: the tree grows past 16777216 bytes at line 1; the rest is left out\n");
}

class DocumentFile : public testing::Test {
 protected:
  // Each test writes into a folder named after itself, so no two tests share a file; binary mode
  // keeps the bytes exactly as given.
  std::string Write(const std::string& bytes) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "nimbet-xml-tests" / test->name();
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "message.xml";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  IconvCodePages converter_;
  // Declared after converter_, so the converter it is handed is built first.
  MyInternetClass2 loader_{converter_};
};

TEST_F(DocumentFile, MissingFileIsNotRead) {
  EXPECT_EQ(loader_.LoadFile("/nonexistent/message.xml"), 0);
  EXPECT_EQ(loader_.document(), "");
}

// The 250 bytes, the NUL and lost fill the first 255-byte chunk exactly, so kept begins the second
// chunk.
TEST_F(DocumentFile, ReadInChunksWhereANulByteEndsItsChunk) {
  // Chunks are 255 bytes: the NUL cuts "lost" off the first one; the second is whole.
  std::string bytes = std::string(250, 'a') + std::string("\0lost", 5) + "kept";
  EXPECT_EQ(loader_.LoadFile(Write(bytes)), 1);
  EXPECT_EQ(loader_.document(), std::string(250, 'a') + "kept");
}

TEST_F(DocumentFile, FilesAppendToTheDocument) {
  const std::string path = Write("<a/>");
  loader_.LoadFile(path);
  loader_.LoadFile(path);
  EXPECT_EQ(loader_.document(), "<a/><a/>");
  EXPECT_EQ(loader_.ClearText(), 0);
  EXPECT_EQ(loader_.document(), "");
}

// The file is one byte over kMaxXmlDocumentBytes: LoadFile returns 0, reports the path, and leaves
// the document appended earlier as it was.
TEST_F(DocumentFile, TooLargeFileIsRefused) {
  const std::string path = Write(std::string(kMaxXmlDocumentBytes + 1, ' '));
  loader_.AppendDocument("<a/>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(loader_.LoadFile(path), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "XML: \"" + path + "\" is larger than 1048576 bytes and was not read\n");
  EXPECT_EQ(loader_.document(), "<a/>");
}

// The tree is printed with each node's name in brackets, its attributes indented below it, and its
// text between dashed rules.
TEST_F(DocumentFile, ReadXmlDocumentBuildsAndPrintsTheTree) {
  const std::string path = Write("<nimbet><sequence name=\"s\">hi</sequence></nimbet>");
  MyXML root;
  testing::internal::CaptureStdout();
  ReadXmlDocument(path, root, converter_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[root tag]\n[nimbet]\n[sequence]\n  name = s\n"
            "---------------------------------------\nhi\n"
            "---------------------------------------\n");
  EXPECT_EQ(Outline(root), "root tag(nimbet(sequence[name=s]\"hi\"))");
}

TEST_F(DocumentFile, ReadXmlDocumentWithoutAFileLeavesAnEmptyRoot) {
  MyXML root;
  testing::internal::CaptureStdout();
  ReadXmlDocument("/nonexistent/message.xml", root, converter_);
  // With no file, the root keeps its empty name, printed as [], and gets no children.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[]\n");
  EXPECT_EQ(root.ChildCount(), 0u);
}

}  // namespace
