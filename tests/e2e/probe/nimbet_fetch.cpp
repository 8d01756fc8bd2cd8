// nimbet-fetch URL: one feed fetch exactly as the program's worker runs it (WinINet with its
// time-outs and body limit, then the checks and the parse), for the hostile-server tests. Prints
// one line, "succeeded=1 items=N" or "succeeded=0 kind=K failure=TEXT", and exits 0 on success,
// 1 on a failed fetch, 2 on a wrong command line.
#include <windows.h>

#include <cstdio>

#include "feed/feed_fetch.h"
#include "feed/feed_parser.h"
#include "feed/internet_client_win32.h"
#include "xml/code_pages_win32.h"

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: nimbet-fetch URL\n");
    return 2;
  }
  MyInternetClass client(InternetLimits{.bodyBytes = kMaxFeedBytes});
  Win32CodePages converter;
  const FeedFetchResult result = FetchFeedDocument(client, arguments[1], converter);
  if (result.succeeded) {
    std::printf("succeeded=1 items=%zu\n", result.feed.records.size() - 1);
  } else {
    std::printf("succeeded=0 kind=%d failure=%s\n", static_cast<int>(result.failureKind),
                result.failure.c_str());
  }
  std::fflush(stdout);
  return result.succeeded ? 0 : 1;
}
