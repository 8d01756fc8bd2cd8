// What the default character says: the messages of its actions (greetings by the hour of the
// day, a word for each action), the one-shot message at start-up, and the behaviour script of
// "message.xml" with a sequence for each part that can be clicked.
#include <optional>
#include <stdexcept>

#include "tools/make_character/character_parts.h"
#include "xml/code_pages_iconv.h"
#include "xml/shift_jis.h"

namespace character {
namespace {

constexpr std::int32_t kSeconds = 6;
constexpr std::int32_t kAnyHour = -1;

// A message as the program holds it once read: Shift-JIS, ending with its line's line feed.
MessageRecord Message(std::u8string_view text, std::int32_t hour = kAnyHour,
                      std::int32_t seconds = kSeconds) {
  return {seconds, hour, ShiftJis(text) + "\n"};
}

void AddGreetingsByHour(std::vector<MessageRecord>& messages) {
  for (std::int32_t hour = 0; hour < 24; ++hour) {
    if (hour >= 5 && hour <= 10) {
      messages.push_back(Message(u8"おはよう！今日もいい一日になりますように。", hour));
    } else if (hour >= 11 && hour <= 13) {
      messages.push_back(Message(u8"お昼だね。ごはん、ちゃんと食べた？", hour));
    } else if (hour >= 14 && hour <= 17) {
      messages.push_back(Message(u8"午後もいっしょにがんばろうね。", hour));
    } else if (hour >= 18 && hour <= 21) {
      messages.push_back(Message(u8"こんばんは。今日もおつかれさま！", hour));
    } else {
      messages.push_back(Message(u8"夜ふかしはほどほどにね…おやすみなさい。", hour));
    }
  }
}

ScriptSequence Over(ActionId action, std::string name, std::string pick,
                    std::vector<ScriptEntry> entries) {
  const FrameRange frames = ActionOf(action).frames;
  return {std::move(name), std::move(pick), frames.first, frames.last, std::move(entries)};
}

}  // namespace

std::string ShiftJis(std::u8string_view text) {
  IconvCodePages codePages;
  std::optional<std::string> bytes = ShiftJisFromUtf8(Utf8Bytes(text), codePages);
  if (!bytes) {
    throw std::logic_error("a text of the character has no Shift-JIS form: " + Utf8Bytes(text));
  }
  return *bytes;
}

void AddMessages(ActionTable& actions) {
  std::vector<MessageRecord>& idle = actions[kIdle].messages;
  AddGreetingsByHour(idle);
  idle.push_back(Message(u8"いまHH時MM分だよ。"));
  idle.push_back(Message(u8"なにかお手伝いできることある？"));
  idle.push_back(Message(u8"右クリックしてくれたら、うれしいな。"));

  const std::pair<ActionId, std::vector<std::u8string_view>> words[] = {
      {kGreeting, {u8"こんにちは！ニンベットだよ。よろしくね！"}},
      {kNewMail, {u8"メールが届いたよ！"}},
      {kWave, {u8"やっほー！", u8"こっちこっち～！"}},
      {kNod, {u8"うんうん。", u8"なるほどね。"}},
      {kHop, {u8"ぴょんっ！", u8"えいっ！"}},
      {kBow, {u8"いつもありがとう。", u8"よろしくお願いします。"}},
      {kLookAround, {u8"あれ？なにか聞こえたような…", u8"きょろきょろ…"}},
      {kDance, {u8"ららら～♪", u8"いっしょにおどろう！"}},
      {kHeadPat, {u8"えへへ、うれしいな。"}},
      {kTickle, {u8"きゃっ、くすぐったい！"}},
      {kHighFiveRight, {u8"いぇーい！"}},
      {kHighFiveLeft, {u8"ハイタッチ！"}},
  };
  for (const auto& [action, texts] : words) {
    for (const std::u8string_view text : texts) {
      actions[action].messages.push_back(Message(text));
    }
  }
}

std::u8string StartupMessage() {
  // " \n" breaks the line, as the balloon shows it.
  return u8"はじめまして！ニンベットです。 \nわたしを右クリックしてみてね。";
}

MessageScript BehaviourScript() {
  MessageScript script;
  script.sequences = {
      Over(kGreeting, "hello", "",
           {{u8"こんにちは！", {}, 20},
            {{}, {u8"今日はどんな一日だった？", u8"会えてうれしいな！"}, 30}}),
      Over(kDance, "hum", "", {{u8"ふんふふ～ん♪", {}, 30}, {u8"今日もいい日♪", {}, 25}}),
      Over(kHeadPat, "pat", "pick_head",
           {{{}, {u8"えへへ…", u8"なでなでしてくれるの？", u8"もっとなでて～"}, 25},
            {u8"ありがとう♪", {}, 20}}),
      Over(kTickle, "tickle", "pick_body",
           {{{}, {u8"きゃははっ！", u8"くすぐったいってば～"}, 25}}),
      Over(kHighFiveRight, "high_five_right", "pick_hand_R", {{u8"いぇーい！", {}, 20}}),
      Over(kHighFiveLeft, "high_five_left", "pick_hand_L", {{u8"ハイタッチ！", {}, 20}}),
  };
  // Now and then, when an action ends, a scripted moment; mostly the character carries on.
  script.randomChoices = {"hum", "hello"};
  script.randomChoices.resize(12);
  return script;
}

}  // namespace character
