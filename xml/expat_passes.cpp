#include "xml/expat_passes.h"

#include <expat.h>

#include <cstdio>
#include <memory>

#include "xml/ascii_case.h"
#include "xml/code_pages.h"
#include "xml/encoding_names.h"
#include "xml/shift_jis.h"

namespace {

constexpr std::size_t kNameLimit = 255;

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
  *static_cast<int*>(codePage) = CodePageOfEncodingName(name);
  return XML_STATUS_OK;
}

void ReportParseError(XML_Parser parser, const char* format) {
  const XML_Error error = XML_GetErrorCode(parser);
  std::fprintf(stderr, format, static_cast<int>(XML_GetCurrentLineNumber(parser)),
               static_cast<int>(error), XML_ErrorString(error));
}

bool RunPass(XML_Parser parser, const std::string& document, ExpatPassClient& client) {
  client.RegisterHandlers(parser);
  // Callers bound the document to a few MB, so its size fits an int.
  return XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) ==
         XML_STATUS_OK;
}

}  // namespace

bool ParseWithEncodingRetry(std::string& document, CodePageConverter& converter,
                            ExpatPassClient& client, const char* firstFailureFormat) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate(nullptr), &XML_ParserFree);
  if (!parser) {
    std::fprintf(stderr, "XML: no memory for the parser\n");
    return false;
  }
  int codePage = kSystemCodePage;
  XML_SetUnknownEncodingHandler(parser.get(), RecordUnknownEncoding, &codePage);
  if (RunPass(parser.get(), document, client)) return true;
  if (client.StoppedOnPurpose()) return false;
  ReportParseError(parser.get(), firstFailureFormat);
  if (!EncodingFailed(XML_GetErrorCode(parser.get()), document)) return false;

  document = converter.CodePageToUtf8(codePage, document);
  // The declaration's encoding is ignored from now on: the document is UTF-8.
  XML_ParserReset(parser.get(), "UTF-8");
  XML_SetEncoding(parser.get(), "UTF-8");
  client.BeginRetry();
  if (RunPass(parser.get(), document, client)) return true;
  if (!client.StoppedOnPurpose()) {
    ReportParseError(parser.get(), "Parse error at line %d:\n(%d)%s\n");
  }
  return false;
}

std::string FoldedElementName(const char* name) {
  std::string folded;
  for (; *name != '\0' && folded.size() < kNameLimit; ++name) {
    folded.push_back(AsciiLower(*name));
  }
  return folded;
}

void ReplaceEscapedLineBreaks(std::string& text) {
  for (std::size_t index = 0; index + 1 < text.size();
       index += ShiftJisCharacterLength(text, index)) {
    if (text[index] == '\\' && text[index + 1] == 'n') {
      text[index] = ' ';
      text[index + 1] = '\n';
    }
  }
}

std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t next = length + ShiftJisCharacterLength(text, length);
    if (next > limit) break;
    length = next;
  }
  return length;
}
