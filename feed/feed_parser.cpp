#include "feed/feed_parser.h"

#include <expat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "scene/scene_lexer.h"
#include "xml/code_pages.h"
#include "xml/expat_passes.h"

namespace {

// What the last channel element started inside a joint makes of the numbers that follow.
enum ChannelKind {
  kNoChannel = 0,
  kTranslateX = 1, kTranslateY, kTranslateZ,
  kRotateX = 4, kRotateY, kRotateZ,
  kScaleX = 7, kScaleY, kScaleZ,
  kTranslation = 10,
  kJointOrientation = 11,
};

struct NamedCode {
  const char* name;
  int code;
};

constexpr NamedCode kFieldElements[] = {
    {"title", kFeedTitle}, {"description", kFeedDescription}, {"link", kFeedLink},
    {"pubdate", kFeedDate}, {"animationset", kFeedAnimationSet}};

constexpr NamedCode kChannelElements[] = {
    {"translatex", kTranslateX}, {"translatey", kTranslateY}, {"translatez", kTranslateZ},
    {"rotatex", kRotateX},       {"rotatey", kRotateY},       {"rotatez", kRotateZ},
    {"scalex", kScaleX},         {"scaley", kScaleY},         {"scalez", kScaleZ},
    {"translation", kTranslation}, {"jointorientation", kJointOrientation}};

template <std::size_t size>
int CodeOf(const NamedCode (&table)[size], std::string_view name) {
  for (const NamedCode& entry : table) {
    if (name == entry.name) return entry.code;
  }
  return 0;
}

// Attribute names are compared exactly, letter case included.
const char* FindAttribute(const char** attributes, const char* wanted) {
  for (const char** pair = attributes; pair[0] != nullptr; pair += 2) {
    if (std::strcmp(pair[0], wanted) == 0) return pair[1];
  }
  return nullptr;
}

// The C library's atof truncated toward zero; 0 when missing or beyond every int.
std::int32_t IntegerAttribute(const char** attributes, const char* wanted) {
  const char* text = FindAttribute(attributes, wanted);
  if (text == nullptr) return 0;
  const double value = std::trunc(std::strtod(text, nullptr));
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<std::int32_t>(value);
}

std::int32_t FrameAttribute(const char** attributes, const char* wanted) {
  return std::clamp(IntegerAttribute(attributes, wanted), -kMaxFeedFrame, kMaxFeedFrame);
}

// Keys are stored as floats; a number beyond their range becomes the largest float of its sign
// rather than an undefined conversion.
float ToFloat(double value) {
  if (std::isnan(value)) return static_cast<float>(value);
  return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX),
                                       static_cast<double>(FLT_MAX)));
}

std::size_t CountTokens(const char* cursor, std::size_t enough) {
  std::size_t count = 0;
  while (count < enough && !NextToken(cursor, kNumberTokenLimit).empty()) ++count;
  return count;
}

class FeedParser final : public ExpatPassClient {
 public:
  explicit FeedParser(CodePageConverter& converter) : converter_(converter) {}

  FeedParseResult Parse(std::string document) {
    FeedParseResult result;
    result.wellFormed = ParseWithEncodingRetry(document, converter_, *this,
                                               "Parse error at line %d:\n(%d)%s\n");
    // An item the fault cut off is left out, as a joint is: its link may be cut short too.
    if (!result.wellFormed && itemOpen_) feed_.records.pop_back();
    result.feed = std::move(feed_);
    return result;
  }

  void StartElement(const char* name, const char** attributes);
  void EndElement(const char* name);
  void CharacterData(std::string_view utf8);

 private:
  void RegisterHandlers(XML_ParserStruct* parser) override;
  void BeginRetry() override;
  bool StoppedOnPurpose() const override { return false; }

  MyRSS& LastRecord() { return feed_.records.back(); }
  void AppendText(std::string_view text);
  void ReadChannelNumbers(const std::string& numbers);
  void AddKeys(const char*& cursor, int axis, bool rotation);

  CodePageConverter& converter_;
  ParsedFeed feed_;
  std::unique_ptr<JointNode> openJoint_;  // the joint being filled
  int channelKind_ = kNoChannel;
  std::int32_t keyCount_ = 0;  // the last "num" attribute
  bool itemsFull_ = false;     // past kMaxFeedItems: the rest of the items is left out
  bool itemOpen_ = false;      // the last record is an item whose end tag has not come yet
};

void XMLCALL OnStart(void* parser, const XML_Char* name, const XML_Char** attributes) {
  static_cast<FeedParser*>(parser)->StartElement(name, attributes);
}

void XMLCALL OnEnd(void* parser, const XML_Char* name) {
  static_cast<FeedParser*>(parser)->EndElement(name);
}

void XMLCALL OnText(void* parser, const XML_Char* bytes, int length) {
  static_cast<FeedParser*>(parser)->CharacterData(
      std::string_view(bytes, static_cast<std::size_t>(length)));
}

void FeedParser::RegisterHandlers(XML_ParserStruct* parser) {
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
}

// The second pass reads the document from its start: what the first one built would otherwise
// be there twice.
void FeedParser::BeginRetry() {
  feed_ = ParsedFeed();
  openJoint_.reset();
  channelKind_ = kNoChannel;
  keyCount_ = 0;
  itemsFull_ = false;
  itemOpen_ = false;
}

