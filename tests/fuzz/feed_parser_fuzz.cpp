// Feeds arbitrary bytes to the feed parser as a downloaded document and checks what any parse
// promises: record, field, joint, key and action counts within their bounds, frames clamped,
// and the joint motion applicable to a character without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "anim/scene_tree.h"
#include "feed/feed_parser.h"
#include "scene/character_model.h"
#include "xml/code_pages_iconv.h"

namespace {

void Check(const ParsedFeed& feed) {
  if (feed.records.empty() || feed.records.size() > kMaxFeedItems + 1 ||
      feed.sceneTree.NodeCount() > kMaxFeedJoints || feed.actions.size() > kMaxFeedActions ||
      feed.sceneTree.end() > kMaxFeedFrame || feed.sceneTree.end() < -kMaxFeedFrame) {
    __builtin_trap();
  }
  for (const MyRSS& record : feed.records) {
    for (const std::string& field : record.fields) {
      if (field.size() > kMaxFeedFieldBytes) __builtin_trap();
    }
  }
  for (std::size_t index = 0; index < feed.sceneTree.NodeCount(); ++index) {
    const auto& joint = static_cast<const JointNode&>(feed.sceneTree.NodeAt(index));
    for (const auto* channels : {&joint.translate(), &joint.rotate()}) {
      for (const KeyedChannel& channel : *channels) {
        if (channel.times.size() > kMaxFeedKeysPerChannel ||
            channel.times.size() != channel.values.size()) {
          __builtin_trap();
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static IconvCodePages converter;
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  const FeedParseResult result =
      ParseFeed(std::string(reinterpret_cast<const char*>(bytes), size), converter);
  Check(result.feed);
  PrintItems(result.feed.records, nowhere);
  result.feed.sceneTree.Print(nowhere);
  // Joints the feed often names, so that applying bakes real tables.
  CharacterModel model;
  for (const char* name : {"j", "knee", "hip"}) {
    auto joint = std::make_unique<JOINT>();
    joint->name = name;
    model.AddJoint(std::move(joint));
  }
  result.feed.sceneTree.ApplyToModel(model, 0, nowhere);
  return 0;
}
