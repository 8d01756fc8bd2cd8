/*
 * Tests the action sequencer's decisions. MakeSequencer builds one from a Scenario: a fixed action
 * table, a message tree parsed from a small script, and the scene's range 1 to 500 started at
 * kSceneStart. InputsOf supplies the moment, the hour and the world's state. Each table case makes
 * one call with scripted random numbers, compares the clock, the returned decision and the
 * counters with an Outcome, and requires every number to be drawn. The fixture tests follow one
 * sequencer over several calls: random-action pacing, the 15-bit pick generator, seeding and
 * clamping, talk timing, name lookup and feed-defined actions.
 */
#include "anim/action_sequencer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/unit/anim/scripted_random.h"
#include "tests/unit/xml/xml_outline.h"
#include "tests/unit/case_name.h"

// Lets gtest print a decision on failure. Absent optionals show as -1 or (none), and balloon text
// appears with its seconds.
void PrintTo(const SequencerDecision& decision, std::ostream* out) {
  *out << "{pendingMessageDeadline " << decision.pendingMessageDeadline.value_or(-1) << ", camera "
       << decision.camera.value_or("(none)") << ", stopSound " << decision.stopSound.value_or(-1)
       << ", attach " << decision.attachSequence << ", showNextEntry " << decision.showNextEntry
       << ", balloonText "
       << (decision.balloonText ? decision.balloonText->text + " for " +
                                      std::to_string(decision.balloonText->seconds)
                                : "(none)")
       << ", showRandomFeedItem " << decision.showRandomFeedItem << "}";
}

