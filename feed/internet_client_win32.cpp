#include "feed/internet_client_win32.h"

#include <algorithm>
#include <array>
#include <vector>

#include "feed/url_reference.h"

namespace {

// InternetCrackUrl writes into buffers the caller provides.
struct UrlParts {
  std::array<char, INTERNET_MAX_HOST_NAME_LENGTH + 1> host{};
  std::vector<char> pathAndQuery = std::vector<char>(INTERNET_MAX_URL_LENGTH + 1);
  URL_COMPONENTSA components{};
};

bool CrackUrl(const std::string& url, UrlParts& parts) {
  URL_COMPONENTSA& components = parts.components;
  components.dwStructSize = sizeof components;
  components.lpszHostName = parts.host.data();
  components.dwHostNameLength = static_cast<DWORD>(parts.host.size());
  components.lpszUrlPath = parts.pathAndQuery.data();
  components.dwUrlPathLength = static_cast<DWORD>(parts.pathAndQuery.size());
  return url.size() <= INTERNET_MAX_URL_LENGTH &&
         InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &components) &&
         (components.nScheme == INTERNET_SCHEME_HTTP ||
          components.nScheme == INTERNET_SCHEME_HTTPS);
}

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
  InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

}  // namespace

// Redirects are followed here, a few at most, rather than by WinINet: a server that redirects
// in a loop must end as a failed fetch, not as requests without end.
HttpResponse MyInternetClass::Get(const std::string& url) {
  std::string target = url;
  for (int redirects = 0;; ++redirects) {
    HttpResponse response;
    redirectTo_.clear();
    DWORD error = Open();
    if (error == 0) error = OpenUrl(target);
    if (error == 0) error = Read(response);
    if (error != 0) {
      response.errorCode = error;
      response.errorText = FormatInternetError(error);
    }
    Close();
    if (redirectTo_.empty() || redirects == kMaxRedirects) return response;
    // A Location may name only a path ("/feed.xml", "feed.xml") or a host ("//host/feed.xml").
    target = ResolveReference(target, redirectTo_);
  }
}

DWORD MyInternetClass::Open() {
  internetHandle_ = InternetOpenA(kFeedAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (internetHandle_ == nullptr) return GetLastError();
  SetTimeout(internetHandle_, INTERNET_OPTION_CONNECT_TIMEOUT, limits_.connectTimeoutMs);
  SetTimeout(internetHandle_, INTERNET_OPTION_RECEIVE_TIMEOUT, limits_.receiveTimeoutMs);
  return 0;
}

// Connection and request are opened separately, not with InternetOpenUrl: Wine ignores time-outs
// set on the session, and only a request handle's own receive time-out ends a wait for a server
// that accepts and never answers.
DWORD MyInternetClass::OpenUrl(const std::string& url) {
  UrlParts parts;
  if (!CrackUrl(url, parts)) return ERROR_INTERNET_INVALID_URL;
  const URL_COMPONENTSA& components = parts.components;
  connectHandle_ = InternetConnectA(internetHandle_, parts.host.data(), components.nPort, nullptr,
                                    nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (connectHandle_ == nullptr) return GetLastError();

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                INTERNET_FLAG_NO_AUTO_REDIRECT |
                INTERNET_FLAG_NO_COOKIES;
  if (components.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  urlHandle_ = HttpOpenRequestA(connectHandle_, "GET", parts.pathAndQuery.data(), nullptr,
                                nullptr, nullptr, flags, 0);
  if (urlHandle_ == nullptr) return GetLastError();
  SetTimeout(urlHandle_, INTERNET_OPTION_CONNECT_TIMEOUT, limits_.connectTimeoutMs);
  SetTimeout(urlHandle_, INTERNET_OPTION_SEND_TIMEOUT, limits_.receiveTimeoutMs);
  SetTimeout(urlHandle_, INTERNET_OPTION_RECEIVE_TIMEOUT, limits_.receiveTimeoutMs);
  if (!HttpSendRequestA(urlHandle_, nullptr, 0, nullptr, 0)) return GetLastError();
  return 0;
}

DWORD MyInternetClass::Read(HttpResponse& response) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(urlHandle_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return GetLastError();
  }
  response.status = static_cast<int>(status);
  if (status >= 300 && status <= 399) {
    std::array<char, INTERNET_MAX_URL_LENGTH + 1> location{};
    DWORD length = static_cast<DWORD>(location.size());
    if (HttpQueryInfoA(urlHandle_, HTTP_QUERY_LOCATION, location.data(), &length, nullptr)) {
      redirectTo_.assign(location.data(), std::min<std::size_t>(length, location.size()));
    }
  }
  // An error page is not read: its status already says the fetch failed.
  if (status < 200 || status > 299) return 0;

  const ULONGLONG deadline = GetTickCount64() + limits_.totalMs;
  std::array<char, 4096> chunk{};
  for (;;) {
    // A read asks only for what has arrived: a read of a full chunk waits until the chunk is
    // full, which a server sending a byte now and then makes last for hours.
    DWORD available = 0;
    if (!InternetQueryDataAvailable(urlHandle_, &available, 0, 0)) return GetLastError();
    DWORD read = 0;
    const DWORD wanted = std::min<DWORD>(std::max<DWORD>(available, 1),
                                         static_cast<DWORD>(chunk.size()));
    if (!InternetReadFile(urlHandle_, chunk.data(), wanted, &read)) return GetLastError();
    if (read == 0) return 0;
    if (read > limits_.bodyBytes - response.body.size()) {
      response.bodyTooLarge = true;
      return 0;
    }
    response.body.append(chunk.data(), read);
    if (GetTickCount64() > deadline) return ERROR_INTERNET_TIMEOUT;
  }
}

void MyInternetClass::Close() {
  for (HINTERNET* handle : {&urlHandle_, &connectHandle_, &internetHandle_}) {
    if (*handle != nullptr) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

std::string MyInternetClass::FormatInternetError(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleA("wininet.dll"), code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message(text != nullptr ? text : "", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}
