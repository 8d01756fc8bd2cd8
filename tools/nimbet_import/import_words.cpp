// What an imported character says, in Japanese or English: greetings by the hour of the day, a
// word or two for each action, the one-shot message at start-up, and the behaviour script with
// its reactions to clicks, the greeting and a few things to talk about. Its name goes into the
// words when the balloon can show it as written; otherwise a word for "I" or "me" stands in.
#include <optional>
#include <string>

#include "tools/nimbet_import/generated_actions.h"
#include "xml/code_pages.h"
#include "xml/shift_jis.h"

namespace {

constexpr std::int32_t kSeconds = 6;
constexpr std::int32_t kAnyHour = -1;
constexpr std::int32_t kStartupSeconds = 8;
// Every line of the words holds at most 32 bytes besides the name, so that with a name of this
// many Shift-JIS bytes it stays as short as the default character's lines.
constexpr std::size_t kLongestName = 16;
// The choices one is drawn from when an action ends: the few scripted moments (one draw in six
// or so, as with the default character), and carrying on for the rest.
constexpr std::size_t kRandomChoices = 24;

// A text in both languages; "{name}" stands for the character's name.
struct Words {
  std::u8string_view japanese;
  std::u8string_view english;
};

constexpr std::u8string_view kNameMark = u8"{name}";

std::u8string AsUtf8(std::string_view bytes) {
  return {reinterpret_cast<const char8_t*>(bytes.data()), bytes.size()};
}

// A name the balloon shows as written: Shift-JIS has it, it is short, and nothing in it is taken
// for something else (a control character, a backslash that would break the line, a tag the
// balloon drops, the HH and MM that become the time, a leading blank the message file skips).
bool ShowsAsWritten(const std::string& name, CodePageConverter& codePages) {
  if (name.empty() || name.front() == ' ') return false;
  for (const char byte : name) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F || byte == '\\' || byte == '<') return false;
  }
  if (name.find("HH") != std::string::npos || name.find("MM") != std::string::npos) return false;
  const std::optional<std::string> shiftJis = ShiftJisFromUtf8(name, codePages);
  return shiftJis && shiftJis->size() <= kLongestName;
}

class Speaker {
 public:
  Speaker(const ImportOptions& options, CodePageConverter& codePages)
      : language_(options.language), codePages_(codePages) {
    if (ShowsAsWritten(options.name, codePages)) {
      name_ = AsUtf8(options.name);
    } else {
      name_ = language_ == Language::Japanese ? u8"わたし" : u8"me";
    }
  }

  // The text in the character's language with its name put in.
  std::u8string Say(const Words& words) const {
    std::u8string text(language_ == Language::Japanese ? words.japanese : words.english);
    for (std::size_t at = text.find(kNameMark); at != std::u8string::npos;
         at = text.find(kNameMark, at + name_.size())) {
      text.replace(at, kNameMark.size(), name_);
    }
    return text;
  }

  // The text as the program holds a message: Shift-JIS, ending with its line feed.
  std::optional<std::string> Message(const Words& words) const {
    const std::optional<std::string> bytes = ShiftJisFromUtf8(Utf8Bytes(Say(words)), codePages_);
    if (!bytes) return std::nullopt;
    return *bytes + "\n";
  }

 private:
  Language language_;
  CodePageConverter& codePages_;
  std::u8string name_;
};

void AddMessage(const Speaker& speaker, const Words& words, std::int32_t hour,
                std::vector<MessageRecord>& messages) {
  if (std::optional<std::string> text = speaker.Message(words)) {
    messages.push_back({kSeconds, hour, std::move(*text)});
  }
}

Words GreetingOfHour(std::int32_t hour) {
  if (hour >= 5 && hour <= 10) return {u8"おはよう！いい朝だね。", u8"Good morning! Lovely day."};
  if (hour >= 11 && hour <= 13) return {u8"お昼ごはんの時間だよ。", u8"Time for lunch!"};
  if (hour >= 14 && hour <= 17) return {u8"午後もいっしょにがんばろう！", u8"Let's keep going!"};
  if (hour >= 18 && hour <= 21) return {u8"こんばんは。おつかれさま！", u8"Good evening. Well done!"};
  return {u8"もう遅いよ。おやすみなさい…", u8"It's late... good night."};
}

