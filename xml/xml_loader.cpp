#include "xml/xml_loader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include "xml/code_pages.h"
#include "xml/shift_jis.h"
#include "xml/xml_tree.h"

namespace {

constexpr std::size_t kNameLimit = 255;   // element names are cut to this many bytes
constexpr std::size_t kReadChunk = 255;

std::string FoldedName(const char* name) {
  std::string folded;
  for (; *name != '\0' && folded.size() < kNameLimit; ++name) {
    const char byte = *name;
    folded.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte);
  }
  return folded;
}

// Texts write a line break as backslash and n; it becomes a space and a line feed, the same
// length. The second half of a double-byte character is never taken for a backslash.
void ReplaceEscapedLineBreaks(std::string& text) {
  for (std::size_t index = 0; index + 1 < text.size();
       index += ShiftJisCharacterLength(text, index)) {
    if (text[index] == '\\' && text[index + 1] == 'n') {
      text[index] = ' ';
      text[index + 1] = '\n';
    }
  }
}

// The longest start of text of at most limit bytes that ends between two characters.
std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t next = length + ShiftJisCharacterLength(text, length);
    if (next > limit) break;
    length = next;
  }
  return length;
}

// Whether the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing past
// U+10FFFF.
bool IsUtf8(std::string_view bytes) {
  std::size_t index = 0;
  while (index < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[index]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - index < length) return false;
    for (std::size_t offset = 1; offset < length; ++offset) {
      const auto byte = static_cast<unsigned char>(bytes[index + offset]);
      if (byte < (offset == 1 ? low : 0x80) || byte > (offset == 1 ? high : 0xBF)) return false;
    }
    index += length;
  }
  return true;
}

// Where the first pass failed because of how the bytes are encoded, reading them through a code
// page can help; a document malformed in itself would only be read again in the wrong one.
bool EncodingFailed(XML_Error error, std::string_view document) {
  return error == XML_ERROR_UNKNOWN_ENCODING || !IsUtf8(document);
}

// The parser calls this for an encoding name it does not know. The code page is only recorded:
// declining to describe the encoding stops the first pass, and the retry converts the document.
int XMLCALL RecordUnknownEncoding(void* codePage, const XML_Char* name, XML_Encoding*) {
  const std::string folded = FoldedName(name);
  *static_cast<int*>(codePage) = folded == "shift-jis" ? kShiftJisCodePage
                                 : folded == "euc-jp"  ? kEucJpCodePage
                                                       : -1;
  return XML_STATUS_OK;
}

using ParserHandle = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

void ReportParseError(XML_Parser parser, const char* format) {
  const XML_Error error = XML_GetErrorCode(parser);
  std::fprintf(stderr, format, static_cast<int>(XML_GetCurrentLineNumber(parser)),
               static_cast<int>(error), XML_ErrorString(error));
}

}  // namespace

struct ExpatHandlers {
  static void XMLCALL Start(void* loader, const XML_Char* name, const XML_Char** attributes) {
    static_cast<MyInternetClass2*>(loader)->StartElement(name, attributes);
  }
  static void XMLCALL End(void* loader, const XML_Char*) {
    static_cast<MyInternetClass2*>(loader)->EndElement();
  }
  static void XMLCALL Text(void* loader, const XML_Char* bytes, int length) {
    static_cast<MyInternetClass2*>(loader)->CharacterData(
        std::string_view(bytes, static_cast<std::size_t>(length)));
  }
  static void Register(XML_Parser parser, MyInternetClass2* loader) {
    XML_SetUserData(parser, loader);
    XML_SetElementHandler(parser, Start, End);
    XML_SetCharacterDataHandler(parser, Text);
  }
};

int MyInternetClass2::ClearText() {
  document_.clear();
  return 0;
}

int MyInternetClass2::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  std::string bytes;
  std::array<char, kReadChunk> chunk{};
  while ((file.read(chunk.data(), chunk.size()) || file.gcount() > 0) &&
         bytes.size() <= kMaxXmlDocumentBytes) {
    const std::string_view read(chunk.data(), static_cast<std::size_t>(file.gcount()));
    bytes.append(read.substr(0, read.find('\0')));
  }
  if (!AppendDocument(bytes)) {
    std::fprintf(stderr, "XML: \"%s\" is larger than %zu bytes and was not read\n",
                 path.c_str(), kMaxXmlDocumentBytes);
    return 0;
  }
  return 1;
}

bool MyInternetClass2::AppendDocument(std::string_view bytes) {
  if (document_.size() > kMaxXmlDocumentBytes ||
      bytes.size() > kMaxXmlDocumentBytes - document_.size()) {
    return false;
  }
  document_.append(bytes);
  return true;
}

