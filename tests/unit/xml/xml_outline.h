// Parsing a document held in memory for the tests, and a one-line outline of a tree to compare
// whole trees in tables: name[attribute=value,...]"text"(children...).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "xml/code_pages_iconv.h"
#include "xml/xml_loader.h"
#include "xml/xml_tree.h"

inline std::string Outline(const MyXML& node) {
  std::string outline = node.name();
  if (!node.attributes().empty()) {
    outline += '[';
    for (const Attribute& attribute : node.attributes()) {
      if (outline.back() != '[') outline += ',';
      outline += attribute.name + "=" + attribute.value;
    }
    outline += ']';
  }
  if (!node.text().empty()) outline += "\"" + node.text() + "\"";
  if (node.ChildCount() > 0) {
    outline += '(';
    for (std::size_t index = 0; index < node.ChildCount(); ++index) {
      if (index > 0) outline += ' ';
      outline += Outline(node.ChildAt(index));
    }
    outline += ')';
  }
  return outline;
}

struct ParsedDocument {
  std::unique_ptr<MyXML> root = std::make_unique<MyXML>();
  int result = 0;
  std::string errors;  // what the loader wrote on standard error
};

// systemCodePage is what the converter takes code page 0 for.
inline ParsedDocument ParseDocument(std::string_view document,
                                    int systemCodePage = kShiftJisCodePage) {
  IconvCodePages converter(systemCodePage);
  MyInternetClass2 loader(converter);
  EXPECT_TRUE(loader.AppendDocument(document));
  ParsedDocument parsed;
  testing::internal::CaptureStderr();
  parsed.result = loader.Parse(parsed.root.get());
  parsed.errors = testing::internal::GetCapturedStderr();
  return parsed;
}
