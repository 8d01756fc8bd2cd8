/*
 * Tests ParseFeed, which turns a feed document in one of several encodings into records and a
 * scene tree of joints. It also reports whether the whole document was well-formed. Records and
 * Joints flatten a result into strings, so each parameterised case states all it expects in one
 * line. The Malformed cases show that what was read before a fault is kept, while the element the
 * fault cuts off is dropped. Further tests check exact key values, actions, random parameters,
 * size bounds and item lookup.
 */
#include "feed/feed_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/printed_text.h"
#include "tests/unit/xml/xml_outline.h"
#include "xml/code_pages_iconv.h"

namespace {

// Plain literals in these tests are Shift-JIS (the compiler's execution character set); u8
// literals are UTF-8.

// Each record as [title|description|link|date], the animation-set text appended when present.
std::string Records(const ParsedFeed& feed) {
  std::string outline;
  for (const MyRSS& record : feed.records) {
    const auto& fields = record.fields;
    outline += "[" + fields[kFeedTitle] + "|" + fields[kFeedDescription] + "|" +
               fields[kFeedLink] + "|" + fields[kFeedDate];
    if (!fields[kFeedAnimationSet].empty()) outline += "|" + fields[kFeedAnimationSet];
    outline += "]";
  }
  return outline;
}

// Each joint as name<parent:keys per channel TX TY TZ RX RY RZ>, and the frame range.
std::string Joints(const SceneTree& tree) {
  std::string outline = std::to_string(tree.start()) + ".." + std::to_string(tree.end());
  for (std::size_t index = 0; index < tree.NodeCount(); ++index) {
    // The cast assumes that every node the parser puts in the tree is a JointNode.
    const auto& joint = static_cast<const JointNode&>(tree.NodeAt(index));
    outline += " " + joint.name() + "<" + joint.parent() + ":";
    // The six digits are key counts for translate x, y, z, then rotate x, y, z. So
    // knee<hip:200001> means two x-translation keys and one z-rotation key.
    for (const auto* channels : {&joint.translate(), &joint.rotate()}) {
      for (const KeyedChannel& channel : *channels) {
        outline += std::to_string(channel.times.size());
      }
    }
    outline += ">";
  }
  return outline;
}

struct FeedCase {
  std::string name;
  std::string document;
  std::string records;
  // These defaults fit a document with no animation: frames 0..0 and no joints.
  std::string joints = "0..0";
  bool wellFormed = true;
};

class FeedDocument : public testing::TestWithParam<FeedCase> {};

TEST_P(FeedDocument, GivesItsRecordsAndJoints) {
  const FeedCase& test = GetParam();
  IconvCodePages converter(kShiftJisCodePage);
  testing::internal::CaptureStderr();
  const FeedParseResult result = ParseFeed(test.document, converter);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Records(result.feed), test.records);
  EXPECT_EQ(Joints(result.feed.sceneTree), test.joints);
  EXPECT_EQ(result.wellFormed, test.wellFormed);
}

const char kRss2[] =
    "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel>\n"
    "<title>News</title>\n<link>http://example.com/</link>\n<description>All of it</description>\n"
    "<item><title>One</title><link>http://example.com/1</link><description>First</description>"
    "<pubDate>Mon, 01 Jan 2024</pubDate></item>\n"
    "<item><title>Two</title><link>http://example.com/2</link></item>\n"
    "<item><title>Three</title></item>\n"
    "</channel></rss>\n";

// Traced in AnimationJointsAndChannels: end 40.9 reads as frame 40. Knee's scale keys fall outside
// what Joints prints. Hip, which has no parent attribute, gets three y-translation keys.
const char kAnimation[] =
    "<rss><animation-data start=\"1\" end=\"40.9\">\n"
    "<joint name=\"knee\" parent=\"hip\">\n"
    "<translation>1 2 3</translation>\n"
    "<translatex num=\"2\">0 0.5 10 1.5</translatex>\n"
    "<rotatez num=\"1\">5 1.5707964</rotatez>\n"
    "<scaley num=\"1\">0 2</scaley>\n"
    "</joint>\n"
    "<joint name=\"hip\"><translatey num=\"3\">0 1 2 3</translatey></joint>\n"
    // Its end tag is not spelt "joint": it stays open and is dropped.
    "<JOINT name=\"upper\"><rotatex num=\"1\">0 1</rotatex></JOINT>\n"
    "</animation-data></rss>";

