// One fetch of a feed, from URL to parsed feed, as a worker thread runs it: the request through
// the transport, the checks that tell a feed from a failure, and the parse. It touches nothing
// but its arguments, so the result can be handed whole to the thread that shows it.
#pragma once

#include <string>

#include "feed/parsed_feed.h"

class CodePageConverter;
class HttpTransport;

// How a fetch failed: the request itself, the server's answer, or the document.
enum class FetchFailure { kNone, kRequest, kAnswer, kDocument };

struct FeedFetchResult {
  std::string url;
  bool succeeded = false;
  FetchFailure failureKind = FetchFailure::kNone;
  std::string failure;  // why it failed, one line for standard error; empty on success
  ParsedFeed feed;      // only meaningful when it succeeded
};

// A request that fails, a status outside 200-299 or a body over the size limit are failures. A
// document malformed part-way is a feed of what it gave before the fault (whole items, joints,
// actions, random numbers), and a failure when that is nothing.
FeedFetchResult FetchFeedDocument(HttpTransport& transport, const std::string& url,
                                  CodePageConverter& converter);
