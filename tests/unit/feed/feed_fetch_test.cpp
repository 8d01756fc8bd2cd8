/*
 * Tests fetching a feed through a scripted transport and applying the result. FetchFeedDocument
 * sorts each response into success or a failure kind with a message. ApplyFetchResult then puts
 * the parsed items, joint motion, actions and random parameters into the shown list, the character
 * model and the sequencer. On failure it instead writes to the error stream and keeps what was
 * shown. ChooseRandomItem picks an item and its display time, and FetchQueue lets one fetch run
 * while at most one request waits.
 */
#include "feed/feed_fetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/action_sequencer.h"
#include "feed/feed_presentation.h"
#include "feed/fetch_queue.h"
#include "feed/http_transport.h"
#include "scene/character_model.h"
#include "tests/unit/anim/scripted_random.h"
#include "tests/unit/case_name.h"
#include "tests/unit/printed_text.h"
#include "xml/code_pages_iconv.h"

namespace {

// Answers every request with the same response and records each URL asked for, so a test can check
// that exactly one request was made.
class ScriptedTransport final : public HttpTransport {
 public:
  explicit ScriptedTransport(HttpResponse response) : response_(std::move(response)) {}
  HttpResponse Get(const std::string& url) override {
    requested.push_back(url);
    return response_;
  }
  std::vector<std::string> requested;

 private:
  HttpResponse response_;
};

// Holds a channel record, two items and a knee joint keyed at frame 0 to 2 over frames 0 to 5. It
// also holds action 7 and random parameters, and the applying tests check each of these.
const char kFeed[] =
    "<rss><channel><title>C</title>"
    "<item><title>One</title><description>First</description><link>http://a/1</link></item>"
    "<item><title>Two</title></item>"
    "<animation-data start=\"0\" end=\"5\"><joint name=\"knee\">"
    "<translatex num=\"1\">0 2</translatex></joint></animation-data>"
    "<anim key=\"7\" name=\"wave\" start=\"10\" end=\"40\"/>"
    "<animation-set randomMax=\"3\" randomTime=\"8\" randomJitter=\"1\"/>"
    "</channel></rss>";

// The feed with a fault after all it gives: a bare "&".
std::string WithAFaultAtTheEnd(std::string feed) {
  feed.insert(feed.find("</channel>"), "<p>a & b</p>");
  return feed;
}

struct FetchCase {
  std::string name;
  HttpResponse response;
  FetchFailure kind;
  std::string failure;  // empty for a fetch that succeeds
};

class FeedFetch : public testing::TestWithParam<FetchCase> {};

TEST_P(FeedFetch, TellsAFeedFromAFailure) {
  const FetchCase& test = GetParam();
  ScriptedTransport transport(test.response);
  IconvCodePages converter(kShiftJisCodePage);
  // Whatever the fetch writes to standard error is captured and thrown away, so it stays out of
  // the test output.
  testing::internal::CaptureStderr();
  const FeedFetchResult result = FetchFeedDocument(transport, "http://127.0.0.1/feed", converter);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(transport.requested, std::vector<std::string>{"http://127.0.0.1/feed"});
  EXPECT_EQ(result.succeeded, test.failure.empty());
  EXPECT_EQ(result.failure, test.failure);
  EXPECT_EQ(result.failureKind, test.kind);
}

// As the cases show, status 200 or 203 with a feed succeeds, and any other status fails as kAnswer
// even with a feed body. A transport error fails as kRequest, with its code and any text. A body
// that cannot be read fails as kDocument, but a fault that comes after the items still counts as a
// feed.
INSTANTIATE_TEST_SUITE_P(
    Responses, FeedFetch,
    testing::Values(
        FetchCase{"Feed", {.status = 200, .body = kFeed}, FetchFailure::kNone, ""},
        FetchCase{"OtherSuccessStatusWithAFeed", {.status = 203, .body = kFeed}, FetchFailure::kNone, ""},
        FetchCase{"RefusedConnection", {.errorCode = 12029, .errorText = "cannot connect"}, FetchFailure::kRequest,
                  "error 12029: cannot connect"},
        FetchCase{"TimeOut", {.errorCode = 12002}, FetchFailure::kRequest, "error 12002"},
        FetchCase{"NotFoundPage",
                  {.status = 404, .body = "<html><body>Not Found</body></html>"}, FetchFailure::kAnswer,
                  "HTTP status 404"},
        FetchCase{"ServerErrorWithAFeedBody", {.status = 500, .body = kFeed}, FetchFailure::kAnswer,
                  "HTTP status 500"},
        FetchCase{"Redirect", {.status = 302}, FetchFailure::kAnswer, "HTTP status 302"},
        FetchCase{"HugeBody", {.status = 200, .body = kFeed, .bodyTooLarge = true}, FetchFailure::kAnswer,
                  "the body is larger than 4194304 bytes"},
        FetchCase{"CutMidBody", {.status = 200, .body = "<rss><item><title>half"}, FetchFailure::kDocument,
                  "the document is not a well-formed feed"},
        FetchCase{"MalformedAfterItsItems", {.status = 200, .body = WithAFaultAtTheEnd(kFeed)},
                  FetchFailure::kNone, ""},
        FetchCase{"MalformedBeforeAnyItem",
                  {.status = 200,
                   .body = "<rss><channel><title>C</title><p>a & b</p></channel></rss>"},
                  FetchFailure::kDocument, "the document is not a well-formed feed"},
        FetchCase{"InvalidEncoding",
                  {.status = 200,
                   .body = "<?xml version=\"1.0\" encoding=\"x-unknown\"?><rss><item/></rss>"},
                  FetchFailure::kDocument,
                  "the document is not a well-formed feed"},
        FetchCase{"EmptyBody", {.status = 200}, FetchFailure::kDocument, "the document is not a well-formed feed"}),
    CaseName<FetchCase>);

class FeedApplication : public testing::Test {
 protected:
  // The model gets a knee joint for the feed's animation to land on. randomMax starts at 0, so a
  // test can tell whether a fetch replaced the random parameters.
  FeedApplication() {
    auto knee = std::make_unique<JOINT>();
    knee->name = "knee";
    model_.AddJoint(std::move(knee));
    sequencer_.behaviour.randomMax = 0;
  }