// A head record always comes first, even for a non-feed, and any missing field stays empty.
// Entities are decoded, but CDATA is kept as written. Blanks after a title's end tag join the
// title, and a backslash followed by n becomes a space and a line feed. UTF-8 and EUC-JP come out
// as Shift-JIS. num fixes the key count, with missing numbers read as zero, and an attribute spelt
// Num is ignored. Frames clamp to 0..18000.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FeedDocument,
    testing::Values(
        FeedCase{"Rss20ChannelAndThreeItems", kRss2,
                 "[News|All of it|http://example.com/|]"
                 "[One|First|http://example.com/1|Mon, 01 Jan 2024]"
                 "[Two||http://example.com/2|][Three|||]"},
        FeedCase{"Rss10ItemsBesideTheChannel",
                 "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                 "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>C</title></channel>\n"
                 "<item rdf:about=\"http://a/\"><title>A</title><link>http://a/</link></item>"
                 "</rdf:RDF>",
                 "[C|||][A||http://a/|]"},
        FeedCase{"CdataAndEntities",
                 "<rss><item><title>a &amp; b &lt;c&gt;</title>"
                 "<description><![CDATA[<b>bold</b> &amp;]]></description></item></rss>",
                 "[|||][a & b <c>|<b>bold</b> &amp;||]"},
        FeedCase{"ElementNamesInAnyCase",
                 "<RSS><ITEM><TITLE>Up</TITLE><PubDate>d</PubDate></ITEM></RSS>", "[|||][Up|||d]"},
        FeedCase{"MissingFieldsStayEmptyAndTheHeadStays",
                 "<rss><item><link>http://x/</link></item></rss>", "[|||][||http://x/|]"},
        FeedCase{"BlankRunsAfterATitleJoinIt",
                 "<rss><item><title>T</title>  <link>L</link></item></rss>", "[|||][T  ||L|]"},
        FeedCase{"EscapedLineBreaks", "<rss><item><title>a\\nb</title></item></rss>",
                 "[|||][a \nb|||]"},
        FeedCase{"AnimationSetText",
                 "<rss><item><animationset>wave</animationset></item></rss>", "[|||][||||wave]"},
        FeedCase{"Utf8", Utf8Bytes(u8"<rss><item><title>こんにちは</title></item></rss>"),
                 "[|||][こんにちは|||]"},
        FeedCase{"ShiftJisDeclared",
                 "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\n"
                 "<rss><item><title>ソ表示</title></item></rss>",
                 "[|||][ソ表示|||]"},
        FeedCase{"ShiftJisRegisteredName",
                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                 "<rss><item><title>ソ表示</title></item></rss>",
                 "[|||][ソ表示|||]"},
        FeedCase{"EucJpDeclared",
                 "<?xml version=\"1.0\" encoding=\"euc-jp\"?>\n"
                 "<rss><item><title>\xA4\xB3\xA4\xF3</title></item></rss>",
                 "[|||][こん|||]"},
        FeedCase{"UndeclaredShiftJisIsReadOnceNotTwice",
                 "<rss><item><title>a</title></item><item><title>ソ</title></item></rss>",
                 "[|||][a|||][ソ|||]"},
        FeedCase{"UnknownEncodingGivesNothing",
                 "<?xml version=\"1.0\" encoding=\"klingon\"?>\n<rss><item/></rss>", "[|||]",
                 "0..0", false},
        FeedCase{"HtmlErrorPageIsNotAFeed", "<html><body><h1>404 Not Found</h1><hr></body></html>",
                 "[|||]", "0..0", false},
        FeedCase{"EmptyBody", "", "[|||]", "0..0", false},
        FeedCase{"AnimationJointsAndChannels", kAnimation, "[|||]",
                 "1..40 knee<hip:200001> hip<no-parent:030000>"},
        FeedCase{"NumCountsKeysAndMissingNumbersReadAsZero",
                 "<rss><joint name=\"j\"><translatez num=\"3\">0 0.5 10 1.5</translatez>"
                 "<rotatey Num=\"2\">1 1</rotatey></joint></rss>",
                 "[|||]", "0..0 j<no-parent:003000>"},
        FeedCase{"FramesAreClamped",
                 "<rss><animation-data start=\"-1e30\" end=\"99999999\"/></rss>", "[|||]",
                 "0..18000"}),
    CaseName<FeedCase>);

