// What the user-interface thread does with feeds: applying a finished fetch to the records it
// shows, the character's joints and the sequencer, and choosing an item to show in the balloon.
// Only that thread calls these; they borrow everything they are given for the call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "feed/feed_fetch.h"

class ActionSequencer;
class CharacterModel;
class RandomSource;

// Where the fetch came from: the start-up fetch and the tray command, or a URL dropped on the
// character (whose feed is printed on standard output, with its joint motion).
enum class FetchOrigin { kScene, kDrop };

// A successful fetch replaces the shown records, applies its joint motion over
// firstFrame..its end frame, defines its actions and, for a scene fetch whose feed gave a
// randomMax above 0, sets the random-action numbers. A failed one is reported on `errors` and
// changes nothing: the items shown before stay.
void ApplyFetchResult(FeedFetchResult& result, FetchOrigin origin, std::vector<MyRSS>& shownRecords,
                      CharacterModel& model, ActionSequencer& sequencer, int firstFrame,
                      std::FILE* errors = stderr);

struct FeedItemToShow {
  std::string title;
  std::string description;
  std::string link;
  std::int32_t seconds = 0;  // display time
};

// One of the items (never the channel's record 0), at random; none before the first item.
// Repeats are allowed. The display time is a fifth of a second per byte of title and
// description, at least 10 s.
std::optional<FeedItemToShow> ChooseRandomItem(const std::vector<MyRSS>& records,
                                               RandomSource& random);
