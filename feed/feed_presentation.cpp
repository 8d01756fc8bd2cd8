/*
 * Carries a finished fetch into the shown items, the character model and the action sequencer, and
 * picks one shown item at random to display.
 */
#include "feed/feed_presentation.h"

#include <algorithm>

#include "anim/action_sequencer.h"
#include "anim/random_source.h"
#include "scene/character_model.h"

void ApplyFetchResult(FeedFetchResult& result, FetchOrigin origin, std::vector<MyRSS>& shownRecords,
                      CharacterModel& model, ActionSequencer& sequencer, int firstFrame,
                      std::FILE* errors) {
  // A failed fetch is only reported, so the items already shown stay.
  if (!result.succeeded) {
    std::fprintf(errors, "Feed: fetching %s failed (%s); the items shown stay\n",
                 result.url.c_str(), result.failure.c_str());
    return;
  }
  ParsedFeed& feed = result.feed;
  if (origin == FetchOrigin::kDrop) {
    PrintItems(feed.records);
    feed.sceneTree.Print();
  }
  shownRecords = std::move(feed.records);
  // An empty joint tree leaves the model's pose as it was.
  if (feed.sceneTree.NodeCount() > 0) feed.sceneTree.ApplyToModel(model, firstFrame, errors);
  for (FeedAction& action : feed.actions) {
    if (!sequencer.DefineAction(action.key, std::move(action.name), action.start, action.end)) {
      std::fprintf(errors, "Feed: action %d is left out (a negative id, or the action table is full)\n",
                   static_cast<int>(action.key));
    }
  }
  // Random parameters come only from a scene fetch, and a randomMax of 0 or below keeps the
  // sequencer's current settings.
  if (origin == FetchOrigin::kScene && feed.randomParameters &&
      feed.randomParameters->randomMax > 0) {
    const RandomParameters& numbers = *feed.randomParameters;
    sequencer.SetRandomParameters(numbers.randomMax, numbers.randomTime, numbers.randomJitter);
  }
}

std::optional<FeedItemToShow> ChooseRandomItem(const std::vector<MyRSS>& records,
                                               RandomSource& random) {
  const std::size_t count = records.size();
  // Record 0 is the channel, so items start at index 1. With 5 records, Next() % 4 + 1 gives 1 to
  // 4. With exactly 2 records, the one item is taken without drawing a number.
  if (count < 2) return std::nullopt;
  const std::size_t index =
      count == 2 ? 1 : static_cast<std::size_t>(random.Next()) % (count - 1) + 1;
  const auto& fields = records[index].fields;
  FeedItemToShow item{fields[kFeedTitle], fields[kFeedDescription], fields[kFeedLink], 0};
  // This allows one second per 5 bytes of title and description, with a floor of 10: 80 bytes give
  // 16 seconds and 30 bytes give 10.
  item.seconds = std::max<std::int32_t>(
      10, static_cast<std::int32_t>((item.title.size() + item.description.size()) / 5));
  return item;
}