int MyInternetClass2::Parse(MyXML* root) {
  if (document_.empty() || root == nullptr) return 0;
  root->SetName("root tag");
  treeBytes_ = 0;
  stoppedBySize_ = reportedDepth_ = reportedText_ = false;

  ParserHandle parser(XML_ParserCreate(nullptr), &XML_ParserFree);
  if (!parser) {
    std::fprintf(stderr, "XML: no memory for the parser\n");
    return 1;
  }
  int codePage = kSystemCodePage;
  XML_SetUnknownEncodingHandler(parser.get(), RecordUnknownEncoding, &codePage);
  current_ = root;
  if (!RunPass(parser.get()) && !stoppedBySize_) {
    ReportParseError(parser.get(), "  *** Parse error at line %d:\n   (%d)%s\n");
    if (EncodingFailed(XML_GetErrorCode(parser.get()), document_)) {
      document_ = converter_.CodePageToUtf8(codePage, document_);
      // The declaration's encoding is ignored from now on: the document is UTF-8.
      XML_ParserReset(parser.get(), "UTF-8");
      XML_SetEncoding(parser.get(), "UTF-8");
      root->ClearContent();
      current_ = root;
      if (!RunPass(parser.get()) && !stoppedBySize_) {
        ReportParseError(parser.get(), "Parse error at line %d:\n(%d)%s\n");
      }
    }
  }
  current_ = root;
  return 1;
}

bool MyInternetClass2::RunPass(XML_ParserStruct* parser) {
  ExpatHandlers::Register(parser, this);
  parser_ = parser;
  depth_ = nodeDepth_ = 0;
  // The document is at most a few times kMaxXmlDocumentBytes after conversion: it fits an int.
  const bool parsed = XML_Parse(parser, document_.data(), static_cast<int>(document_.size()),
                                XML_TRUE) == XML_STATUS_OK;
  parser_ = nullptr;
  return parsed;
}

void MyInternetClass2::StartElement(const char* name, const char** attributes) {
  if (++depth_ > kMaxXmlDepth) {
    ReportOnce(reportedDepth_, "elements nested deeper than " + std::to_string(kMaxXmlDepth) +
                                   " levels are left out");
    return;
  }
  std::string folded = FoldedName(name);
  std::size_t cost = sizeof(MyXML) + folded.size();
  for (const char** pair = attributes; pair[0] != nullptr; pair += 2) {
    cost += sizeof(Attribute) + std::char_traits<char>::length(pair[0]) +
            std::char_traits<char>::length(pair[1]);
  }
  if (!Charge(cost)) return;
  ++nodeDepth_;
  MyXML& node = current_->AppendChild();
  node.SetName(std::move(folded));
  for (const char** pair = attributes; pair[0] != nullptr; pair += 2) {
    node.AppendAttribute(pair[0], pair[1]);
  }
  current_ = &node;
}

void MyInternetClass2::EndElement() {
  // Only an element that got a node moves back up; one that was left out has none.
  if (depth_-- != nodeDepth_) return;
  --nodeDepth_;
  current_ = current_->mutableParent();
}

void MyInternetClass2::CharacterData(std::string_view utf8) {
  if (depth_ != nodeDepth_) return;  // inside an element that was left out
  // Every line break between elements comes as a chunk of its own; single spaces likewise.
  if (utf8 == "\n" || utf8 == " ") return;
  const std::size_t room = kMaxXmlTextBytes - std::min(kMaxXmlTextBytes, current_->text().size());
  std::string text = room == 0 ? std::string() : converter_.Utf8ToShiftJis(utf8);
  ReplaceEscapedLineBreaks(text);
  if (room == 0 || text.size() > room) {
    text.resize(WholeCharacters(text, room));
    ReportOnce(reportedText_,
               "element text beyond " + std::to_string(kMaxXmlTextBytes) + " bytes is cut");
  }
  if (!Charge(text.size())) return;
  current_->AppendText(text);
}

bool MyInternetClass2::Charge(std::size_t bytes) {
  if (stoppedBySize_) return false;
  if (bytes <= kMaxXmlTreeBytes - treeBytes_) {
    treeBytes_ += bytes;
    return true;
  }
  stoppedBySize_ = true;
  std::fprintf(stderr, "XML: the tree grows past %zu bytes at line %d; the rest is left out\n",
               kMaxXmlTreeBytes, static_cast<int>(XML_GetCurrentLineNumber(parser_)));
  XML_StopParser(parser_, XML_FALSE);
  return false;
}

void MyInternetClass2::ReportOnce(bool& reported, const std::string& message) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "XML: %s (line %d)\n", message.c_str(),
               static_cast<int>(XML_GetCurrentLineNumber(parser_)));
}

void ReadXmlDocument(const std::string& path, MyXML& root, CodePageConverter& converter) {
  MyInternetClass2 loader(converter);
  loader.ClearText();
  loader.LoadFile(path);
  loader.Parse(&root);
  root.Dump();
}
