// Reads a feed document (RSS 1.0 or 2.0, or anything with "item", "title", "description", "link"
// and "pubdate" elements) with the program's animation extension into a ParsedFeed. Elements are
// matched by name in any letter case; Shift-JIS and EUC-JP documents are read on a second pass,
// as the XML tree loader reads them.
//
// The document is untrusted: the limits below bound what any document can make, and a malformed
// one is reported on standard error and gives no crash. What a malformed document gave before its
// fault stays in the result, but for the item and the joint the fault cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "feed/parsed_feed.h"

class CodePageConverter;

inline constexpr std::size_t kMaxFeedBytes = 4 << 20;        // a larger body is not parsed
inline constexpr std::size_t kMaxFeedItems = 500;            // later items are left out
inline constexpr std::size_t kMaxFeedFieldBytes = 16 << 10;  // one field's text; the rest is cut
inline constexpr std::size_t kMaxFeedJoints = 256;           // later joints are left out
inline constexpr std::size_t kMaxFeedKeysPerChannel = 4096;  // later keys are left out
inline constexpr std::int32_t kMaxFeedFrame = 18000;  // frames are clamped to ±10 minutes
inline constexpr std::size_t kMaxFeedActions = 1000;  // later actions are left out

struct FeedParseResult {
  ParsedFeed feed;
  bool wellFormed = false;  // the whole document was read without a parse error
};

// An empty document, or one larger than kMaxFeedBytes, is not well-formed and gives only the
// channel's empty record.
FeedParseResult ParseFeed(std::string document, CodePageConverter& converter);
