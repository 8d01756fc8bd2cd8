#include "tools/nimbet_scene/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "tests/unit/tools/json_text.h"

namespace {

// Runs a writing function on a fresh writer and returns the text. As a plain function pointer, it
// takes only lambdas without captures.
std::string Written(void (*write)(JsonWriter&)) {
  std::ostringstream out;
  JsonWriter json(out);
  write(json);
  return out.str();
}

TEST(JsonWriter, NumbersInShortestFormAndNonFiniteAsNull) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {90.00020599365234, "90.00020599365234"},
      {1e300, "1e+300"},
      {-0.0, "-0"},
      {3.0, "3"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    JsonWriter(out).Number(c.value);
    EXPECT_EQ(out.str(), c.text) << c.value;
  }
  std::ostringstream single;
  JsonWriter(single).Number(0.1f);  // single-precision fields print as what they hold
  EXPECT_EQ(single.str(), "0.1");
}

TEST(JsonWriter, NumbersReadBackExactly) {
  // Values near the double limits and values with no short decimal form.
  const double values[] = {1.0 / 3.0,
                           2.0 / 3.0 * 1e-300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           -123456.789e10,
                           static_cast<double>(37.84f)};
  for (const double value : values) {
    std::ostringstream out;
    JsonWriter(out).Number(value);
    const auto parsed = JsonText::Parse(out.str());
    ASSERT_TRUE(parsed) << out.str();
    // Exact equality: the written text must read back to the very same double.
    EXPECT_EQ(parsed->number, value) << out.str();
  }
}

TEST(JsonWriter, StringsKeepEveryByte) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // Each high byte gets its own escape, so Shift-JIS text survives byte for byte. Its 0x5C trail
  // byte is escaped as a backslash.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nbreak\r\t", "\"line\\nbreak\\r\\t\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"\x82\xa0\x83\x5c", "\"\\u0082\\u00a0\\u0083\\\\\""},  // Shift-JIS, 0x5C a trail byte
      {std::string("nul\0byte", 8), "\"nul\\u0000byte\""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    JsonWriter(out).String(c.bytes);
    EXPECT_EQ(out.str(), c.text);
    const auto parsed = JsonText::Parse(out.str());
    ASSERT_TRUE(parsed) << out.str();
    // Reading back must give the original bytes, NUL included.
    EXPECT_EQ(parsed->text, c.bytes);
  }
}

TEST(JsonWriter, NestedContainersFormOneDocument) {
  const std::string text = Written([](JsonWriter& json) {
    json.BeginObject();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.Key("rows");
    json.BeginArray();
    for (int row = 0; row < 2; ++row) {
      json.BeginInlineObject();
      json.Key("xy");
      json.BeginArray();  // inside an inline container: inline too
      json.Integer(row);
      json.Number(0.5);
      json.EndArray();
      json.Key("none");
      json.Null();
      json.EndObject();
    }
    json.EndArray();
    json.Key("flag");
    json.Bool(false);
    json.EndObject();
    json.Finish();
  });
  // A block container puts each member on its own line, two spaces deeper, and an empty one is
  // written as []. An inline object keeps its members on one line, separated by ", ". The document
  // ends with a newline.
  EXPECT_EQ(text,
            "{\n"
            "  \"empty\": [],\n"
            "  \"rows\": [\n"
            "    {\"xy\": [0, 0.5], \"none\": null},\n"
            "    {\"xy\": [1, 0.5], \"none\": null}\n"
            "  ],\n"
            "  \"flag\": false\n"
            "}\n");
  const auto parsed = JsonText::Parse(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["rows"][1]["xy"].Numbers(), (std::vector<double>{1, 0.5}));
}

}  // namespace
