/*
 * Checks which text may be opened as a web link and which dropped text names a feed URL.
 * AcceptedWebLink gives back the trimmed URL, or nothing. The refused cases cover local paths,
 * other schemes, relative forms and an empty host. They also cover any quote, space, backslash,
 * control byte or non-ASCII byte.
 */
#include "feed/feed_links.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/case_name.h"

namespace {

struct LinkCase {
  std::string name;
  std::string text;
  std::string accepted;  // empty when the text must be refused
};

class WebLink : public testing::TestWithParam<LinkCase> {};

TEST_P(WebLink, OpensOnlyAbsoluteWebUrls) {
  const LinkCase& test = GetParam();
  EXPECT_EQ(AcceptedWebLink(test.text).value_or(""), test.accepted);
}

// Only http and https, in any case and with a non-empty host, are accepted; a port alone is no
// host.
INSTANTIATE_TEST_SUITE_P(
    Links, WebLink,
    testing::Values(
        LinkCase{"Http", "http://example.com/news?id=3#top", "http://example.com/news?id=3#top"},
        LinkCase{"HttpsWithPort", "https://example.com:8443/", "https://example.com:8443/"},
        LinkCase{"SchemeInCapitals", "HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
        LinkCase{"SurroundingBlanksTrimmed", "\n   http://a.jp/x \n", "http://a.jp/x"},
        LinkCase{"File", "file:///C:/Windows/System32/calc.exe", ""},
        LinkCase{"UncPath", "\\\\server\\share\\run.exe", ""},
        LinkCase{"WindowsPath", "C:\\Windows\\notepad.exe", ""},
        LinkCase{"Executable", "calc.exe", ""},
        LinkCase{"Javascript", "javascript:alert(1)", ""},
        LinkCase{"Relative", "/news/1.html", ""},
        LinkCase{"SchemeRelative", "//example.com/", ""},
        LinkCase{"Ftp", "ftp://example.com/", ""},
        LinkCase{"NoHost", "http:///etc/passwd", ""},
        LinkCase{"OnlyAPort", "http://:80/", ""},
        LinkCase{"BackslashAfterScheme", "http:\\\\server\\share", ""},
        LinkCase{"BackslashInside", "http://example.com\\..\\x", ""},
        LinkCase{"QuoteToBreakOutOfArguments", "http://a/\" --arg", ""},
        LinkCase{"SpaceInside", "http://a/b c", ""},
        LinkCase{"ControlByte", "http://a/\x01", ""},
        LinkCase{"NonAscii", "http://a/\x83\x5C", ""},
        LinkCase{"Empty", "", ""}),
    CaseName<LinkCase>);

// Only the first line is taken, trimmed, and it must itself be a web URL, so a Windows path is
// refused.
TEST(DroppedFeedUrl, TakesTheFirstLineOfADroppedUrlAndTitle) {
  EXPECT_EQ(DroppedFeedUrl("http://127.0.0.1:8000/feed.xml\r\nMy feed").value_or(""),
            "http://127.0.0.1:8000/feed.xml");
  EXPECT_EQ(DroppedFeedUrl("  https://a/rss\n").value_or(""), "https://a/rss");
  EXPECT_FALSE(DroppedFeedUrl("just some words").has_value());
  EXPECT_FALSE(DroppedFeedUrl("C:\\feeds\\local.xml").has_value());
}

}  // namespace