namespace {

// The moment every decision below is taken at.
constexpr std::uint32_t kWallClock = 777000;
// Timer milliseconds that one-shot message and balloon deadlines are compared with; deadlines one
// above or below it decide the waiting cases.
constexpr std::uint32_t kTimer = 50000;
// The seconds count that idle talk is scheduled on; expected next talk times are offsets from it.
constexpr std::int64_t kSeconds = 1000000;
// A next talk time that is never reached, so idle talk stays off unless a case sets an earlier
// one.
constexpr std::int64_t kFarFuture = std::numeric_limits<std::int64_t>::max();
constexpr std::uint32_t kSceneStart = 1000;  // when the scene's range began

// greet is the sequence that the pick head finds. The element with pick hand is no sequence, so
// picking hand falls through to the plain action. dance has no pick and is reached only through
// randomaction.
const char kScript[] =
    "<nimbet>"
    "<sequence name=\"greet\" pick=\"head\" start=\"200\" end=\"230\"><msg>hi</msg></sequence>"
    "<sequence name=\"dance\" start=\"300\" end=\"330\"><msg>la</msg></sequence>"
    "<other pick=\"hand\" name=\"notASequence\"/>"
    "</nimbet>";
// The same with the children action ends choose from: "dance", one without a name, and one
// naming no sequence.
const char kScriptWithRandomAction[] =
    "<nimbet>"
    "<sequence name=\"greet\" pick=\"head\" start=\"200\" end=\"230\"><msg>hi</msg></sequence>"
    "<sequence name=\"dance\" start=\"300\" end=\"330\"><msg>la</msg></sequence>"
    "</nimbet>"
    "<randomaction><item name=\"dance\"/><item/><item name=\"missing\"/></randomaction>";

// Which of the sequencer's entry points a case calls.
enum class Call { Startup, Ended, Pick, Mail };

// The sequencer's state before the call. The defaults give action 0 plus the always present
// actions 1, 2, 3 and 5, with random actions off and talk far off.
struct Scenario {
  bool action0 = true;
  bool action98 = false;
  bool action99 = false;
  bool randomActionElement = false;
  // 0 turns random picks off: ends replay action 0 without drawing a pick.
  std::int32_t randomMax = 0;
  // Ends counted since the last random pick, and the count at which the next pick comes.
  std::int32_t repeatCount = 0;
  std::int32_t repeatLimit = 0;
  // State of the 15-bit pick generator; from 1 the first pick moves it to 2.
  std::uint32_t pickState = 1;
  // Whether idle talk may run; start-up sets it once the one-shot message's deadline has passed.
  bool talkReady = true;
  std::int64_t nextTalkTime = kFarFuture;
  std::int32_t talkIntervalLow = 60;
  std::int32_t talkIntervalHigh = 20;
  std::int32_t soundIndex = 0;  // the sound of the action that ran before
  // The world's state.
  const char* pendingMessage = "";
  std::int32_t pendingMessageSeconds = 0;
  // In timer milliseconds, like balloonDeadline below.
  std::int32_t pendingMessageDeadline = 0;
  bool balloonHasSequence = false;
  std::uint32_t balloonDeadline = 0;
  bool menuOpen = false;
  bool quiet = false;
};

// After the decision; the defaults are the setup's defaults, unchanged.
struct Outcome {
  std::int32_t startFrame = 1;  // the scene's range
  std::int32_t endFrame = 500;
  // When set, the clock's start time must equal kWallClock; otherwise it must still be
  // kSceneStart.
  bool clockRestarted = false;
  SequencerDecision decision{};  // its attachSequence is checked through `attached`
  std::string attached{};      // name of the sequence attached to the balloon
  std::int32_t repeatCount = 0;
  std::int32_t repeatLimit = 0;
  bool talkReady = true;
  std::int32_t soundIndex = 0;
  bool soundPending = false;
  // Stays at the setup's value when no talk was due.
  std::int64_t nextTalkTime = kFarFuture;
};

struct DecisionCase {
  std::string name;
  Scenario setup;
  Call call;
  std::vector<int> random;  // every number is drawn, in this order
  Outcome expected;
  std::int32_t action = 0;  // of a pick
  // Matched against the pick attribute of the script's elements.
  std::string pickName{};
};

// Prints only the name, so a failing case is named rather than dumped field by field.
void PrintTo(const DecisionCase& test, std::ostream* out) { *out << test.name; }

// Overwrites the identifying fields, frames, camera and sound of one entry.
void Define(ActionSequencer& sequencer, std::int32_t id, const char* name, std::int32_t first,
            std::int32_t last, const char* camera, std::int32_t sound) {
  ActionRecord& action = sequencer.actions[static_cast<std::size_t>(id)];
  action.id = id;
  action.name = name;
  action.firstFrame = first;
  action.lastFrame = last;
  action.camera = camera;
  action.soundIndex = sound;
}

std::unique_ptr<ActionSequencer> MakeSequencer(const Scenario& setup) {
  auto sequencer = std::make_unique<ActionSequencer>();
  if (setup.action0) {
    // Action 0's messages are for hour 8, any hour, and hour 8. Only the any-hour one, with its
    // HH:MM, fits the 15:30 that the inputs carry.
    Define(*sequencer, 0, "idle", 1, 30, "cam0", 0);
    sequencer->actions[0].messages = {{5, 8, "morning"}, {6, -1, "HH:MM です"}, {7, 8, "again"}};
  }
  Define(*sequencer, 1, "wave", 31, 60, "cam1", 1);
  Define(*sequencer, 2, "jump", 61, 90, "cam2", -1);  // no sound: never a random action
  Define(*sequencer, 3, "bow", 91, 120, "cam3", 3);
  // A last frame of 0 leaves action 5 undefined, so picking it falls back to action 0.
  Define(*sequencer, 5, "empty", 0, 0, "cam5", 5);
  if (setup.action98) Define(*sequencer, 98, "mail", 121, 150, "cam98", 8);
  if (setup.action99) Define(*sequencer, 99, "hello", 151, 180, "cam99", 9);

  const std::string script = setup.randomActionElement ? kScriptWithRandomAction : kScript;
  IconvCodePages converter;
  MyInternetClass2 loader(converter);
  // The extra root holds the two top-level elements of kScriptWithRandomAction under one node.
  loader.AppendDocument("<root>" + script + "</root>");
  loader.Parse(&sequencer->messageTree);

  BehaviourSettings& behaviour = sequencer->behaviour;
  behaviour.rangeFirst = 1;
  behaviour.rangeLast = 500;
  behaviour.frameTime = 1.0;
  behaviour.randomMax = setup.randomMax;
  behaviour.talkIntervalLow = setup.talkIntervalLow;
  behaviour.talkIntervalHigh = setup.talkIntervalHigh;
  // Puts the clock on the scene's range 1 to 500 from kSceneStart. Outcome's defaults expect
  // exactly this when a call leaves the clock alone.
  sequencer->BeginSceneRange(kSceneStart);
  sequencer->repeatCount = setup.repeatCount;
  sequencer->repeatLimit = setup.repeatLimit;
  sequencer->pickState = setup.pickState;
  sequencer->talkReady = setup.talkReady;
  sequencer->nextTalkTime = setup.nextTalkTime;
  sequencer->soundIndex = setup.soundIndex;
  // Cleared so that a pending sound afterwards can only come from the call under test.
  sequencer->soundPending = false;
  return sequencer;
}

SequencerInputs InputsOf(const Scenario& setup) {
  SequencerInputs inputs;
  inputs.wallClockMs = kWallClock;
  inputs.timerMs = kTimer;
  inputs.seconds = kSeconds;
  // Fixed at 15:30, which the expanded action message shows as 15:30 です.
  inputs.hour = 15;
  inputs.minute = 30;
  inputs.menuOpen = setup.menuOpen;
  inputs.quiet = setup.quiet;
  inputs.pendingMessage = setup.pendingMessage;
  inputs.pendingMessageSeconds = setup.pendingMessageSeconds;
  inputs.pendingMessageDeadline = setup.pendingMessageDeadline;
  inputs.balloonHasSequence = setup.balloonHasSequence;
  inputs.balloonDeadline = setup.balloonDeadline;
  return inputs;
}

class SequencerDecisions : public testing::TestWithParam<DecisionCase> {};

TEST_P(SequencerDecisions, FollowTheTable) {
  const DecisionCase& test = GetParam();
  const auto sequencer = MakeSequencer(test.setup);
  const SequencerInputs inputs = InputsOf(test.setup);
  // Numbers are handed out in the case's order; the count used is checked at the end.
  ScriptedRandom random(test.random);

  SequencerDecision decision;
  switch (test.call) {
    case Call::Startup: decision = sequencer->StartupAction(inputs, random); break;
    case Call::Ended: decision = sequencer->ActionEnded(inputs, random); break;
    case Call::Pick: decision = sequencer->NextAction("", test.action, test.pickName, inputs, random); break;
    case Call::Mail: decision = sequencer->NotifyMail(inputs, random); break;
  }

  const Outcome& expected = test.expected;
  EXPECT_EQ(sequencer->clock.startFrame, expected.startFrame);
  EXPECT_EQ(sequencer->clock.endFrame, expected.endFrame);
  // The clock is never advanced here, so whatever range it runs must sit on its first frame.
  EXPECT_EQ(sequencer->clock.frameTime, expected.startFrame);
  EXPECT_EQ(sequencer->clock.startTime, expected.clockRestarted ? kWallClock : kSceneStart);
  // The attached sequence is compared by its name attribute, then cleared so that the rest of the
  // decision can be compared by plain equality.
  const std::string* attached =
      decision.attachSequence == nullptr ? nullptr : decision.attachSequence->GetAttribute("name");
  EXPECT_EQ(attached == nullptr ? "" : *attached, expected.attached);
  decision.attachSequence = nullptr;
  EXPECT_EQ(decision, expected.decision);
  EXPECT_EQ(sequencer->repeatCount, expected.repeatCount);
  EXPECT_EQ(sequencer->repeatLimit, expected.repeatLimit);
  EXPECT_EQ(sequencer->talkReady, expected.talkReady);
  EXPECT_EQ(sequencer->soundIndex, expected.soundIndex);
  EXPECT_EQ(sequencer->soundPending, expected.soundPending);
  EXPECT_EQ(sequencer->nextTalkTime, expected.nextTalkTime);
  EXPECT_EQ(random.used(), test.random.size()) << "random numbers left over";
}

// Start-up draws one number first: the random-action generator's seed.
INSTANTIATE_TEST_SUITE_P(
    StartUp, SequencerDecisions,
    testing::Values(
        DecisionCase{"StartsAction99", {.action99 = true, .talkReady = false}, Call::Startup, {7},
                     {.startFrame = 151, .endFrame = 180, .clockRestarted = true,
                      .decision = {.camera = "cam99", .stopSound = 0},
                      .soundIndex = 9, .soundPending = true}},
        DecisionCase{"WithoutAction99StartsAction0", {.talkReady = false}, Call::Startup, {7},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true}},
        DecisionCase{"WithoutAction0DoesNothing", {.action0 = false, .action99 = true,
                                                   .talkReady = false},
                     Call::Startup, {7}, {.talkReady = false}},
        // The one-shot text is shown instead, the scene's range keeps running and talk waits.
        DecisionCase{"ShowsTheOneShotMessage",
                     {.action99 = true, .talkReady = false, .pendingMessage = "ようこそ",
                      .pendingMessageSeconds = 8},
                     Call::Startup, {7},
                     {.decision = {.pendingMessageDeadline = kTimer + 8000,
                                   .balloonText = BalloonText{"ようこそ", 8}},
                      .talkReady = false}},
        DecisionCase{"TalkWaitsForTheOneShotDeadline",
                     {.talkReady = false, .pendingMessageDeadline = kTimer + 1}, Call::Startup,
                     {7},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .talkReady = false, .soundPending = true}},
        DecisionCase{"TalkReadyOnceTheOneShotDeadlinePassed",
                     {.talkReady = false, .pendingMessageDeadline = kTimer - 1}, Call::Startup,
                     {7},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true}}),
    CaseName<DecisionCase>);

