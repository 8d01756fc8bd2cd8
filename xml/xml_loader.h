// Reads an XML document into a MyXML tree with expat. MyInternetClass2 holds the document's bytes
// while it is loaded and receives the parser's callbacks; it borrows the root it builds under and
// the code-page converter, and lives only while a document is read.
//
// Everything it reads is untrusted: a malformed document gives a report on standard error and
// whatever tree was built before the fault; the sizes below bound what any document can make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/expat_passes.h"

class CodePageConverter;
class MyXML;

inline constexpr std::size_t kMaxXmlDocumentBytes = 1 << 20;  // a larger file is not read
inline constexpr std::int32_t kMaxXmlDepth = 64;  // deeper elements are left out, with their text
inline constexpr std::size_t kMaxXmlTextBytes = 64 << 10;  // one element's text; the rest is cut
// Names, attributes and texts of the whole tree, with a node's own size counted for each
// element: past it the parse stops. Entities can make a small document expand far.
inline constexpr std::size_t kMaxXmlTreeBytes = 16 << 20;

class MyInternetClass2 : private ExpatPassClient {
 public:
  explicit MyInternetClass2(CodePageConverter& converter) : converter_(converter) {}
  virtual ~MyInternetClass2() = default;
  MyInternetClass2(const MyInternetClass2&) = delete;
  MyInternetClass2& operator=(const MyInternetClass2&) = delete;

  // Empties the document; returns 0.
  int ClearText();

  // Appends the file's bytes to the document, read in chunks of 255 bytes of which a NUL byte
  // ends the rest. 1 on success; 0 when the file cannot be opened, or is larger than
  // kMaxXmlDocumentBytes (reported, and the document left as it was).
  int LoadFile(const std::string& path);

  // Appends bytes already in memory as they are; false, leaving the document as it was, when
  // the document would grow past kMaxXmlDocumentBytes.
  bool AppendDocument(std::string_view bytes);

  // Builds the tree under root, which is named "root tag". 0, touching nothing, when the document
  // is empty or root is null; otherwise 1, also when the document was malformed.
  //
  // A document whose encoding the parser cannot read (it declares Shift-JIS or EUC-JP, or its
  // bytes are not UTF-8) is converted to UTF-8 from that code page (the system's for
  // undeclared bytes) and parsed again from an empty tree.
  int Parse(MyXML* root);

  const std::string& document() const { return document_; }

 private:
  friend struct ExpatHandlers;

  void RegisterHandlers(XML_ParserStruct* parser) override;
  void BeginRetry() override;
  bool StoppedOnPurpose() const override { return stoppedBySize_; }
  void StartElement(const char* name, const char** attributes);
  void EndElement();
  void CharacterData(std::string_view utf8);
  bool Charge(std::size_t bytes);  // false, and the parse stopped, once the tree is too large
  void ReportOnce(bool& reported, const std::string& message);

  CodePageConverter& converter_;
  std::string document_;         // the file's bytes; their UTF-8 form after a retry
  MyXML* root_ = nullptr;        // the tree being built, while Parse runs
  MyXML* current_ = nullptr;     // receives new children and text while a pass runs
  std::int32_t depth_ = 0;       // nesting of the open elements in the running pass
  std::int32_t nodeDepth_ = 0;   // how many of them got a node: current_'s depth below the root
  // Per parse: what the bounds have cost so far, and which of them were reported.
  XML_ParserStruct* parser_ = nullptr;
  std::size_t treeBytes_ = 0;
  bool stoppedBySize_ = false;
  bool reportedDepth_ = false;
  bool reportedText_ = false;
};

// The start-up sequence for "message.xml" and the like: load the file (a missing file leaves the
// root empty and unnamed), parse it under root and print the tree on standard output.
void ReadXmlDocument(const std::string& path, MyXML& root, CodePageConverter& converter);
