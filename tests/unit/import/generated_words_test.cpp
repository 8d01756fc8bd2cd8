/*
 * Checks the text generated for an imported character, once for each rig from BothKindsOfRig. The
 * parameterised test runs through every language and name case. Each action message, the start-up
 * message and each script line must keep every line within a byte budget, and script lines must
 * also convert to Shift_JIS. The idle action must cover all 24 hours, and the greeting must
 * contain the expected word for the character. The second test checks the script's structure: each
 * sequence replays some action's whole frame range, each pick sequence starts the same action as
 * its pick region, and only a minority of random choices start a sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/unit/case_name.h"
#include "tests/unit/import/motion_test_rigs.h"
#include "tools/make_character/message_file.h"
#include "xml/shift_jis.h"

namespace {

// One parameter: `name` is the printed case name, `characterName` goes into ImportOptions::name,
// and `shown` is what the greeting must contain once converted to Shift_JIS.
struct WordsCase {
  const char* name;
  Language language;
  std::u8string characterName;
  std::u8string shown;  // what the greeting calls the character
};

// Lets gtest print a failing parameter by its case name rather than dumping the struct's bytes.
void PrintTo(const WordsCase& test, std::ostream* out) { *out << test.name; }

class GeneratedWordsTest : public testing::TestWithParam<WordsCase> {};

// The name cases bracket the length limit: eight katakana take 16 Shift_JIS bytes and are kept,
// nine take 18 and give "わたし"; "Sixteen Letters!" is 16 bytes and is kept. Names with the other
// features listed fall back to the word for "I".
INSTANTIATE_TEST_SUITE_P(
    Languages, GeneratedWordsTest,
    testing::Values(
        WordsCase{"Japanese", Language::Japanese, u8"ミライ", u8"ミライ"},
        WordsCase{"JapaneseUnnamed", Language::Japanese, u8"", u8"わたし"},
        WordsCase{"JapaneseLongestName", Language::Japanese, u8"ミライミライミライ", u8"わたし"},
        WordsCase{"JapaneseLongName", Language::Japanese, u8"ミライミライミラ", u8"ミライミライミラ"},
        WordsCase{"English", Language::English, u8"Mirai", u8"Mirai"},
        WordsCase{"EnglishUnnamed", Language::English, u8"", u8"me"},
        WordsCase{"EnglishLongName", Language::English, u8"Sixteen Letters!", u8"Sixteen Letters!"},
        WordsCase{"NoShiftJis", Language::English, u8"Mirai\U0001F600", u8"me"},
        WordsCase{"Backslash", Language::English, u8"Mi\\nrai", u8"me"},
        WordsCase{"LineFeed", Language::Japanese, u8"ミ\nライ", u8"わたし"},
        WordsCase{"Tag", Language::English, u8"<b>Mirai", u8"me"},
        WordsCase{"TimeLetters", Language::English, u8"EMMA", u8"me"},
        WordsCase{"LeadingBlank", Language::English, u8" Mirai", u8"me"}),
    CaseName<WordsCase>);

// As short as the default character's lines: the balloon stays a comfortable size.
constexpr std::size_t kLongestLineBytes = 48;

// Lengths are in bytes of the given encoding, so a kana counts as 2. For "ab\ncd" the loop checks
// "ab" and the tail check below checks "cd"; an empty string checks one line of length 0.
void ExpectLinesFit(const std::string& shiftJis, const std::string& what) {
  std::size_t start = 0;
  for (std::size_t end = shiftJis.find('\n'); end != std::string::npos;
       end = shiftJis.find('\n', start)) {
    EXPECT_LE(end - start, kLongestLineBytes) << what;
    start = end + 1;
  }
  // The loop only sees segments that end in '\n', so the last segment (or the whole string when
  // there is no newline) is checked here.
  EXPECT_LE(shiftJis.size() - start, kLongestLineBytes) << what;
}

TEST_P(GeneratedWordsTest, EveryTextConvertsAndFitsTheBalloon) {
  ImportOptions options;
  options.language = GetParam().language;
  options.name = Utf8Bytes(GetParam().characterName);
  for (Rig& rig : BothKindsOfRig()) {
    // The rig is moved into Generated and is not used again in this iteration.
    Generated generated{std::move(rig), options};
    const CharacterPackage& character = generated.character;
    IconvCodePages codePages;

    // The message file takes every message and the start-up message.
    const MessageFileText file =
        WriteMessageFile(character.actions, character.startupMessage,
                         character.startupMessageSeconds);
    EXPECT_EQ(file.error, "");
    // Stops here on an empty start-up message, since the line checks below would then pass on
    // nothing.
    ASSERT_FALSE(character.startupMessage.empty());
    EXPECT_GT(character.startupMessageSeconds, 0);
    ExpectLinesFit(character.startupMessage, "the start-up message");
    // Action messages are checked as stored, without conversion. The greeting search below finds
    // Shift_JIS bytes in them, so their text is held in Shift_JIS.
    for (const ActionRecord* action : generated.Actions()) {
      EXPECT_FALSE(action->messages.empty()) << action->name;
      for (const MessageRecord& message : action->messages) {
        ExpectLinesFit(message.text, action->name);
      }
    }
    // The idle greets by the hour of the day.
    std::set<std::int32_t> hours;
    // Action 0's messages are collected by hour; each hour from 0 to 23 must appear on at least
    // one of them.
    for (const MessageRecord& message : character.actions[0].messages) hours.insert(message.hour);
    for (std::int32_t hour = 0; hour < 24; ++hour) EXPECT_TRUE(hours.count(hour)) << hour;

    // The greeting calls the character by its name, or by a word for "I".
    const std::optional<std::string> shown =
        ShiftJisFromUtf8(Utf8Bytes(GetParam().shown), codePages);
    ASSERT_TRUE(shown);
    // The first message of action 99 must contain the Shift_JIS bytes of `shown`; at() throws, and
    // so fails the test, when that action has no messages.
    EXPECT_NE(character.actions[99].messages.at(0).text.find(*shown), std::string::npos);

    for (const ScriptSequence& sequence : character.script.sequences) {
      for (const ScriptEntry& entry : sequence.entries) {
        // A copy, so that an entry without choices can be checked through its single text in the
        // same loop.
        std::vector<std::u8string> texts = entry.choices;
        if (texts.empty()) texts.push_back(entry.text);
        for (const std::u8string& text : texts) {
          const std::optional<std::string> converted =
              ShiftJisFromUtf8(Utf8Bytes(text), codePages);
          ASSERT_TRUE(converted) << sequence.name;
          ExpectLinesFit(*converted, sequence.name);
          // A line that converts to nothing fails even though it fits.
          EXPECT_FALSE(converted->empty()) << sequence.name;
        }
      }
    }
  }
}

// Checks the script built for each kind of rig: sequences map to actions by frame range, pick
// sequences follow the rig's pick regions, and random choices are mostly empty.
TEST(GeneratedScriptTest, ReactsToEachPickMeshOverItsAction) {
  for (Rig& rig : BothKindsOfRig()) {
    const Generated generated{std::move(rig)};
    const MessageScript& script = generated.character.script;
    const std::vector<const ActionRecord*> actions = generated.Actions();
    std::set<std::string> picked;
    std::set<std::string> names;
    for (const ScriptSequence& sequence : script.sequences) {
      names.insert(sequence.name);
      EXPECT_FALSE(sequence.entries.empty()) << sequence.name;
      // A sequence plays an action's frames, from its first to its last.
      const auto over =
          std::find_if(actions.begin(), actions.end(), [&](const ActionRecord* action) {
            // The match is by exact first and last frame, not by name.
            return action->firstFrame == sequence.start && action->lastFrame == sequence.end;
          });
      ASSERT_NE(over, actions.end()) << sequence.name;
      // Sequences without a pick mesh are checked only for their frame range.
      if (sequence.pick.empty()) continue;
      picked.insert(sequence.pick);
      // It is the action the same click starts.
      const auto region =
          std::find_if(generated.rig.picks.begin(), generated.rig.picks.end(),
                       [&](const PickRegion& pick) { return pick.mesh == sequence.pick; });
      ASSERT_NE(region, generated.rig.picks.end()) << sequence.pick;
      // The action whose frames the sequence plays must be the one the pick region for that mesh
      // names.
      EXPECT_EQ((*over)->name, region->action);
    }
    // Every picked mesh was found among the regions, and the set has as many distinct meshes as
    // there are regions.
    EXPECT_EQ(picked.size(), generated.rig.picks.size());

    // Mostly the character carries on; now and then it greets or talks over "talk"'s frames.
    const ActionRecord& talk = *generated.Named("talk");
    std::size_t scripted = 0;
    for (const std::string& choice : script.randomChoices) {
      // An empty choice starts no sequence for that round.
      if (choice.empty()) continue;
      ++scripted;
      ASSERT_TRUE(names.count(choice)) << choice;
    }
    EXPECT_GE(scripted, 3u);
    // No more than a quarter of the choices start a sequence: three scripted choices need at least
    // twelve in all.
    EXPECT_LE(scripted * 4, script.randomChoices.size());
    const auto talking = std::count_if(
        script.sequences.begin(), script.sequences.end(), [&](const ScriptSequence& sequence) {
          return sequence.start == talk.firstFrame && sequence.end == talk.lastFrame;
        });
    // At least two sequences replay exactly the frames of "talk".
    EXPECT_GE(talking, 2);
  }
}

}  // namespace