  // A fresh transport per call means each fetch sees only the response it was given.
  FeedFetchResult Fetch(HttpResponse response) {
    ScriptedTransport transport(std::move(response));
    IconvCodePages converter(kShiftJisCodePage);
    return FetchFeedDocument(transport, "http://127.0.0.1/feed", converter);
  }

  // Returns what ApplyFetchResult wrote to its error stream, which is empty when nothing went
  // wrong.
  std::string Apply(FeedFetchResult result, FetchOrigin origin) {
    return PrintedText([&](std::FILE* errors) {
      ApplyFetchResult(result, origin, shown_, model_, sequencer_, 0, errors);
    });
  }

  CharacterModel model_;
  ActionSequencer sequencer_;
  std::vector<MyRSS> shown_;
};

// Three records are the channel plus two items. The six baked values are frames 0 to 5 inclusive,
// each holding the single key's value 2.
TEST_F(FeedApplication, ASuccessReplacesItemsMotionActionsAndRandomNumbers) {
  EXPECT_EQ(Apply(Fetch({.status = 200, .body = kFeed}), FetchOrigin::kScene), "");
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[2].fields[kFeedTitle], "Two");
  EXPECT_EQ(model_.FindJoint("knee")->translateX->baked, std::vector<double>(6, 2.0));
  EXPECT_EQ(sequencer_.actions[7].name, "wave");
  EXPECT_EQ(sequencer_.actions[7].lastFrame, 40);
  EXPECT_EQ(sequencer_.behaviour.randomMax, 3);
  EXPECT_EQ(sequencer_.behaviour.randomTime, 8);
}

// The document is not well-formed, but everything in it comes before the fault, so all of it is
// applied and nothing is reported.
TEST_F(FeedApplication, AFeedMalformedAfterItsContentIsUsedWhole) {
  EXPECT_EQ(Apply(Fetch({.status = 200, .body = WithAFaultAtTheEnd(kFeed)}), FetchOrigin::kScene),
            "");
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[1].fields[kFeedLink], "http://a/1");
  EXPECT_EQ(model_.FindJoint("knee")->translateX->baked, std::vector<double>(6, 2.0));
  EXPECT_EQ(sequencer_.actions[7].name, "wave");
  EXPECT_EQ(sequencer_.behaviour.randomMax, 3);
}

// The second fetch fails on status 500, so the records from the first must come through unchanged.
TEST_F(FeedApplication, AFailedRefreshKeepsTheItemsShown) {
  Apply(Fetch({.status = 200, .body = kFeed}), FetchOrigin::kScene);
  const std::vector<MyRSS> before = shown_;
  const std::string errors = Apply(Fetch({.status = 500, .body = "<rss/>"}), FetchOrigin::kScene);
  EXPECT_EQ(errors,
            "Feed: fetching http://127.0.0.1/feed failed (HTTP status 500); the items shown stay\n");
  ASSERT_EQ(shown_.size(), before.size());
  EXPECT_EQ(shown_[1].fields, before[1].fields);
}

// A dropped feed prints its items and joints to standard output and installs its actions, but
// randomMax stays at the fixture's 0.
TEST_F(FeedApplication, ADroppedFeedLeavesTheRandomNumbersAlone) {
  testing::internal::CaptureStdout();
  Apply(Fetch({.status = 200, .body = kFeed}), FetchOrigin::kDrop);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("  TITLE: One\n"), std::string::npos);
  EXPECT_NE(printed.find("SceneBase::name_ = knee\n"), std::string::npos);
  EXPECT_EQ(sequencer_.behaviour.randomMax, 0);
  EXPECT_EQ(sequencer_.actions[7].name, "wave");
}