// With random picks off or the count below its limit, an end counts up and replays action 0.
// Reaching the limit draws a new limit and plays a random pick, falling back to action 0 when the
// pick has no sound or no record, as with 0x7000 shifting to 0x6000 and 24576 % 5000 + 1 = 4577.
// With a randomaction element, one child is drawn. A child naming a sequence runs that sequence's
// range and shows the next entry unless the balloon's sequence is still within its deadline. Other
// children play action 0.
INSTANTIATE_TEST_SUITE_P(
    ActionEnd, SequencerDecisions,
    testing::Values(
        DecisionCase{"RandomActionsOffPlayAction0Again", {}, Call::Ended, {},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true}},
        // The limit starts at 0, so the first end already picks: state 1 becomes 2, the
        // action 2 % 3 + 1 = 3; the next limit is 10 + 5 + 4 % 6.
        DecisionCase{"FirstEndPicksARandomAction", {.randomMax = 3}, Call::Ended, {4},
                     {.startFrame = 91, .endFrame = 120, .clockRestarted = true,
                      .decision = {.camera = "cam3", .stopSound = 0},
                      .repeatLimit = 19, .soundIndex = 3, .soundPending = true}},
        // State 2 becomes 4: action 2, which has no sound, so action 0 plays instead.
        DecisionCase{"RandomActionWithoutSoundPlaysAction0", {.randomMax = 3, .pickState = 2},
                     Call::Ended, {0},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .repeatLimit = 15, .soundPending = true}},
        DecisionCase{"BelowTheLimitCountsOn", {.randomMax = 3, .repeatCount = 3, .repeatLimit = 10},
                     Call::Ended, {},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 4, .repeatLimit = 10, .soundPending = true}},
        DecisionCase{"RandomActionBeyondTheTablePlaysAction0",
                     {.randomMax = 5000, .pickState = 0x7000}, Call::Ended, {0},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .repeatLimit = 15, .soundPending = true}},
        DecisionCase{"WithoutAction0OnlyTheSoundRestarts", {.action0 = false}, Call::Ended, {},
                     {.soundPending = true}},
        // "randomaction" children: 0 names "dance", 1 has no name, 2 names no sequence.
        DecisionCase{"RandomActionStartsASequence", {.randomActionElement = true}, Call::Ended,
                     {0},
                     {.startFrame = 300, .endFrame = 330, .clockRestarted = true,
                      .decision = {.showNextEntry = true},
                      .attached = "dance", .soundPending = true}},
        DecisionCase{"SequenceWaitsWhileTheBalloonShowsAnother",
                     {.randomActionElement = true, .balloonHasSequence = true,
                      .balloonDeadline = kTimer + 1},
                     Call::Ended, {0},
                     {.startFrame = 300, .endFrame = 330, .clockRestarted = true,
                      .soundPending = true}},
        DecisionCase{"SequenceGoesOnWhenTheBalloonEntryExpired",
                     {.randomActionElement = true, .balloonHasSequence = true,
                      .balloonDeadline = kTimer - 1},
                     Call::Ended, {0},
                     {.startFrame = 300, .endFrame = 330, .clockRestarted = true,
                      .decision = {.showNextEntry = true},
                      .soundPending = true}},
        DecisionCase{"RandomActionChildWithoutName", {.randomActionElement = true}, Call::Ended,
                     {1},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true}},
        DecisionCase{"RandomActionNamingNoSequence", {.randomActionElement = true}, Call::Ended,
                     {2},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true}}),
    CaseName<DecisionCase>);

