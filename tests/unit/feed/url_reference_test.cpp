/*
 * Checks ResolveReference, which joins a reference to a base URL and removes dot segments from the
 * result. The cases cover the standard normal and abnormal examples and the forms servers put in a
 * redirect's Location. A failure message shows the reference and the base.
 */
#include "feed/url_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/case_name.h"

namespace {

// The reference, resolved against the base, must give resolved exactly.
struct ReferenceCase {
  std::string name;
  std::string base;
  std::string reference;
  std::string resolved;
};

class UrlReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(UrlReference, ResolvesAgainstTheBase) {
  const ReferenceCase& test = GetParam();
  EXPECT_EQ(ResolveReference(test.base, test.reference), test.resolved)
      << test.reference << " against " << test.base;
}

// The examples of RFC 3986 section 5.4, all against one base; each case is named after its
// reference, spelt out.
ReferenceCase Example(std::string reference, std::string resolved) {
  // Test names may hold only letters, digits and underscores, so each punctuation byte is spelt
  // out: "../g" becomes DotDotSlashg. An empty reference would give an empty name, so it is called
  // Empty.
  std::string name = reference.empty() ? "Empty" : "";
  for (const char byte : reference) {
    switch (byte) {
      case '.': name += "Dot"; break;
      case '/': name += "Slash"; break;
      case ':': name += "Colon"; break;
      case ';': name += "Semicolon"; break;
      case '=': name += "Equals"; break;
      case '?': name += "Query"; break;
      case '#': name += "Fragment"; break;
      default: name += byte;
    }
  }
  return {name, "http://a/b/c/d;p?q", std::move(reference), std::move(resolved)};
}

INSTANTIATE_TEST_SUITE_P(
    NormalExamples, UrlReference,
    testing::Values(
        Example("g:h", "g:h"), Example("g", "http://a/b/c/g"), Example("./g", "http://a/b/c/g"),
        Example("g/", "http://a/b/c/g/"), Example("/g", "http://a/g"), Example("//g", "http://g"),
        Example("?y", "http://a/b/c/d;p?y"), Example("g?y", "http://a/b/c/g?y"),
        Example("#s", "http://a/b/c/d;p?q#s"), Example("g#s", "http://a/b/c/g#s"),
        Example("g?y#s", "http://a/b/c/g?y#s"), Example(";x", "http://a/b/c/;x"),
        Example("g;x", "http://a/b/c/g;x"), Example("g;x?y#s", "http://a/b/c/g;x?y#s"),
        Example("", "http://a/b/c/d;p?q"), Example(".", "http://a/b/c/"),
        Example("./", "http://a/b/c/"), Example("..", "http://a/b/"),
        Example("../", "http://a/b/"), Example("../g", "http://a/b/g"),
        Example("../..", "http://a/"), Example("../../", "http://a/"),
        Example("../../g", "http://a/g")),
    CaseName<ReferenceCase>);

INSTANTIATE_TEST_SUITE_P(
    AbnormalExamples, UrlReference,
    testing::Values(
        Example("../../../g", "http://a/g"), Example("../../../../g", "http://a/g"),
        Example("/./g", "http://a/g"), Example("/../g", "http://a/g"),
        Example("g.", "http://a/b/c/g."), Example(".g", "http://a/b/c/.g"),
        Example("g..", "http://a/b/c/g.."), Example("..g", "http://a/b/c/..g"),
        Example("./../g", "http://a/b/g"), Example("./g/.", "http://a/b/c/g/"),
        Example("g/./h", "http://a/b/c/g/h"), Example("g/../h", "http://a/b/c/h"),
        Example("g;x=1/./y", "http://a/b/c/g;x=1/y"), Example("g;x=1/../y", "http://a/b/c/y"),
        Example("g?y/./x", "http://a/b/c/g?y/./x"), Example("g?y/../x", "http://a/b/c/g?y/../x"),
        Example("g#s/./x", "http://a/b/c/g#s/./x"), Example("g#s/../x", "http://a/b/c/g#s/../x"),
        // A reference with a scheme stands on its own, even the base's scheme.
        Example("http:g", "http:g")),
    CaseName<ReferenceCase>);

// What servers write in the Location of a redirect.
INSTANTIATE_TEST_SUITE_P(
    Redirects, UrlReference,
    testing::Values(
        ReferenceCase{"AbsoluteUrl", "http://127.0.0.1:8080/old", "https://example.com/rss",
                      "https://example.com/rss"},
        ReferenceCase{"AbsolutePathKeepsHostAndPort", "http://127.0.0.1:8080/news/old.xml",
                      "/feed.xml", "http://127.0.0.1:8080/feed.xml"},
        ReferenceCase{"RelativePathBesideTheOldOne", "http://127.0.0.1:8080/news/old.xml?x=1",
                      "feed.xml", "http://127.0.0.1:8080/news/feed.xml"},
        ReferenceCase{"NetworkPathKeepsTheScheme", "https://example.com/old",
                      "//cdn.example.com:8443/feed.xml", "https://cdn.example.com:8443/feed.xml"},
        ReferenceCase{"BaseWithoutAPath", "http://example.com", "feed.xml",
                      "http://example.com/feed.xml"},
        ReferenceCase{"QueryOnAPathlessBase", "http://example.com", "?page=2",
                      "http://example.com?page=2"},
        ReferenceCase{"EmptyQueryIsKept", "http://a/b?q", "c?", "http://a/c?"},
        ReferenceCase{"BaseFragmentDropped", "http://a/b#top", "", "http://a/b"},
        ReferenceCase{"UserAndPortKept", "http://user@a:81/x/y", "../z", "http://user@a:81/z"},
        ReferenceCase{"DotSegmentsAboveTheRoot", "http://a/b", "/../../feed.xml",
                      "http://a/feed.xml"},
        ReferenceCase{"DotSegmentsOfAnAbsoluteUrl", "http://a/b", "http://c/x/../y/./z",
                      "http://c/y/z"},
        ReferenceCase{"SchemeAsWritten", "http://a/b", "HTTPS://C/D", "HTTPS://C/D"},
        ReferenceCase{"ColonAfterADotSegmentIsAPath", "http://a/b/c", "./d:e", "http://a/b/d:e"},
        ReferenceCase{"NoSchemeStartsWithADigit", "http://a/b/c", "1d:e", "http://a/b/1d:e"}),
    CaseName<ReferenceCase>);

}  // namespace
