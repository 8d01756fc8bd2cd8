/*
 * Builds the behaviour script as UTF-8 XML by string concatenation: a sequence element for each
 * script sequence, with its name, optional pick, start and end frames and its entries, then a
 * randomaction list of choices. Attribute values and message texts go through EscapeXml.
 */
#include "tools/make_character/message_script.h"

#include "xml/code_pages.h"

namespace {

// Text and attribute values as XML: the characters markup would take escaped.
std::string EscapeXml(const std::string& text) {
  std::string escaped;
  for (const char byte : text) {
    switch (byte) {
      // Escaping byte by byte suits UTF-8: these characters are ASCII, and their bytes never occur
      // inside a multi-byte sequence.
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += byte;
    }
  }
  return escaped;
}

std::string Attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + EscapeXml(value) + "\"";
}

std::string Element(const std::string& name, const std::string& attributes,
                    const std::u8string& text) {
  return "<" + name + attributes + ">" + EscapeXml(Utf8Bytes(text)) + "</" + name + ">";
}

void WriteEntry(std::string& out, const ScriptEntry& entry) {
  // A time of zero or less writes no frame attribute.
  const std::string time =
      entry.tenths > 0 ? Attribute("frame", std::to_string(entry.tenths)) : std::string();
  if (entry.choices.empty()) {
    out += "    " + Element("message", time, entry.text) + "\n";
    return;
  }
  // The program takes a "random" entry's own display time from the entry it picks.
  out += "    <random>\n";
  // Every choice carries the same frame attribute, so the time holds whichever one is picked.
  for (const std::u8string& choice : entry.choices) {
    out += "      " + Element("message", time, choice) + "\n";
  }
  out += "    </random>\n";
}

}  // namespace

std::string WriteMessageScript(const MessageScript& script) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nimbet>\n";
  for (const ScriptSequence& sequence : script.sequences) {
    out += "  <sequence" + Attribute("name", sequence.name);
    if (!sequence.pick.empty()) out += Attribute("pick", sequence.pick);
    out += Attribute("start", std::to_string(sequence.start)) +
           Attribute("end", std::to_string(sequence.end)) + ">\n";
    for (const ScriptEntry& entry : sequence.entries) WriteEntry(out, entry);
    out += "  </sequence>\n";
  }
  out += "  <randomaction>\n";
  for (const std::string& choice : script.randomChoices) {
    // Empty choices are kept as bare elements; in the default script, 10 of the 12 are empty,
    // which makes a scripted moment the rarer outcome.
    out += choice.empty() ? "    <choice/>\n" : "    <choice" + Attribute("name", choice) + "/>\n";
  }
  out += "  </randomaction>\n</nimbet>\n";
  return out;
}