// A pick whose name matches a sequence's pick runs that sequence and attaches it, even while the
// balloon holds another. Otherwise the numbered action runs, with action 0 standing in for an
// undefined one, and the repeat count resets. Quiet still stops the old sound but sets no new one,
// and a previous sound index of -1 stops nothing. Mail plays action 98 only when it is defined.
INSTANTIATE_TEST_SUITE_P(
    PickAndMail, SequencerDecisions,
    testing::Values(
        // The sequence's range runs from now; no camera or sound changes.
        DecisionCase{"PickWithASequence", {.balloonHasSequence = true, .balloonDeadline = kTimer + 1},
                     Call::Pick, {},
                     {.startFrame = 200, .endFrame = 230, .clockRestarted = true,
                      .decision = {.showNextEntry = true},
                      .attached = "greet"},
                     1, "head"},
        DecisionCase{"PickWithoutASequenceStartsTheAction", {.repeatCount = 7}, Call::Pick, {},
                     {.startFrame = 31, .endFrame = 60, .clockRestarted = true,
                      .decision = {.camera = "cam1", .stopSound = 0},
                      .soundIndex = 1, .soundPending = true},
                     1, "hand"},  // "hand" is the pick of an element that is no sequence
        DecisionCase{"PickOfAnEmptyActionPlaysAction0", {}, Call::Pick, {},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0}, .soundPending = true},
                     5, "foot"},
        DecisionCase{"QuietStopsTheOldSoundAndSetsNoNewOne", {.quiet = true}, Call::Pick, {},
                     {.startFrame = 31, .endFrame = 60, .clockRestarted = true,
                      .decision = {.camera = "cam1", .stopSound = 0}},
                     1, "hand"},
        DecisionCase{"NoOldSoundToStop", {.soundIndex = -1}, Call::Pick, {},
                     {.startFrame = 31, .endFrame = 60, .clockRestarted = true,
                      .decision = {.camera = "cam1"}, .soundIndex = 1, .soundPending = true},
                     1, "hand"},
        DecisionCase{"MailStartsAction98", {.action98 = true}, Call::Mail, {},
                     {.startFrame = 121, .endFrame = 150, .clockRestarted = true,
                      .decision = {.camera = "cam98", .stopSound = 0},
                      .soundIndex = 8, .soundPending = true}},
        DecisionCase{"MailWithoutAction98ChangesNothing", {}, Call::Mail, {}, {}}),
    CaseName<DecisionCase>);

