/*
 * Loads a file's bytes into document_, then lets ParseWithEncodingRetry drive expat over them with
 * this object as the pass client, so the ExpatHandlers callbacks build MyXML nodes under the root.
 * depth_ counts every open element and nodeDepth_ only those that got a node, so end tags and text
 * inside left-out elements are ignored. Charge stops the parser once the tree would outgrow
 * kMaxXmlTreeBytes.
 */
#include "xml/xml_loader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include "xml/code_pages.h"
#include "xml/expat_passes.h"
#include "xml/xml_tree.h"

namespace {

// A NUL byte cuts only the rest of the chunk it falls in; reading goes on with the next chunk.
constexpr std::size_t kReadChunk = 255;

}  // namespace

// expat hands back the user data set in Register, which is the loader; each callback casts it and
// forwards to the private handler.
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
  // A short last chunk still has gcount above zero. Reading also stops once more than
  // kMaxXmlDocumentBytes have gathered, so at most one chunk past the limit is held before
  // AppendDocument refuses it.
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
  // The first test keeps the subtraction from wrapping; with 1,000,000 bytes held, 48,576 more
  // still fit and 48,577 do not.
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
  root_ = root;
  treeBytes_ = 0;
  stoppedBySize_ = reportedDepth_ = reportedText_ = false;
  ParseWithEncodingRetry(document_, converter_, *this, "  *** Parse error at line %d:\n   (%d)%s\n");
  current_ = root;
  parser_ = nullptr;
  return 1;
}

void MyInternetClass2::RegisterHandlers(XML_ParserStruct* parser) {
  ExpatHandlers::Register(parser, this);
  parser_ = parser;
  current_ = root_;
  depth_ = nodeDepth_ = 0;
}

void MyInternetClass2::BeginRetry() { root_->ClearContent(); }

void MyInternetClass2::StartElement(const char* name, const char** attributes) {
  // depth_ grows even for an element that is left out, so its end tag can still be matched; its
  // children are left out too, because nodeDepth_ stays behind.
  if (++depth_ > kMaxXmlDepth) {
    ReportOnce(reportedDepth_, "elements nested deeper than " + std::to_string(kMaxXmlDepth) +
                                   " levels are left out");
    return;
  }
  std::string folded = FoldedElementName(name);
  // The node's size, the folded name, and each attribute's size with both strings; it is charged
  // before anything is built, so a refused element adds nothing.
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
  // What the element may still take of kMaxXmlTextBytes; the min keeps it at zero rather than
  // wrapping.
  const std::size_t room = kMaxXmlTextBytes - std::min(kMaxXmlTextBytes, current_->text().size());
  std::string text = room == 0 ? std::string() : converter_.Utf8ToShiftJis(utf8);
  ReplaceEscapedLineBreaks(text);
  // The cut counts Shift-JIS bytes and ends between characters: with room 6 and five single bytes
  // before a double-byte character, 5 bytes stay.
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
  // A non-resumable stop makes the pass fail; StoppedOnPurpose then keeps it from being reported
  // or retried.
  XML_StopParser(parser_, XML_FALSE);
  return false;
}

void MyInternetClass2::ReportOnce(bool& reported, const std::string& message) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "XML: %s (line %d)\n", message.c_str(),
               static_cast<int>(XML_GetCurrentLineNumber(parser_)));
}

// Return values are not checked: a missing file leaves the document empty, Parse returns without
// naming the root, and the root is still dumped.
void ReadXmlDocument(const std::string& path, MyXML& root, CodePageConverter& converter) {
  MyInternetClass2 loader(converter);
  loader.ClearText();
  loader.LoadFile(path);
  loader.Parse(&root);
  root.Dump();
}
