// Feeds arbitrary bytes to the XML loader as a document and checks what any tree it builds
// promises: depth, name and text sizes within their bounds, names folded to lower case, and
// every child linked back to its parent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "xml/code_pages_iconv.h"
#include "xml/xml_loader.h"
#include "xml/xml_tree.h"

namespace {

void Check(const MyXML& node, std::int32_t depth) {
  if (depth > kMaxXmlDepth || node.name().size() > 255 || node.text().size() > kMaxXmlTextBytes) {
    __builtin_trap();
  }
  for (const char byte : node.name()) {
    if (byte >= 'A' && byte <= 'Z') __builtin_trap();
  }
  for (std::size_t index = 0; index < node.ChildCount(); ++index) {
    if (node.ChildAt(index).parent() != &node) __builtin_trap();
    Check(node.ChildAt(index), depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static IconvCodePages converter;
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  MyInternetClass2 loader(converter);
  if (!loader.AppendDocument(std::string_view(reinterpret_cast<const char*>(bytes), size))) {
    return 0;
  }
  MyXML root;
  loader.Parse(&root);
  Check(root, 0);
  if (const MyXML* nimbet = root.FindNode("nimbet")) nimbet->GetAttribute("name");
  root.Dump(nowhere);
  return 0;
}