// Idle talk after an action end with random actions off (action 0, whose messages are for 8
// o'clock, any hour, and 8 o'clock; it is 15:30).
INSTANTIATE_TEST_SUITE_P(
    IdleTalk, SequencerDecisions,
    testing::Values(
        // Intervals low 60 and high 20 (the defaults): every 60 seconds, no random part.
        DecisionCase{"ActionMessageOfThisHour", {.nextTalkTime = kSeconds}, Call::Ended, {50},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0,
                                   .balloonText = BalloonText{"15:30 です", 6}},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 60}},
        DecisionCase{"FeedItem", {.nextTalkTime = 0}, Call::Ended, {51, 60},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0, .showRandomFeedItem = true},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 60}},
        DecisionCase{"NeitherByChance", {.nextTalkTime = 0}, Call::Ended, {100, 61},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 60}},
        DecisionCase{"NothingWhileAMenuIsOpen", {.nextTalkTime = 0, .menuOpen = true},
                     Call::Ended, {0},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 60}},
        DecisionCase{"NoFeedItemWhileAMenuIsOpen", {.nextTalkTime = 0, .menuOpen = true},
                     Call::Ended, {99},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 60}},
        DecisionCase{"NotBeforeItsTime", {.nextTalkTime = kSeconds + 1}, Call::Ended, {},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 1}},
        // Low 10, high 20: 10 seconds plus 25 modulo 11.
        DecisionCase{"IntervalWithARandomPart",
                     {.nextTalkTime = 0, .talkIntervalLow = 10, .talkIntervalHigh = 20},
                     Call::Ended, {25, 100, 99},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = kSeconds + 13}},
        DecisionCase{"NoIdleTalkBeforeTalkIsReady", {.talkReady = false, .nextTalkTime = 0},
                     Call::Ended, {},
                     {.startFrame = 1, .endFrame = 30, .clockRestarted = true,
                      .decision = {.camera = "cam0", .stopSound = 0},
                      .repeatCount = 1, .soundPending = true, .nextTalkTime = 0}}),
    CaseName<DecisionCase>);