void FeedParser::StartElement(const char* rawName, const char** attributes) {
  const std::string name = FoldedElementName(rawName);
  LastRecord().kind = 0;
  if (const int field = CodeOf(kFieldElements, name); field != 0) {
    LastRecord().kind = field;
  } else if (const int channel = CodeOf(kChannelElements, name); channel != 0) {
    channelKind_ = channel;
  } else if (name == "item") {
    if (feed_.records.size() > kMaxFeedItems) itemsFull_ = true;
    if (!itemsFull_) {
      feed_.records.emplace_back();
      itemOpen_ = true;
    }
  } else if (name == "animation-data") {
    feed_.sceneTree.SetStart(FrameAttribute(attributes, "start"));
    feed_.sceneTree.SetEnd(FrameAttribute(attributes, "end"));
  } else if (name == "joint") {
    const char* jointName = FindAttribute(attributes, "name");
    const char* parent = FindAttribute(attributes, "parent");
    // A joint still open (its end tag misspelt) is dropped.
    openJoint_ = std::make_unique<JointNode>(jointName != nullptr ? jointName : "no-name",
                                             parent != nullptr ? parent : "no-parent");
  } else if (name == "animation-set") {
    feed_.randomParameters = RandomParameters{IntegerAttribute(attributes, "randomMax"),
                                              IntegerAttribute(attributes, "randomTime"),
                                              IntegerAttribute(attributes, "randomJitter")};
  } else if (name == "anim") {
    const char* actionName = FindAttribute(attributes, "name");
    // An action without a name could not be told from an undefined one: it is left out.
    if (actionName != nullptr && feed_.actions.size() < kMaxFeedActions) {
      feed_.actions.push_back(FeedAction{IntegerAttribute(attributes, "key"), actionName,
                                         FrameAttribute(attributes, "start"),
                                         FrameAttribute(attributes, "end")});
    }
  }
  keyCount_ = IntegerAttribute(attributes, "num");
}

void FeedParser::EndElement(const char* name) {
  if (FoldedElementName(name) == "item") itemOpen_ = false;
  // The end tag is compared as written: only exactly "joint" closes a joint.
  if (openJoint_ == nullptr || std::strcmp(name, "joint") != 0) return;
  if (feed_.sceneTree.NodeCount() < kMaxFeedJoints) feed_.sceneTree.AddNode(std::move(openJoint_));
  openJoint_.reset();
}

void FeedParser::CharacterData(std::string_view utf8) {
  // Every line break between elements comes as a chunk of its own; single spaces likewise.
  if (utf8 == "\n" || utf8 == " ") return;
  if (openJoint_ == nullptr && (LastRecord().kind == 0 || itemsFull_)) return;
  std::string text = converter_.Utf8ToShiftJis(utf8);
  ReplaceEscapedLineBreaks(text);
  if (openJoint_ != nullptr) {
    ReadChannelNumbers(text);
  } else {
    AppendText(text);
  }
}

void FeedParser::AppendText(std::string_view text) {
  std::string& field = LastRecord().fields[static_cast<std::size_t>(LastRecord().kind)];
  const std::size_t room = kMaxFeedFieldBytes - std::min(kMaxFeedFieldBytes, field.size());
  field.append(text.substr(0, WholeCharacters(text, room)));
}

// Each chunk is read on its own: the numbers of one channel element stand on one line.
void FeedParser::ReadChannelNumbers(const std::string& numbers) {
  const char* cursor = numbers.c_str();
  switch (channelKind_) {
    case kTranslateX: case kTranslateY: case kTranslateZ:
      AddKeys(cursor, channelKind_ - kTranslateX, false);
      break;
    case kRotateX: case kRotateY: case kRotateZ:
      AddKeys(cursor, channelKind_ - kRotateX, true);
      break;
    case kTranslation: case kJointOrientation: {
      if (CountTokens(cursor, 3) < 3) break;
      const double x = NextNumber(cursor), y = NextNumber(cursor), z = NextNumber(cursor);
      if (channelKind_ == kTranslation) openJoint_->SetTrans(x, y, z);
      else openJoint_->SetJori(x, y, z);
      break;
    }
    default:  // scale keys are accepted and ignored: joints have no scale channels here
      break;
  }
}

// keyCount_ pairs of time and value; a missing number reads as 0.
void FeedParser::AddKeys(const char*& cursor, int axis, bool rotation) {
  const auto& channels = rotation ? openJoint_->rotate() : openJoint_->translate();
  const std::size_t present = channels[static_cast<std::size_t>(axis)].times.size();
  const std::size_t room = kMaxFeedKeysPerChannel - std::min(kMaxFeedKeysPerChannel, present);
  const std::size_t wanted = static_cast<std::size_t>(std::max(keyCount_, 0));
  for (std::size_t key = 0; key < std::min(wanted, room); ++key) {
    const float time = ToFloat(NextNumber(cursor));
    const float value = ToFloat(NextNumber(cursor));
    if (rotation) openJoint_->AddRotateKey(axis, time, value);
    else openJoint_->AddTranslateKey(axis, time, value);
  }
}

}  // namespace

FeedParseResult ParseFeed(std::string document, CodePageConverter& converter) {
  if (document.empty() || document.size() > kMaxFeedBytes) return FeedParseResult{};
  return FeedParser(converter).Parse(std::move(document));
}
