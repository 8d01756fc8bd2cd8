// MyInternetClass: the HTTP transport over WinINet. Each Get opens its own handles and closes
// them all before it returns, so one object serves one thread at a time and a failed request
// leaves nothing open. Time-outs bound every wait, and the body is read only up to its limit.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstddef>
#include <string>

#include "feed/http_transport.h"

inline constexpr char kFeedAgent[] = "Nimbet 3D RSS Reader";

struct InternetLimits {
  DWORD connectTimeoutMs = 10000;
  DWORD receiveTimeoutMs = 10000;  // between two pieces of the answer
  DWORD totalMs = 30000;           // the whole body; a server that trickles it is given up on
  std::size_t bodyBytes = 0;       // the body limit
};

class MyInternetClass final : public HttpTransport {
 public:
  explicit MyInternetClass(InternetLimits limits) : limits_(limits) {}
  ~MyInternetClass() override { Close(); }
  MyInternetClass(const MyInternetClass&) = delete;
  MyInternetClass& operator=(const MyInternetClass&) = delete;

  // GET with the agent "Nimbet 3D RSS Reader", always from the server (never the cache),
  // following at most kMaxRedirects redirects to http:// or https:// addresses; a Location that
  // gives only a part of one is read against the address that answered with it.
  HttpResponse Get(const std::string& url) override;

  // WinINet's text for one of its error codes; empty when it has none.
  static std::string FormatInternetError(DWORD code);

 private:
  DWORD Open();
  DWORD OpenUrl(const std::string& url);
  DWORD Read(HttpResponse& response);
  void Close();

  static constexpr int kMaxRedirects = 5;

  InternetLimits limits_;
  std::string redirectTo_;  // the Location of a redirect answer; empty for any other
  HINTERNET internetHandle_ = nullptr;
  HINTERNET connectHandle_ = nullptr;
  HINTERNET urlHandle_ = nullptr;
};