// What came before the fault stays; the item and the joint it cut off are left out.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FeedDocument,
    testing::Values(
        FeedCase{"MalformedKeepsWhatCameBefore",
                 "<rss><item><title>kept</title></item><item><title>cut</rss>",
                 "[|||][kept|||]", "0..0", false},
        FeedCase{"FaultAfterTheItems",
                 "<rss><channel><title>C</title>\n"
                 "<item><title>A</title><link>http://a/</link></item>\n"
                 "<item><title>B</title></item>\n"
                 "<p>a & b</p></channel></rss>",
                 "[C|||][A||http://a/|][B|||]", "0..0", false},
        FeedCase{"LinkCutShort", "<rss><item><title>A</title></item><item><link>http://exa",
                 "[|||][A|||]", "0..0", false},
        FeedCase{"UndefinedEntityInAnItem",
                 "<rss><item><title>A</title></item><item><title>B&nbsp;C</title></item></rss>",
                 "[|||][A|||]", "0..0", false},
        FeedCase{"ShiftJisFaultAfterAnItem",
                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                 "<rss><item><title>ソ</title></item><item><title>表</titel></item></rss>",
                 "[|||][ソ|||]", "0..0", false},
        FeedCase{"JointsBeforeTheFault",
                 "<rss><animation-data start=\"1\" end=\"9\">"
                 "<joint name=\"a\"><rotatex num=\"1\">0 1</rotatex></joint>"
                 "<joint name=\"b\"><rotatex num=\"1\">0 1</rotatex></rss>",
                 "[|||]", "1..9 a<no-parent:000100>", false}),
    CaseName<FeedCase>);