// Key 1000 lies past the table, so that action is appended at index kActionCount. Key -3 is
// refused with one message and cannot be found by name.
TEST_F(FeedApplication, ActionsBeyondTheTableAreAppendedAndNegativeOnesLeftOut) {
  const std::string errors = Apply(
      Fetch({.status = 200, .body = "<rss><anim key=\"1000\" name=\"far\" end=\"9\"/>"
                                    "<anim key=\"-3\" name=\"below\" end=\"9\"/></rss>"}),
      FetchOrigin::kScene);
  EXPECT_EQ(errors, "Feed: action -3 is left out (a negative id, or the action table is full)\n");
  EXPECT_EQ(sequencer_.ActionByName("far"), static_cast<std::int32_t>(kActionCount));
  EXPECT_EQ(sequencer_.ActionByName("below"), -1);
}

struct ChoiceCase {
  std::string name;
  std::vector<std::string> titles;  // of the records; the first is the channel's
  std::vector<int> randomNumbers;
  std::string shown;  // title chosen; empty for nothing
};

class RandomItem : public testing::TestWithParam<ChoiceCase> {};

// Record 0 is the channel and is never picked. With one item no number is drawn; with more, the
// number is taken modulo the item count, so 7 % 3 = 1 picks B from A, B and D. used() must equal
// the numbers supplied.
TEST_P(RandomItem, NeverTheChannel) {
  const ChoiceCase& test = GetParam();
  std::vector<MyRSS> records(test.titles.size());
  for (std::size_t index = 0; index < records.size(); ++index) {
    records[index].fields[kFeedTitle] = test.titles[index];
  }
  ScriptedRandom random(test.randomNumbers);
  const auto item = ChooseRandomItem(records, random);
  EXPECT_EQ(item ? item->title : "", test.shown);
  EXPECT_EQ(random.used(), test.randomNumbers.size());
}

INSTANTIATE_TEST_SUITE_P(
    Items, RandomItem,
    testing::Values(ChoiceCase{"NoRecords", {}, {}, ""},
                    ChoiceCase{"OnlyTheChannel", {"C"}, {}, ""},
                    ChoiceCase{"OneItemAlways", {"C", "A"}, {}, "A"},
                    ChoiceCase{"ModuloTheItems", {"C", "A", "B", "D"}, {7}, "B"},
                    ChoiceCase{"ZeroIsTheFirstItem", {"C", "A", "B"}, {0}, "A"}),
    CaseName<ChoiceCase>);

// Display time is a fifth of a second per byte of title and description. 30 + 20 = 50 bytes give
// 10 seconds, the floor, and 100 + 200 = 300 bytes give 60. With one item no number is drawn, so
// an empty ScriptedRandom serves.
TEST(RandomItem, ShowsAFifthOfASecondPerByteAtLeastTenSeconds) {
  std::vector<MyRSS> records(2);
  ScriptedRandom random;
  records[1].fields[kFeedTitle] = std::string(30, 't');
  records[1].fields[kFeedDescription] = std::string(20, 'd');
  EXPECT_EQ(ChooseRandomItem(records, random)->seconds, 10);
  records[1].fields[kFeedTitle] = std::string(100, 't');
  records[1].fields[kFeedDescription] = std::string(200, 'd');
  EXPECT_EQ(ChooseRandomItem(records, random)->seconds, 60);
  EXPECT_EQ(ChooseRandomItem(records, random)->link, "");
}

// Ask returns the request to run when idle, and otherwise holds it as the one waiting, replacing
// any older one. Finished hands back the waiting request, which keeps the queue running, or
// nullopt, which leaves it idle. Here drop, asked last, displaces menu.
TEST(FetchQueue, RunsOneFetchAtATimeAndKeepsOnlyTheNewestWaiting) {
  FetchQueue queue;
  const FetchRequest scene{"http://a/feed", FetchOrigin::kScene};
  const FetchRequest menu{"http://a/feed", FetchOrigin::kScene};
  const FetchRequest drop{"http://b/dropped", FetchOrigin::kDrop};
  EXPECT_EQ(queue.Ask(scene), scene);
  EXPECT_EQ(queue.Ask(menu), std::nullopt);
  EXPECT_EQ(queue.Ask(drop), std::nullopt);
  EXPECT_EQ(queue.Finished(), drop) << "the newest request runs next";
  EXPECT_TRUE(queue.running());
  EXPECT_EQ(queue.Finished(), std::nullopt);
  EXPECT_FALSE(queue.running());
  EXPECT_EQ(queue.Ask(menu), menu);
}

}  // namespace