// Each test starts from the default scenario's sequencer and inputs and changes only what it
// checks.
class SequencerRuns : public testing::Test {
 protected:
  SequencerRuns() : sequencer_(MakeSequencer(Scenario{})) {}

  std::unique_ptr<ActionSequencer> sequencer_;
  SequencerInputs inputs_ = InputsOf(Scenario{});
};

TEST_F(SequencerRuns, RandomActionsComeAfter15To20MoreEnds) {
  sequencer_->behaviour.randomMax = 3;  // time 10, jitter 5: the defaults
  for (const int jitterDraw : {0, 5, 11}) {
    ScriptedRandom random({jitterDraw});
    sequencer_->repeatCount = 0;
    sequencer_->repeatLimit = 0;
    sequencer_->ActionEnded(inputs_, random);  // the first end picks at once
    const std::int32_t picked = sequencer_->lastPick;
    int ends = 1;
    // ends includes the first picking end; the cap of 100 stops a run that never picks again.
    while (sequencer_->lastPick == picked && ends < 100) {
      ScriptedRandom more({jitterDraw});
      sequencer_->ActionEnded(inputs_, more);
      ++ends;
      if (sequencer_->lastPick != picked) break;
      // Ends below the limit draw nothing.
      EXPECT_EQ(more.used(), 0u);
    }
    // 10 + 5 + jitter draw modulo 6 ends play something else, then the next one picks again.
    EXPECT_EQ(ends - 2, 15 + jitterDraw % 6) << "jitter draw " << jitterDraw;
  }
}

// Over 500 successive picks for each size, every pick stays within 1 to randomMax and differs from
// the one before, so with 2 choices the picks must alternate.
TEST_F(SequencerRuns, RandomPicksNeverRepeatTheLastOne) {
  for (const std::int32_t randomMax : {2, 3, 7, 50}) {
    sequencer_->behaviour.randomMax = randomMax;
    sequencer_->pickState = 1;
    // The first pick from state 1 sets the value the loop compares against.
    std::int32_t previous = sequencer_->PickRandomAction();
    for (int pick = 0; pick < 500; ++pick) {
      const std::int32_t next = sequencer_->PickRandomAction();
      ASSERT_NE(next, previous) << "among " << randomMax;
      ASSERT_GE(next, 1);
      ASSERT_LE(next, randomMax);
      previous = next;
    }
  }
}

TEST_F(SequencerRuns, TheGeneratorIsAFifteenBitShiftRegister) {
  // The pick is the new state modulo randomMax plus one: 0x0643 is 1603, and 1603 % 1000 + 1 =
  // 604.
  sequencer_->behaviour.randomMax = 1000;
  sequencer_->pickState = 0x4321;
  // 0x4321 << 1 = 0x8642, masked 0x0642; bit 8 of 0x4321 is 1, bit 3 is 0: 0x0643.
  EXPECT_EQ(sequencer_->PickRandomAction(), 0x0643 % 1000 + 1);
  EXPECT_EQ(sequencer_->pickState, 0x0643u);
}

