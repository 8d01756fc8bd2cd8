// Parsing one document with expat in up to two passes, shared by the XML tree loader and the feed
// parser: a document whose encoding expat cannot read (declared Shift-JIS or EUC-JP under one of
// the names encoding_names.h knows, or bytes that are not UTF-8) is converted to UTF-8 from that
// code page and parsed again. The helpers borrow the document and the pass client only for the
// call.
#pragma once

#include <string>
#include <string_view>

class CodePageConverter;
struct XML_ParserStruct;

// What a parse needs from the object that receives the parser's callbacks.
class ExpatPassClient {
 public:
  virtual ~ExpatPassClient() = default;
  // Sets user data and handlers on the parser; called before each pass.
  virtual void RegisterHandlers(XML_ParserStruct* parser) = 0;
  // The first pass failed on the encoding: forget what it built, the document is read again.
  virtual void BeginRetry() = 0;
  // The client stopped the parser itself (a size bound): not a parse error to report.
  virtual bool StoppedOnPurpose() const = 0;
};

// Parses the whole document, retrying once as described above. A failed first pass is reported
// on standard error with firstFailureFormat (line, error number, error text), a failed second
// pass with "Parse error at line %d:\n(%d)%s\n". The document becomes its UTF-8 form on a retry.
// True when a pass read the document to its end without error.
bool ParseWithEncodingRetry(std::string& document, CodePageConverter& converter,
                            ExpatPassClient& client, const char* firstFailureFormat);

// Element names as both parsers compare them: ASCII letters folded to lower case, cut to 255
// bytes.
std::string FoldedElementName(const char* name);

// Texts write a line break as backslash and n; it becomes a space and a line feed, the same
// length. The second half of a Shift-JIS character is never taken for a backslash.
void ReplaceEscapedLineBreaks(std::string& text);

// The longest start of Shift-JIS text of at most limit bytes that ends between two characters.
std::size_t WholeCharacters(std::string_view text, std::size_t limit);
