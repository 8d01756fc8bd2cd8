/*
 * Round-trips action messages and a startup message through text. WriteMessageFile turns an
 * ActionTable, a startup text and its seconds into file text and an error string, and
 * ReadMessageText parses that text into a SceneFixture. Refused texts must give no file text, and
 * the error must name the action.
 */
#include "tools/make_character/message_file.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"
#include "tests/unit/scene/scene_fixture.h"

namespace {

ActionTable TwoActions() {
  ActionTable actions;
  actions[0].id = 0;
  // Each text here keeps to the rules that the refusal cases below break: it ends in a line feed,
  // and every inner break follows a space.
  actions[0].messages = {{6, 7, "good morning\n"}, {5, -1, "any hour \nsecond line\n"}};
  actions[12].id = 12;
  actions[12].messages = {{3, 23, "late\n"}};
  return actions;
}

TEST(MessageFileTest, ReadsBackAsTheMessagesItWasWrittenFrom) {
  const ActionTable written = TwoActions();
  const MessageFileText file = WriteMessageFile(written, "hello \nthere\n", 9);
  ASSERT_EQ(file.error, "");

  SceneFixture scene;
  // The scene's slots 0 and 12 are marked used before reading, matching the written table.
  scene.actions[0].id = 0;
  scene.actions[12].id = 12;
  SceneTarget target = scene.Target();
  ReadMessageText(file.text, target);
  EXPECT_EQ(scene.actions[0].messages, written[0].messages);
  EXPECT_EQ(scene.actions[12].messages, written[12].messages);
  EXPECT_EQ(scene.pendingMessage, "hello \nthere\n");
  EXPECT_EQ(scene.pendingMessageSeconds, 9);
  EXPECT_TRUE(scene.messageErrors.empty());
}

TEST(MessageFileTest, WritesNoStartupLineForAnEmptyMessage) {
  const MessageFileText file = WriteMessageFile(TwoActions(), "", 0);
  // Here an empty startup text must produce no newline followed by '-' anywhere in the file.
  EXPECT_EQ(file.text.find("\n-"), std::string::npos);
}

struct RefusalCase {
  const char* name;
  std::string text;
};

class MessageRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MessageRefusalTest, IsRefusedWithTheMessageNamed) {
  ActionTable actions;
  actions[3].id = 3;
  // A single bad message is enough to blank the whole file.
  actions[3].messages = {{5, -1, GetParam().text}};
  const MessageFileText file = WriteMessageFile(actions, "", 0);
  EXPECT_EQ(file.text, "");
  EXPECT_NE(file.error.find("action 3"), std::string::npos) << file.error;
}

// The cases are: no final line feed, a leading space, a break without a space before it, a literal
// backslash-n, and a 520-character line.
INSTANTIATE_TEST_SUITE_P(
    TextsAMessageLineCannotCarry, MessageRefusalTest,
    testing::Values(RefusalCase{"NoLineFeed", "no line feed"},
                    RefusalCase{"LeadingBlank", " leading blank\n"},
                    RefusalCase{"BreakWithoutSpace", "bare\nbreak\n"},
                    RefusalCase{"BackslashN", "a \\n escape\n"},
                    RefusalCase{"TooLong", std::string(520, 'x') + "\n"}),
    CaseName<RefusalCase>);

}  // namespace