// Keys are read in time-value pairs, so "0 0.5 10 1.5" gives times 0, 10 and values 0.5, 1.5.
// Hip's num 3 with four numbers gives (0,1), (2,3) and a third key (0,0).
TEST(FeedParser, ReadsKeysTranslationAndActionsExactly) {
  IconvCodePages converter(kShiftJisCodePage);
  const FeedParseResult result = ParseFeed(kAnimation, converter);
  const auto& knee = static_cast<const JointNode&>(result.feed.sceneTree.NodeAt(0));
  EXPECT_EQ(knee.translate()[0].times, (std::vector<float>{0, 10}));
  EXPECT_EQ(knee.translate()[0].values, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(knee.rotate()[2].values, (std::vector<float>{1.5707964f}));
  const auto& hip = static_cast<const JointNode&>(result.feed.sceneTree.NodeAt(1));
  EXPECT_EQ(hip.translate()[1].times, (std::vector<float>{0, 2, 0})) << "the third key is (0, 0)";
  EXPECT_EQ(hip.translate()[1].values, (std::vector<float>{1, 3, 0}));
}

// The anim with only a key gives no action, and randomJitter 2.9 is read as 2. A feed without an
// animation-set gives no random parameters at all.
TEST(FeedParser, CollectsActionsAndRandomParameters) {
  IconvCodePages converter(kShiftJisCodePage);
  const FeedParseResult result = ParseFeed(
      "<rss><anim key=\"2\" name=\"wave\" start=\"10\" end=\"40\"/><anim key=\"3\"/>"
      "<animation-set randomMax=\"4\" randomTime=\"12\" randomJitter=\"2.9\"/></rss>",
      converter);
  EXPECT_EQ(result.feed.actions, (std::vector<FeedAction>{{2, "wave", 10, 40}}));
  EXPECT_EQ(result.feed.randomParameters, (RandomParameters{4, 12, 2}));
  EXPECT_FALSE(ParseFeed("<rss/>", converter).feed.randomParameters.has_value());
}

// Two numbers are not enough, so trans_ keeps its zeros. The three jointorientation numbers are
// taken, and the fourth component stays 0.
TEST(FeedParser, TranslationNeedsThreeNumbers) {
  IconvCodePages converter(kShiftJisCodePage);
  const FeedParseResult result = ParseFeed(
      "<rss><joint name=\"j\"><translation>1 2</translation>"
      "<jointorientation>4 5 6</jointorientation></joint></rss>",
      converter);
  const std::string printed =
      PrintedText([&](std::FILE* out) { result.feed.sceneTree.NodeAt(0).Print(out); });
  EXPECT_NE(printed.find("trans_ = <<0 0 0 0>>"), std::string::npos) << printed;
  EXPECT_NE(printed.find("jori_ = <<4 5 6 0>>"), std::string::npos) << printed;
}

// Sizes a hostile feed could ask for stay within their bounds.
TEST(FeedParser, BoundsItemsFieldsJointsAndKeys) {
  IconvCodePages converter(kShiftJisCodePage);
  std::string document = "<rss>";
  for (int item = 0; item < 600; ++item) document += "<item><title>t</title></item>";
  document += "<item><title>" + std::string(20000, 'x') + "</title></item>";
  for (int joint = 0; joint < 300; ++joint) {
    document += "<joint name=\"j\"><rotatex num=\"100000\">1 2</rotatex>"
                "<rotatex num=\"100000\">  </rotatex></joint>";
  }
  document += "</rss>";
  // Hitting the item, joint or key bound leaves the document well-formed. A num of 100000 yields
  // kMaxFeedKeysPerChannel keys, with the missing numbers filled as zeros. A body over
  // kMaxFeedBytes is refused outright.
  const FeedParseResult result = ParseFeed(document, converter);
  EXPECT_TRUE(result.wellFormed);
  EXPECT_EQ(result.feed.records.size(), kMaxFeedItems + 1);
  EXPECT_EQ(result.feed.sceneTree.NodeCount(), kMaxFeedJoints);
  const auto& joint = static_cast<const JointNode&>(result.feed.sceneTree.NodeAt(0));
  EXPECT_EQ(joint.rotate()[0].times.size(), kMaxFeedKeysPerChannel);
  EXPECT_FALSE(ParseFeed(std::string(kMaxFeedBytes + 1, ' '), converter).wellFormed);

  // The long title gets a document of its own, so the item bound plays no part; it is cut to
  // kMaxFeedFieldBytes.
  const FeedParseResult longTitle = ParseFeed(
      "<rss><item><title>" + std::string(20000, 'x') + "</title></item></rss>", converter);
  EXPECT_EQ(longTitle.feed.records[1].fields[kFeedTitle].size(), kMaxFeedFieldBytes);
}

TEST(FeedParser, GetItemFieldAndPrintItems) {
  IconvCodePages converter(kShiftJisCodePage);
  const FeedParseResult result = ParseFeed(kRss2, converter);
  // Item indexes count the head record as 0, so 3 is the third item, and 4 is past the end and
  // gives nullptr.
  ASSERT_NE(GetItemField(result.feed.records, 3, kFeedTitle), nullptr);
  EXPECT_EQ(*GetItemField(result.feed.records, 3, kFeedTitle), "Three");
  EXPECT_EQ(GetItemField(result.feed.records, 4, kFeedTitle), nullptr);
  // One record prints each field on its own line, including empty JOINT and ANIM lines, and ends
  // with a dashed rule.
  EXPECT_EQ(PrintedText([&](std::FILE* out) { PrintItems({result.feed.records[1]}, out); }),
            "  TITLE: One\n  DESC:  First\n  LINK:  http://example.com/1\n"
            "  DATE:  Mon, 01 Jan 2024\n  JOINT: \n  ANIM: \n"
            "---------------------------------------\n");
}

}  // namespace
