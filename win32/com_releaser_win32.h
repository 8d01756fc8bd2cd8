// Releases a COM interface pointer when it goes out of scope; the pointer is filled in place by
// the call that creates or queries the interface.
#pragma once

template <typename Interface>
struct ComReleaser {
  Interface* pointer = nullptr;
  ~ComReleaser() {
    if (pointer) pointer->Release();
  }
  ComReleaser() = default;
  ComReleaser(const ComReleaser&) = delete;
  ComReleaser& operator=(const ComReleaser&) = delete;
};
