// Keeps fetches one at a time: a fetch asked for while another runs waits, and a later request
// replaces the one that waited, since only the newest feed matters. Used by the user-interface
// thread alone, which asks for fetches and learns when one has ended.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "feed/feed_presentation.h"

struct FetchRequest {
  std::string url;
  FetchOrigin origin = FetchOrigin::kScene;
  bool operator==(const FetchRequest&) const = default;
};

class FetchQueue {
 public:
  // The request to start now, or none when a fetch runs (the request then waits).
  std::optional<FetchRequest> Ask(FetchRequest request) {
    if (running_) {
      waiting_ = std::move(request);
      return std::nullopt;
    }
    running_ = true;
    return request;
  }

  // The running fetch ended: the request that waited, which starts now, or none.
  std::optional<FetchRequest> Finished() {
    std::optional<FetchRequest> next = std::exchange(waiting_, std::nullopt);
    running_ = next.has_value();
    return next;
  }

  bool running() const { return running_; }

 private:
  bool running_ = false;
  std::optional<FetchRequest> waiting_;
};