std::vector<Words> WordsOf(Moment moment) {
  switch (moment) {
    case Moment::Idle:
      return {{u8"いまHH時MM分だよ。", u8"It's HH:MM now."},
              {u8"{name}はここにいるよ。", u8"I'm right here."},
              {u8"いっしょにいると楽しいね。", u8"It's fun being with you."}};
    case Moment::Greeting:
      return {{u8"こんにちは！{name}だよ。 \nよろしくね！", u8"Hello! It's {name}. \nNice to meet you!"}};
    case Moment::NewMail: return {{u8"メールが届いたよ！", u8"You've got mail!"}};
    case Moment::Talk:
      return {{u8"ねえねえ、聞いて！", u8"Hey, listen!"},
              {u8"今日はなにしてるの？", u8"What are you up to?"}};
    case Moment::Nod: return {{u8"うんうん。", u8"Mm-hm."}, {u8"なるほどね。", u8"I see."}};
    case Moment::LookAround:
      return {{u8"あれ？なにか聞こえた？", u8"Huh? Did you hear that?"},
              {u8"きょろきょろ…", u8"Looking around..."}};
    case Moment::Stretch:
      return {{u8"ん～っ、のびのび～。", u8"Mmm, a good stretch!"},
              {u8"ちょっとひと休み。", u8"Time for a little break."}};
    case Moment::Bow:
      return {{u8"いつもありがとう。", u8"Thank you, as always."},
              {u8"よろしくお願いします。", u8"Glad to be here."}};
    case Moment::HappyTilt: return {{u8"えへへ♪", u8"Hehe!"}, {u8"いい気分！", u8"I feel great!"}};
    case Moment::Wave: return {{u8"やっほー！", u8"Yoo-hoo!"}, {u8"こっちこっち～！", u8"Over here!"}};
    case Moment::Hum: return {{u8"ふんふふ～ん♪", u8"La la la~"}};
    case Moment::HeadPat: return {{u8"えへへ、うれしいな。", u8"Hehe, that's nice."}};
    case Moment::Tickle: return {{u8"きゃっ、くすぐったい！", u8"Eek, that tickles!"}};
    case Moment::WaveBack: return {{u8"いぇーい！", u8"Hi there!"}};
    case Moment::Step: return {{u8"おっとっと！", u8"Whoa, careful!"}};
    case Moment::TurnLeft: return {{u8"あっちはなにかな？", u8"What's over there?"}};
    case Moment::TurnRight: return {{u8"こっちはどうかな？", u8"And over here?"}};
    case Moment::Spin: return {{u8"くるりん♪", u8"Round and round!"}};
    case Moment::Bob: return {{u8"ぴょこぴょこ♪", u8"Boing, boing!"}};
    case Moment::Jump: return {{u8"わっ！びっくりした！", u8"Whoa! You surprised me!"}};
  }
  return {};
}

void AddMessages(const std::vector<GeneratedAction>& actions, const Speaker& speaker,
                 ActionTable& table) {
  for (const GeneratedAction& action : actions) {
    std::vector<MessageRecord>& messages = table[static_cast<std::size_t>(action.id)].messages;
    if (action.moment == Moment::Idle) {
      for (std::int32_t hour = 0; hour < 24; ++hour) {
        AddMessage(speaker, GreetingOfHour(hour), hour, messages);
      }
    }
    for (const Words& words : WordsOf(action.moment)) {
      AddMessage(speaker, words, kAnyHour, messages);
    }
  }
}

// [SECTION] The behaviour script

ScriptEntry Line(const Speaker& speaker, const Words& words, std::int32_t tenths) {
  return {speaker.Say(words), {}, tenths};
}

ScriptEntry OneOf(const Speaker& speaker, std::initializer_list<Words> choices,
                  std::int32_t tenths) {
  ScriptEntry entry{{}, {}, tenths};
  for (const Words& words : choices) entry.choices.push_back(speaker.Say(words));
  return entry;
}

