// What one feed document gives: its records (the channel's own, then one per item), the joint
// motion of its animation extension, the actions it defines and its random-action numbers. A
// plain value that owns everything in it, so that a worker thread can build it and hand it over
// whole to the thread that shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "anim/scene_tree.h"

// Field codes of a record.
enum FeedField : std::size_t {
  kFeedTitle = 1,
  kFeedDescription = 2,
  kFeedLink = 3,
  kFeedDate = 4,
  kFeedAnimationSet = 5,  // text of an "animationset" element
  kFeedJoint = 6,         // never filled; printed as the joint line
};

// One record of the item list. All texts are Shift-JIS.
struct MyRSS {
  std::array<std::string, 7> fields;  // by field code; 0 is never written
  int kind = 0;  // the field code that receives the next character data; 0 for none
};

// An action a feed defines for the sequencer: its id, name and frame range.
struct FeedAction {
  std::int32_t key = 0;
  std::string name;
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool operator==(const FeedAction&) const = default;
};

struct RandomParameters {
  std::int32_t randomMax = 0;
  std::int32_t randomTime = 10;
  std::int32_t randomJitter = 5;
  bool operator==(const RandomParameters&) const = default;
};

struct ParsedFeed {
  // records[0] is the channel's record (whatever stands before the first item); it always exists.
  std::vector<MyRSS> records = std::vector<MyRSS>(1);
  SceneTree sceneTree;
  std::vector<FeedAction> actions;  // in document order
  std::optional<RandomParameters> randomParameters;  // set by an "animation-set" element
};

// That field of the record at that position (0 = the channel's record); null when the list is
// shorter. The pointer lives as long as the records are not changed.
const std::string* GetItemField(const std::vector<MyRSS>& records, std::size_t index,
                                FeedField field);

// Debug print of every record: title, description, link, date, joint and animation lines, then a
// line of dashes.
void PrintItems(const std::vector<MyRSS>& records, std::FILE* out = stdout);
