/*
 * Runs one fetch and checks its outcome in a fixed order: transport error, then status, then body
 * size, then the parse. The first check that fails sets the failure kind and a one-line reason.
 * Only a parsed feed sets succeeded and carries the feed.
 */
#include "feed/feed_fetch.h"

#include "feed/feed_parser.h"
#include "feed/http_transport.h"

namespace {

// An error page or a body cut off before its first item gives nothing a feed gives.
bool GaveAnything(const ParsedFeed& feed) {
  // Record 0 belongs to the channel and exists even for an empty document, so only a second record
  // means an item was read.
  return feed.records.size() > 1 || feed.sceneTree.NodeCount() > 0 || !feed.actions.empty() ||
         feed.randomParameters.has_value();
}

}  // namespace

FeedFetchResult FetchFeedDocument(HttpTransport& transport, const std::string& url,
                                  CodePageConverter& converter) {
  FeedFetchResult result;
  result.url = url;
  HttpResponse response = transport.Get(url);
  if (response.errorCode != 0) {
    result.failureKind = FetchFailure::kRequest;
    result.failure = "error " + std::to_string(response.errorCode);
    if (!response.errorText.empty()) result.failure += ": " + response.errorText;
  } else if (response.status < 200 || response.status > 299) {
    result.failureKind = FetchFailure::kAnswer;
    result.failure = "HTTP status " + std::to_string(response.status);
  } else if (response.bodyTooLarge) {
    result.failureKind = FetchFailure::kAnswer;
    result.failure = "the body is larger than " + std::to_string(kMaxFeedBytes) + " bytes";
  } else {
    FeedParseResult parsed = ParseFeed(std::move(response.body), converter);
    // A document broken part-way still succeeds when it gave items, joints, actions or random
    // numbers.
    if (parsed.wellFormed || GaveAnything(parsed.feed)) {
      result.succeeded = true;
      result.feed = std::move(parsed.feed);
    } else {
      result.failureKind = FetchFailure::kDocument;
      result.failure = "the document is not a well-formed feed";
    }
  }
  return result;
}