// What the character says while it reacts to a click; the sequence's name.
std::pair<std::string, std::vector<ScriptEntry>> Reaction(const Speaker& speaker,
                                                          Moment moment) {
  switch (moment) {
    case Moment::HeadPat:
      return {"pat",
              {OneOf(speaker,
                     {{u8"えへへ…", u8"Hehe..."},
                      {u8"なでなでしてくれるの？", u8"Are you patting me?"},
                      {u8"もっとなでて～", u8"More, please!"}},
                     25),
               Line(speaker, {u8"ありがとう♪", u8"Thank you!"}, 20)}};
    case Moment::Tickle:
      return {"tickle",
              {OneOf(speaker,
                     {{u8"きゃははっ！", u8"Ahaha!"},
                      {u8"くすぐったいってば～", u8"Stop, that tickles!"}},
                     25)}};
    case Moment::WaveBack:
      return {"wave_back",
              {OneOf(speaker, {{u8"やっほー！", u8"Hi-hi!"}, {u8"ハイタッチ！", u8"High five!"}},
                     20)}};
    case Moment::Step:
      return {"step",
              {OneOf(speaker,
                     {{u8"おっとっと…", u8"Whoa, whoa..."},
                      {u8"足はだめだよ～", u8"Not my feet!"}},
                     20)}};
    default:
      return {"jump",
              {OneOf(speaker, {{u8"わっ！", u8"Whoa!"}, {u8"びっくりした～", u8"You startled me!"}},
                     20)}};
  }
}

// Things to talk about, each said over the talk action's frames.
std::vector<std::pair<std::string, std::vector<ScriptEntry>>> Chats(const Speaker& speaker) {
  return {
      {"chat_weather",
       {Line(speaker, {u8"今日の天気はどうかな？", u8"How's the weather today?"}, 25),
        Line(speaker, {u8"晴れるといいね。", u8"I hope it's sunny."}, 20)}},
      {"chat_rest",
       {Line(speaker, {u8"ちょっと休けいしない？", u8"Shall we take a break?"}, 25),
        OneOf(speaker,
              {{u8"お茶でもどう？", u8"How about some tea?"},
               {u8"のびをするといいよ。", u8"A stretch helps!"}},
              25)}},
      {"chat_here",
       {Line(speaker, {u8"{name}はいつもここにいるよ。", u8"I'm always here for you."}, 25)}},
  };
}

ScriptSequence Over(const GeneratedAction& action, std::string name,
                    std::vector<ScriptEntry> entries) {
  return {std::move(name), action.pickMesh, action.frames.first, action.frames.last,
          std::move(entries)};
}

MessageScript BehaviourScript(const std::vector<GeneratedAction>& actions,
                              const Speaker& speaker) {
  MessageScript script;
  for (const GeneratedAction& action : actions) {
    if (action.moment == Moment::Greeting) {
      script.sequences.push_back(
          Over(action, "hello",
               {Line(speaker, {u8"こんにちは！", u8"Hello!"}, 20),
                OneOf(speaker,
                      {{u8"会えてうれしいな！", u8"So glad to see you!"},
                       {u8"今日もよろしくね！", u8"Let's have a good day!"}},
                      30)}));
      script.randomChoices.push_back("hello");
    } else if (action.moment == Moment::Talk) {
      for (auto& [name, entries] : Chats(speaker)) {
        script.sequences.push_back(Over(action, name, std::move(entries)));
        script.randomChoices.push_back(name);
      }
    } else if (!action.pickMesh.empty()) {
      auto [name, entries] = Reaction(speaker, action.moment);
      script.sequences.push_back(Over(action, std::move(name), std::move(entries)));
    }
  }
  // Now and then, when an action ends, a scripted moment; mostly the character carries on.
  script.randomChoices.resize(std::max(kRandomChoices, script.randomChoices.size()));
  return script;
}

}  // namespace

void AddWords(const std::vector<GeneratedAction>& actions, const ImportOptions& options,
              CodePageConverter& codePages, CharacterPackage& character) {
  const Speaker speaker(options, codePages);
  AddMessages(actions, speaker, character.actions);
  const Words startup{u8"はじめまして、{name}です。 \n右クリックしてみてね。",
                      u8"Hello there, it's {name}! \nTry right-clicking me."};
  if (std::optional<std::string> text = speaker.Message(startup)) {
    character.startupMessage = std::move(*text);
    character.startupMessageSeconds = kStartupSeconds;
  }
  character.script = BehaviourScript(actions, speaker);
}