TEST_F(SequencerRuns, OneChoiceIsRepeatedAfterAHundredDraws) {
  // With a single choice the no-repeat rule cannot hold, and 1 still comes back.
  sequencer_->behaviour.randomMax = 1;
  EXPECT_EQ(sequencer_->PickRandomAction(), 1);
  EXPECT_EQ(sequencer_->PickRandomAction(), 1);
  sequencer_->pickState = 0;  // a state of 0 stays 0: always 1
  EXPECT_EQ(sequencer_->PickRandomAction(), 1);
}

TEST_F(SequencerRuns, StartUpSeedsTheGeneratorWithoutZero) {
  // Seeds of 0 and above 0x7FFF must still land in the 15-bit state, where 0 would freeze the
  // generator as the previous test shows.
  for (const int seed : {0, 0x7FFE, 0x7FFF, 0xFFFF, 2147483647}) {
    ScriptedRandom random({seed});
    sequencer_->actions[0].lastFrame = 0;  // no action: only the seed
    sequencer_->StartupAction(inputs_, random);
    EXPECT_GE(sequencer_->pickState, 1u);
    EXPECT_LE(sequencer_->pickState, 0x7FFFu);
  }
}

TEST_F(SequencerRuns, HostileRandomNumbersStayInRange) {
  BehaviourSettings& behaviour = sequencer_->behaviour;
  behaviour.randomMax = 3;
  behaviour.randomTime = std::numeric_limits<std::int32_t>::max();
  behaviour.randomJitter = std::numeric_limits<std::int32_t>::max();
  ScriptedRandom random({std::numeric_limits<int>::max()});
  sequencer_->ActionEnded(inputs_, random);
  // The sum of two int32 maxima and a jitter part would overflow; the limit is held at the maximum
  // instead.
  EXPECT_EQ(sequencer_->repeatLimit, std::numeric_limits<std::int32_t>::max());

  behaviour.randomTime = std::numeric_limits<std::int32_t>::min();
  // A negative jitter takes no draw, hence the empty ScriptedRandom below.
  behaviour.randomJitter = -5;
  sequencer_->repeatCount = sequencer_->repeatLimit = 0;
  ScriptedRandom none;
  sequencer_->ActionEnded(inputs_, none);
  EXPECT_EQ(sequencer_->repeatLimit, 1);  // at least one end between random actions
}

// Decisions come every 7 seconds, and a talk sets the next one 60 seconds after the decision that
// talked. From kSeconds the talk is due at +60 and first met at +63, then due at +123 and met at
// +126, then due at +186 and met at +189.
TEST_F(SequencerRuns, TalkComesEveryIntervalAtTheFirstDecisionAfterIt) {
  sequencer_->nextTalkTime = 0;
  std::vector<std::int64_t> talks;
  for (std::int64_t second = kSeconds; second < kSeconds + 200; second += 7) {
    inputs_.seconds = second;
    const std::int64_t due = sequencer_->nextTalkTime;
    // Two draws of 100 give neither a message nor a feed item, so a drawn number marks a talk
    // without changing the decision.
    ScriptedRandom random({100, 100});  // talk, though it says nothing
    sequencer_->ActionEnded(inputs_, random);
    if (random.used() > 0) {
      EXPECT_GE(second, due);
      talks.push_back(second);
    }
  }
  EXPECT_EQ(talks, (std::vector<std::int64_t>{kSeconds, kSeconds + 63, kSeconds + 126,
                                              kSeconds + 189}));
}

TEST_F(SequencerRuns, ActionByNameFindsTheFirstOfExactlyThatName) {
  // A later entry with the same name must not win over action 1.
  sequencer_->actions[40].name = "wave";
  EXPECT_EQ(sequencer_->ActionByName("wave"), 1);
  // Matching is exact and case-sensitive, and undefined entries' empty names never match.
  EXPECT_EQ(sequencer_->ActionByName("Wave"), -1);
  EXPECT_EQ(sequencer_->ActionByName("wav"), -1);
  EXPECT_EQ(sequencer_->ActionByName(""), -1);  // not the first undefined entry
}

TEST_F(SequencerRuns, SceneRangeRunsFromNow) {
  // BeginSceneRange takes the range from behaviour and the start time from its argument, and puts
  // the frame time back to 1.
  sequencer_->behaviour.rangeFirst = 12;
  sequencer_->behaviour.rangeLast = 48;
  sequencer_->BeginSceneRange(4242);
  EXPECT_EQ(sequencer_->clock.startFrame, 12);
  EXPECT_EQ(sequencer_->clock.endFrame, 48);
  EXPECT_EQ(sequencer_->clock.frameTime, 1.0);
  EXPECT_EQ(sequencer_->clock.startTime, 4242u);
}

