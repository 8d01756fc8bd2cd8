/*
 * Tests how SetMessage fills a BalloonContent, either from a plain message or from a scripted
 * sequence, and how the text is paged. SetMessage is given the current time, whether a menu is
 * open and a random source, and it returns whether to arm the timer or hide. A sequence parsed
 * from XML is walked one entry per call, and a random entry picks one of its children through
 * ScriptedRandom. CurrentPage, TurnPage and RewindPage then move through the body text, which is
 * split at the two-character \0 marker.
 */
#include "balloon/balloon_content.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/anim/scripted_random.h"
#include "tests/unit/xml/xml_outline.h"

namespace {

// The time passed as now. Deadlines come back as this plus the duration in milliseconds, so 5
// seconds give 55000.
constexpr std::uint32_t kNow = 50000;

class PlainText : public testing::Test {
 protected:
  // Sends one message with the fixture's content and random source, so state carries over from one
  // call to the next within a test.
  BalloonChange Set(BalloonMessage message, bool menuOpen = false) {
    return SetMessage(content_, message, kNow, menuOpen, random_);
  }

  BalloonContent content_;
  ScriptedRandom random_;
};

TEST_F(PlainText, LoadsTheBodyTitleLinkAndDeadline) {
  // Page positions are set first to show that a new message resets both of them to 0.
  content_.pageStart = 7;
  content_.previousPageStart = 3;
  // The message fields are link, body, seconds and title; "<br>" becomes a blank line.
  EXPECT_EQ(Set({"http://x/", "hello<br>world", 5, "Title"}), BalloonChange::ArmTimer);
  EXPECT_EQ(content_.bodyText, "hello\n\nworld");
  EXPECT_EQ(content_.title, "Title");
  EXPECT_EQ(content_.link, "http://x/");
  EXPECT_EQ(content_.duration, 5);
  EXPECT_EQ(content_.deadline, kNow + 5000);
  EXPECT_EQ(content_.pageStart, 0);
  EXPECT_EQ(content_.previousPageStart, 0);
}

TEST_F(PlainText, NoSecondsMeansAnHour) {
  // A duration of 0 becomes 3600 seconds, so the deadline lies 3600000 ms after now.
  Set({{}, "hi", 0, {}});
  EXPECT_EQ(content_.duration, 3600);
  EXPECT_EQ(content_.deadline, kNow + 3600000);
}

// A message with no text clears body, title and link. With a menu open, even a message with text
// hides the balloon.
TEST_F(PlainText, NoTextOrAnOpenMenuHides) {
  Set({"link", "old", 5, "title"});
  EXPECT_EQ(Set({}), BalloonChange::Hide);
  EXPECT_EQ(content_.bodyText, "");
  EXPECT_EQ(content_.title, "");
  EXPECT_EQ(content_.link, "");
  EXPECT_EQ(Set({{}, "new", 5, {}}, true), BalloonChange::Hide);
  EXPECT_EQ(content_.bodyText, "");
}

class ScriptSequence : public testing::Test {
 protected:
  ScriptSequence() {
    // Setting the sequence node makes SetMessage take its entries from it, and the message's own
    // text is then ignored.
    content_.sequence = parsed_.root->FindNode("sequence");
  }

  BalloonChange Next() { return SetMessage(content_, {{}, "ignored", 5, {}}, kNow, false, random_); }

  const ParsedDocument parsed_ = ParseDocument(
      "<sequence>"
      "<msg>first\\npage\\0second</msg>"
      "<msg frame=\"25\">quick</msg>"
      "<random><msg>one</msg><msg>two</msg><msg>three</msg></random>"
      "<random frame=\"5\"/>"
      "</sequence>");
  BalloonContent content_;
  // The first number, 4, picks child 4 modulo 3 = 1, which is "two". The 0 is only reached in the
  // second test, since the empty random entry takes no number.
  ScriptedRandom random_{{4, 0}};
};

TEST_F(ScriptSequence, ShowsEachEntryInTurnForItsTime) {
  ASSERT_NE(content_.sequence, nullptr);
  EXPECT_EQ(Next(), BalloonChange::ArmTimer);
  EXPECT_EQ(content_.bodyText, "first \npage\\0second");  // as the tree holds it
  // An entry without a frame lasts 10000 ms, while frame 25 below gives 2500 ms, so each frame
  // counts as 100 ms.
  EXPECT_EQ(content_.duration, 10000);
  EXPECT_EQ(content_.deadline, kNow + 10000);

  EXPECT_EQ(Next(), BalloonChange::ArmTimer);
  EXPECT_EQ(content_.bodyText, "quick");
  EXPECT_EQ(content_.deadline, kNow + 2500);

  EXPECT_EQ(Next(), BalloonChange::ArmTimer);
  EXPECT_EQ(content_.bodyText, "two");  // 4 modulo 3 children
  EXPECT_EQ(content_.duration, 10000);  // the chosen entry's own time

  EXPECT_EQ(Next(), BalloonChange::ArmTimer);  // a random entry with nothing to choose from
  EXPECT_EQ(content_.bodyText, "");
  EXPECT_EQ(content_.duration, 10000);
  EXPECT_EQ(content_.sequenceIndex, 4);

  // A call after the last of the four entries clears the sequence and hides the balloon.
  EXPECT_EQ(Next(), BalloonChange::Hide);
  EXPECT_EQ(content_.sequence, nullptr);
  EXPECT_EQ(random_.used(), 1u);
}

TEST_F(ScriptSequence, ARandomEntryIsPickedAnewEachTime) {
  // Resetting the index replays the random entry: 4 modulo 3 picks "two", then 0 picks "one".
  content_.sequenceIndex = 2;
  Next();
  EXPECT_EQ(content_.bodyText, "two");
  content_.sequenceIndex = 2;
  Next();
  EXPECT_EQ(content_.bodyText, "one");
}

TEST(BalloonPages, TurnAndRewind) {
  BalloonContent content;
  content.bodyText = "one\\0two";
  EXPECT_EQ(CurrentPage(content).text, "one");
  // Turning moves pageStart past "one" and its two-character marker, 3 + 2 = 5, and keeps 0 as the
  // previous start for RewindPage.
  TurnPage(content, CurrentPage(content));
  EXPECT_EQ(content.pageStart, 5);
  EXPECT_EQ(content.previousPageStart, 0);
  EXPECT_EQ(CurrentPage(content).text, "two");
  TurnPage(content, CurrentPage(content));
  // Past the last page the current page is empty, and RewindPage goes back to the start remembered
  // by the last turn.
  EXPECT_EQ(CurrentPage(content).length, 0u);  // past the last page
  RewindPage(content);
  EXPECT_EQ(CurrentPage(content).text, "two");  // drawn again after a move
}

}  // namespace
