// The one thing the feed reader asks of the network: the body of a URL fetched with GET. An
// interface, so that the WinINet client (feed/internet_client_win32.h) stays a thin layer and the
// rest of a fetch is tested natively with a scripted transport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HttpResponse {
  std::uint32_t errorCode = 0;  // the system's error code of a failed request; 0 when it ran
  std::string errorText{};      // that code's text, when the system has one
  int status = 0;               // the HTTP status of a request that ran
  std::string body{};           // at most the transport's body limit
  bool bodyTooLarge = false;    // the server sent more than that limit: the body is cut
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Blocks until the whole body is read, the request fails, or a time-out passes.
  virtual HttpResponse Get(const std::string& url) = 0;
};