TEST_F(SequencerRuns, FeedActionsReplaceTheWholeRecordWithinTheTable) {
  // Fields that DefineAction does not take are set first, so the check shows that they are reset
  // rather than kept.
  sequencer_->actions[2].camera = "cam0";
  sequencer_->actions[2].soundIndex = 3;
  sequencer_->actions[2].messages.push_back({5, -1, "hello"});
  EXPECT_TRUE(sequencer_->DefineAction(2, "wave", 10, 40));
  ActionRecord expected;
  expected.name = "wave";
  expected.firstFrame = 10;
  expected.lastFrame = 40;
  // Apart from name and frames, the record equals a default one; even the id is the default
  // record's.
  EXPECT_EQ(sequencer_->actions[2], expected);
  EXPECT_TRUE(IsActionDefined(sequencer_->actions, 2));

  const ActionTable before = sequencer_->actions;
  // A negative id is refused and leaves the table as it was.
  EXPECT_FALSE(sequencer_->DefineAction(-1, "negative", 1, 2));
  EXPECT_EQ(sequencer_->actions, before);
}

TEST_F(SequencerRuns, FeedActionsBeyondTheTableAreAppendedUpToALimit) {
  // Ids past the table are not used as indexes: each such record goes on the end in call order,
  // with id -1.
  EXPECT_TRUE(sequencer_->DefineAction(1000, "beyond", 7, 9));
  EXPECT_TRUE(sequencer_->DefineAction(123456, "further", 1, 2));
  ASSERT_EQ(sequencer_->actions.size(), kActionCount + 2);
  const ActionRecord& appended = sequencer_->actions[kActionCount];
  EXPECT_EQ(appended.id, -1);
  EXPECT_EQ(appended.lastFrame, 9);
  EXPECT_EQ(sequencer_->ActionByName("further"), static_cast<std::int32_t>(kActionCount + 1));

  // Appending goes on until the table holds kMaxActionRecords records; one more is refused.
  while (sequencer_->actions.size() < kMaxActionRecords) {
    ASSERT_TRUE(sequencer_->DefineAction(1000, "more", 1, 2));
  }
  EXPECT_FALSE(sequencer_->DefineAction(1000, "one too many", 1, 2));
  EXPECT_EQ(sequencer_->actions.size(), kMaxActionRecords);
}

// An action runs for ten seconds, then "randomaction" starts the sequence "dance" (300-330):
// a tenth of a second later it shows its third frame, not its last.
TEST_F(SequencerRuns, ASequenceStartsAtItsFirstFrame) {
  // Random picks are off in this scenario, so the single draw below selects the randomaction
  // child, and 0 is dance.
  sequencer_ = MakeSequencer({.randomActionElement = true});
  ScriptedRandom none;
  // Starts action 1 at kWallClock, so a clock that was not restarted for the sequence would show a
  // later frame.
  sequencer_->NextAction({}, 1, {}, inputs_, none);
  SequencerInputs later = inputs_;
  later.wallClockMs = inputs_.wallClockMs + 10000;
  ScriptedRandom danceChild({0});
  sequencer_->ActionEnded(later, danceChild);
  ASSERT_EQ(sequencer_->clock.startFrame, 300);

  AdvanceClock(sequencer_->clock, later.wallClockMs + 100);
  EXPECT_EQ(FrameOf(sequencer_->clock.frameTime), 303);
}

TEST_F(SequencerRuns, FeedRandomParametersReplaceTheScenes) {
  // The arguments are, in order, randomMax, randomTime and randomJitter, and they overwrite what
  // the scene set.
  sequencer_->SetRandomParameters(4, 12, 2);
  EXPECT_EQ(sequencer_->behaviour.randomMax, 4);
  EXPECT_EQ(sequencer_->behaviour.randomTime, 12);
  EXPECT_EQ(sequencer_->behaviour.randomJitter, 2);
}

}  // namespace
