// The actions a scene file defines: named frame ranges with a camera, a sound and balloon
// messages, kept in a table of 1000 entries by id. The scene reader and the message files fill
// it, feeds redefine and append to it; the sequencer plays it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MessageRecord {
  std::int32_t seconds = 0;  // display time
  std::int32_t hour = -1;    // hour of the day it may be chosen in, -1 for any
  std::string text;          // Shift-JIS

  bool operator==(const MessageRecord&) const = default;
};

struct ActionRecord {
  std::int32_t id = -1;  // -1 until an action line sets the entry
  std::string name;
  std::string camera;
  std::string sound;
  std::int32_t soundIndex = -1;
  std::int32_t firstFrame = 0;
  std::int32_t lastFrame = 0;
  std::vector<MessageRecord> messages;

  bool operator==(const ActionRecord&) const = default;
};

// Ids 0-999 are the table's fixed entries, the ones a scene file defines. A feed may append
// records after them (they have no id and are found by name); the whole table stays within
// kMaxActionRecords, so a feed fetched again and again cannot grow it without end.
inline constexpr std::size_t kActionCount = 1000;
inline constexpr std::size_t kMaxActionRecords = 4 * kActionCount;

class ActionTable {
 public:
  ActionTable() : records_(kActionCount) {}

  ActionRecord& operator[](std::size_t index) { return records_[index]; }
  const ActionRecord& operator[](std::size_t index) const { return records_[index]; }
  std::size_t size() const { return records_.size(); }
  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // False, and nothing changes, when the table already holds kMaxActionRecords.
  bool Append(ActionRecord record) {
    if (records_.size() >= kMaxActionRecords) return false;
    records_.push_back(std::move(record));
    return true;
  }

  bool operator==(const ActionTable&) const = default;

 private:
  std::vector<ActionRecord> records_;
};

// The sequencer's numbers that a scene file sets.
struct BehaviourSettings {
  std::int32_t rangeFirst = 0;      // the running frame range
  std::int32_t rangeLast = 0;
  double frameTime = 0.0;
  std::int32_t randomMax = 0;       // random actions among ids 1..randomMax; 0 for none
  std::int32_t randomTime = 10;
  std::int32_t randomJitter = 5;
  std::int32_t talkIntervalLow = 60;   // seconds between idle talks
  std::int32_t talkIntervalHigh = 20;

  bool operator==(const BehaviourSettings&) const = default;
};
