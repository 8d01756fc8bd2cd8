/*
 * Looks up one field of a record by its position, with a bounds check, and prints every record's
 * fields as a debug listing.
 */
#include "feed/parsed_feed.h"

const std::string* GetItemField(const std::vector<MyRSS>& records, std::size_t index,
                                FeedField field) {
  // Only the position is checked: every FeedField code is below 7, so the field index always fits.
  if (index >= records.size()) return nullptr;
  return &records[index].fields[field];
}

void PrintItems(const std::vector<MyRSS>& records, std::FILE* out) {
  // Record 0, the channel's own, is printed like the items.
  for (const MyRSS& record : records) {
    const auto& fields = record.fields;
    std::fprintf(out, "  TITLE: %s\n", fields[kFeedTitle].c_str());
    std::fprintf(out, "  DESC:  %s\n", fields[kFeedDescription].c_str());
    std::fprintf(out, "  LINK:  %s\n", fields[kFeedLink].c_str());
    std::fprintf(out, "  DATE:  %s\n", fields[kFeedDate].c_str());
    std::fprintf(out, "  JOINT: %s\n", fields[kFeedJoint].c_str());
    std::fprintf(out, "  ANIM: %s\n", fields[kFeedAnimationSet].c_str());
    std::fprintf(out, "---------------------------------------\n");
  }
}
